#pragma once

#include <string>

// The bridge to the phone's operating system. Only the device identifier is here yet.
class NativeTools {
public:
    // The device identifier, read once and kept for the run. On Linux it is an id made for this installation
    // and kept in the data folder, never an identifier of the machine.
    static const std::string& IMEI();
    // Forgets the kept identifier, so the next read asks again; tests start from a known state with it.
    static void ResetCache();

private:
    static std::string imei;
};
