#pragma once

#include <optional>
#include <string>
#include <vector>

// The bridge to the phone's operating system: the device id, links, the maker's other applications, and leaving
// for the background instead of quitting. Everything goes through the phone the engine gives (engine::Phone).
class NativeTools {
public:
    // The device id, asked once and kept for the run. An empty answer counts as not read: the next call asks
    // again.
    static const std::string& IMEI();
    // Forgets the kept id and the held list of applications, so the next calls ask again; tests start from a
    // known state with it.
    static void ResetCache();

    // Hands a link (a web page, a mail message, a store page) to the phone, and keeps it for whoever checks what
    // the game asked for last.
    static void OpenURL(const std::string& link);
    static inline std::string lastOpenedURL;

    // Starts the application when it is installed; when it is missing or does not start, opens the address
    // instead (its store page). The list of applications is let go afterwards in every case.
    static void OpenAppOrLink(const std::string& applicationId, const std::string& address);
    // Whether an application of that id is installed; with `launch`, also starts it, and a start that fails
    // answers false. The list of installed applications is read once and held until
    // CheckPackageAppIsPresentFinalize, so several questions in a row read it once.
    static bool CheckPackageAppIsPresent(const std::string& applicationId, bool launch);
    static void CheckPackageAppIsPresentFinalize();

    // Moves the game to the background; it goes on running there. The calls are counted.
    static void QuitApplication();
    static inline int quitRequests = 0;

private:
    static std::string imei;
    static std::optional<std::vector<std::string>> packages;
};
