/*
 * Picks the phone the game talks to and holds the launch rule that the local and the scripted
 * device share. Device looks up the installed pointer on each call, so a swap through Use takes
 * effect at the next one.
 */
#include "engine/phone/PhoneDevice.h"

#include <algorithm>

#include "engine/phone/LocalPhoneDevice.h"

namespace engine {

std::optional<int64_t> ReadEnumName(std::type_identity<Reachability>, std::string_view name) {
    // The order must match the enumerators of Reachability, because the index is returned as the
    // value: "ReachableViaLocalAreaNetwork" gives 2.
    static constexpr std::string_view kNames[] = {"NotReachable", "ReachableViaCarrierDataNetwork",
                                                  "ReachableViaLocalAreaNetwork"};
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (kNames[i] == name) return static_cast<int64_t>(i);
    return std::nullopt;
}

bool PhoneDevice::LaunchAmong(const std::vector<std::string>& installed, const std::vector<std::string>& notLaunchable,
                              const std::string& applicationId, std::string& error,
                              std::vector<std::string>& launched) {
    const auto has = [&applicationId](const std::vector<std::string>& list) {
        return std::find(list.begin(), list.end(), applicationId) != list.end();
    };
    // Asked first, so an id listed only in notLaunchable is reported as not installed.
    if (!has(installed)) {
        error = "the application is not installed";
        return false;
    }
    if (has(notLaunchable)) {
        error = "the application cannot be started";
        return false;
    }
    // Repeated launches are each recorded; on success error keeps whatever it held before.
    launched.push_back(applicationId);
    return true;
}

namespace {
PhoneDevice*& Installed() {
    static PhoneDevice* device = nullptr;
    return device;
}
}  // namespace

PhoneDevice& Phone::Device() {
    // Never destroyed: objects torn down at exit (a quit save, a gateway) still reach the phone.
    static auto* local = new LocalPhoneDevice();
    PhoneDevice* installed = Installed();
    return installed ? *installed : *local;
}

// The device is not owned and must outlive its installation.
PhoneDevice* Phone::Use(PhoneDevice* device) {
    PhoneDevice* previous = Installed();
    Installed() = device;
    return previous;
}

}  // namespace engine
