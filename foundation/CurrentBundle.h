#pragma once

#include <cstdint>
#include <string>

#include "foundation/PlatformType.h"

// The running build's identity, read from the platform once, and the device and build report that the issue
// report and the remote error log send.
class CurrentBundle {
public:
    // Read from the application facts on first use and kept; an empty text is asked for again, since a
    // platform may not know it yet early in start-up.
    static const std::string& identifier();
    static const std::string& version();
    static const std::string& name();
    static void CacheValues();

    // The build's store: the manager's forced platform when it sets one, else the store the platform reports.
    static PlatformType platform();
    static void SetPlatform(PlatformType value) { _platform = value; }

    // The build revision, 0 until the device bridge stores it.
    static int32_t revision() { return _revision; }
    static void SetRevision(int32_t value) { _revision = value; }

    // Nine lines, each ended by CR LF: device, languages, memory, processor, build, installer and the ids.
    static std::string fullInfo();

    // Forgets every kept value, so the next read asks the platform again; tests start from a known state.
    static void ResetCache();

private:
    static std::string _version;
    static std::string _identifier;
    static std::string _name;
    static PlatformType _platform;
    static int32_t _revision;
};
