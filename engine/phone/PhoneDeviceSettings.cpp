/*
 * Ties the settings' members to their authored names and hands out the loaded object, or one
 * shared set of defaults when there is none.
 */
#include "engine/phone/PhoneDeviceSettings.h"

#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/SceneLoader.h"

namespace engine {

ENGINE_REGISTER_CLASS(PhoneDeviceSettings, DataObject)

void PhoneDeviceSettings::Describe(ClassBuilder<PhoneDeviceSettings>& c) {
    c.Field("installedApplications", &PhoneDeviceSettings::installedApplications)
        .Field("notLaunchable", &PhoneDeviceSettings::notLaunchable)
        .Field("reachability", &PhoneDeviceSettings::reachability)
        .Field("pingPort", &PhoneDeviceSettings::pingPort)
        .Field("pingAddress", &PhoneDeviceSettings::pingAddress)
        .Field("versionCode", &PhoneDeviceSettings::versionCode);
}

PhoneDeviceSettings& PhoneDeviceSettings::Get() {
    // The loader is asked on every call, so settings that load later replace the defaults; the
    // cast yields null for data of another class, which then counts as missing.
    if (auto* authored = dynamic_cast<PhoneDeviceSettings*>(SceneLoader::Current().Data(kPath))) return *authored;
    static auto* missing = new PhoneDeviceSettings();
    static bool reported = false;
    // Callers may ask often, so the error is logged only the first time.
    if (!reported) {
        reported = true;
        Log::Error(std::string(kPath) + " is missing or unreadable: the phone has no other applications");
    }
    return *missing;
}

}  // namespace engine
