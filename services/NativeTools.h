#pragma once

#include <string>

// The bridge to the phone's operating system. Only the device identifier, the opening of links and
// leaving the application are here yet.
class NativeTools {
public:
    // The device identifier, read once and kept for the run. On Linux it is an id made for this installation
    // and kept in the data folder, never an identifier of the machine.
    static const std::string& IMEI();
    // Forgets the kept identifier, so the next read asks again; tests start from a known state with it.
    static void ResetCache();

    // Hands a link (a web page, a mail message) to the system. This machine has no phone to hand it to, so the
    // bridge keeps the last one for whoever checks what the game asked for.
    static void OpenURL(const std::string& link) { lastOpenedURL = link; }
    static inline std::string lastOpenedURL;

    // Leaves the application. On this machine the bridge only counts the calls; the game goes on.
    static void QuitApplication() { ++quitRequests; }
    static inline int quitRequests = 0;

private:
    static std::string imei;
};
