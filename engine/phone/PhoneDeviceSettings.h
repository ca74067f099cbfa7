#pragma once

#include <string>
#include <vector>

#include "engine/core/DataObject.h"
#include "engine/phone/PhoneDevice.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {

// What the local phone stand-in reports, authored in content/settings/phone/device.json so that a person can try
// the game against another phone: the installed applications, which of them refuse to start, the network, the
// port its pings knock at, the address the game pings and the build's version code.
class PhoneDeviceSettings : public DataObject {
public:
    static constexpr const char* kPath = "settings/phone/device.json";

    std::vector<std::string> installedApplications;
    std::vector<std::string> notLaunchable;
    Reachability reachability = Reachability::ReachableViaLocalAreaNetwork;
    int pingPort = 53;
    std::string pingAddress;
    int versionCode = 1;

    static void Describe(ClassBuilder<PhoneDeviceSettings>& c);

    // The authored settings; when the file is missing or unreadable an error line says so once and the defaults
    // stand.
    static PhoneDeviceSettings& Get();
};

}  // namespace engine
