#pragma once

#include "engine/util/ScopedUse.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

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

// The device language as the phone layer numbers it.
enum class SystemLanguage : int32_t {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown
};

// The language part of a locale text such as "ru_RU.UTF-8": the language's number and name as the phone layer
// gives them, and the culture's two-letter name ("ru"). "C", "POSIX" or no locale at all is no language:
// Unknown with the invariant culture "iv".
struct LocaleLanguage {
    SystemLanguage language = SystemLanguage::Unknown;
    std::string name = "Unknown";
    std::string culture = "iv";
    static LocaleLanguage Of(std::string_view locale);
    // From LC_ALL, then LC_MESSAGES, then LANG: the first that is set and not empty.
    static LocaleLanguage OfEnvironment();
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
    SystemLanguage systemLanguage = SystemLanguage::Unknown;
    std::string cultureName = "iv";  // the current culture's two-letter name, "iv" for the invariant one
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
