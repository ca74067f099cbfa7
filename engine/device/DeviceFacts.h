#pragma once

#include "engine/util/ScopedUse.h"

#include <cstdint>
#include <mutex>
#include <string>

namespace engine {

// How the device's language writes numbers shown to the player. Stored and sent numbers never use it.
struct NumberFormat {
    std::string decimalSeparator = ".";
};

// What the platform knows about the installed application, as a phone's package manager would report it.
struct ApplicationInfo {
    std::string identifier;   // "com.velmora.town"
    std::string version;      // the version text the build was stamped with, "1.0"
    std::string productName;  // the name the player sees under the icon
    int32_t storeNumber = 0;  // the store the build targets, numbered as the game's platform types
};

// What the platform knows about the device. Kinds, languages and install modes are member names, as a
// report writes them.
struct HardwareInfo {
    std::string model;
    std::string name;
    std::string kind;  // "Handheld", "Desktop", "Console" or "Unknown"
    int32_t systemMemoryMB = 0;
    int32_t graphicsMemoryMB = 0;
    std::string operatingSystem;
    std::string processorType;
    int32_t processorFrequencyMHz = 0;
    std::string language;  // the device language's name: "English", "Russian", "Unknown"
    std::string engineVersion;
    std::string installerName;
    std::string installMode;  // "Store", "DeveloperBuild", "Adhoc", "Enterprise", "Editor" or "Unknown"
    std::string uniqueIdentifier;
};

// What the game may ask about the device it runs on.
class DeviceFacts {
public:
    virtual ~DeviceFacts() = default;
    virtual const NumberFormat& Numbers() const = 0;
    virtual const ApplicationInfo& Application() const = 0;
    virtual const HardwareInfo& Hardware() const = 0;
};

// The Linux machine this process runs on. The number format is read once from the user's locale settings;
// the hardware is read on first use, since its unique identifier lives in the data folder.
class SystemDeviceFacts final : public DeviceFacts {
public:
    SystemDeviceFacts();
    const NumberFormat& Numbers() const override { return numbers_; }
    const ApplicationInfo& Application() const override { return application_; }
    const HardwareInfo& Hardware() const override;

private:
    NumberFormat numbers_;
    ApplicationInfo application_;
    mutable std::once_flag hardwareRead_;
    mutable HardwareInfo hardware_;
};

// Facts a test sets as it likes.
class FakeDeviceFacts final : public DeviceFacts {
public:
    NumberFormat numbers;
    ApplicationInfo application;
    HardwareInfo hardware;
    const NumberFormat& Numbers() const override { return numbers; }
    const ApplicationInfo& Application() const override { return application; }
    const HardwareInfo& Hardware() const override { return hardware; }
};

// The device the game sees. Tests swap in a fake with a DeviceScope.
class Device {
public:
    static const DeviceFacts& Facts();
    // Installs facts; nullptr restores the system's. Returns the previous.
    static const DeviceFacts* Use(const DeviceFacts* facts);
};

using DeviceScope = ScopedUse<const DeviceFacts, &Device::Use>;

}  // namespace engine
