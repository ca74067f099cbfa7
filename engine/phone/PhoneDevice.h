#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/util/ScopedUse.h"

namespace engine {

// How the phone can reach the internet now, as its operating system reports it.
enum class Reachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

std::optional<int64_t> ReadEnumName(std::type_identity<Reachability>, std::string_view name);

// One ping of an address, polled once a frame until it is done.
class PhonePing {
public:
    virtual ~PhonePing() = default;
    // Whether an answer came (or the ping failed for good); asks the network on each call until then.
    virtual bool IsDone() = 0;
    // The reply time in milliseconds once done; -1 while waiting or when the ping failed.
    virtual int Time() const = 0;
};

// What the game may ask of the phone's operating system: its id, the other installed applications, links,
// leaving for the background, the network.
class PhoneDevice {
public:
    virtual ~PhoneDevice() = default;

    // The device's id; empty when the system could not give one.
    virtual std::string DeviceId() = 0;
    // The ids of the installed applications, read from the system on every call.
    virtual std::vector<std::string> InstalledApplications() = 0;
    // Starts an installed application; false, with the reason in `error`, when it cannot be started.
    virtual bool Launch(const std::string& applicationId, std::string& error) = 0;
    // Hands a link to whatever opens links on the device.
    virtual void OpenLink(const std::string& link) = 0;
    // Moves the application to the background; it keeps running there.
    virtual void MoveToBackground() = 0;
    virtual Reachability NetworkReachability() = 0;
    // Starts a ping of an IP address.
    virtual std::unique_ptr<PhonePing> Ping(const std::string& address) = 0;
    // The installed build's version code.
    virtual int VersionCode() = 0;

protected:
    // A launch on a phone with these applications: false, with the reason, for one that is not installed or
    // cannot be started; otherwise the id joins `launched`.
    static bool LaunchAmong(const std::vector<std::string>& installed, const std::vector<std::string>& notLaunchable,
                            const std::string& applicationId, std::string& error, std::vector<std::string>& launched);
};

// The phone the game sees: the local stand-in unless a test installs another with a PhoneDeviceScope.
class Phone {
public:
    static PhoneDevice& Device();
    // Installs a device; nullptr restores the local one. Returns the previous.
    static PhoneDevice* Use(PhoneDevice* device);
};

using PhoneDeviceScope = ScopedUse<PhoneDevice, &Phone::Use>;

}  // namespace engine
