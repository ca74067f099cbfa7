#include "foundation/CurrentBundle.h"

#include "engine/device/DeviceFacts.h"
#include "foundation/BundleManager.h"
#include "foundation/InvariantNumber.h"
#include "gui/Language.h"
#include "services/SocialManager.h"
#include "services/device/NativeTools.h"

std::string CurrentBundle::_version;
std::string CurrentBundle::_identifier;
std::string CurrentBundle::_name;
PlatformType CurrentBundle::_platform = PlatformType::NONE;
int32_t CurrentBundle::_revision = 0;

namespace {

const engine::ApplicationInfo& Application() {
    return engine::Device::Facts().Application();
}

template <class E>
std::string NameOf(E value) {
    return EnumInfo::Of<E>().Format(static_cast<int64_t>(value));
}

}  // namespace

const std::string& CurrentBundle::identifier() {
    if (_identifier.empty()) _identifier = Application().identifier;
    return _identifier;
}

const std::string& CurrentBundle::version() {
    if (_version.empty()) _version = Application().version;
    return _version;
}

const std::string& CurrentBundle::name() {
    if (_name.empty()) _name = Application().productName;
    return _name;
}

void CurrentBundle::CacheValues() {
    identifier();
    version();
    name();
}

PlatformType CurrentBundle::platform() {
    if (_platform == PlatformType::NONE) {
        // Without a manager (a test, a scene that lacks one) the store decides, instead of failing the report.
        const BundleManager* manager = BundleManager::instance();
        // Reached only while no platform is kept, so a value given to SetPlatform wins over both
        // the manager and the store. The store number is cast unchecked, so it must follow
        // PlatformType's numbering.
        _platform = manager && manager->ForcePlatform != PlatformType::NONE
                        ? manager->ForcePlatform
                        : static_cast<PlatformType>(Application().storeNumber);
    }
    return _platform;
}

std::string CurrentBundle::fullInfo() {
    const engine::HardwareInfo& device = engine::Device::Facts().Hardware();
    const std::string& socialId = SocialManager::id();
    auto n = [](int32_t value) { return InvariantNumber::Format(value); };

    std::string info;
    info.reserve(512);
    // The parts are views, some into temporaries such as the text NameOf returns. Those live until
    // the calling statement ends, so the text is copied into the report here and the views must
    // not be kept.
    auto line = [&info](std::initializer_list<std::string_view> parts) {
        for (std::string_view part : parts)
            info += part;
        info += "\r\n";
    };
    line({"device: ", device.model, " ", device.name, " ", device.kind, " proc: ", device.processorType, " "});
    line({"lang: device:", device.language, " game:", NameOf(Language::CurrentLanguage())});
    line({"memory: base ", n(device.systemMemoryMB), " video ", n(device.graphicsMemoryMB), " "});
    line({"proc: ", n(device.processorFrequencyMHz), " MHz os: ", device.operatingSystem});
    // An odd revision prints LOW and an even one HIGH: 7 gives LOW, 8 gives HIGH, and so does the
    // unset 0.
    line({"bundle: ", identifier(), " v.", version(), "(", n(revision()), ")", revision() % 2 != 0 ? "LOW" : "HIGH",
          " for ", NameOf(platform()), " u", device.engineVersion});
    // The identifier comes straight from the facts here, while the bundle line prints the kept
    // one.
    line({"inst: ", device.installerName, " - ", device.installMode, "  ", Application().identifier});
    line({"UDID: ", device.uniqueIdentifier, " "});
    line({"IMEI: ", NativeTools::IMEI(), "  "});
    line({"FBID: ", socialId.empty() ? std::string_view("n/c") : std::string_view(socialId)});
    return info;
}

// This also drops values given to SetPlatform and SetRevision; the revision then stays 0 until it
// is stored again.
void CurrentBundle::ResetCache() {
    _version.clear();
    _identifier.clear();
    _name.clear();
    _platform = PlatformType::NONE;
    _revision = 0;
}
