#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/phone/PhoneDevice.h"

namespace engine {

// A phone a test scripts: what it answers, and a record of what the game asked of it. Pings answer after a set
// time of unscaled frame time, or never.
class FakePhoneDevice final : public PhoneDevice {
public:
    std::string deviceId = "fake-device";
    std::vector<std::string> installed;
    std::vector<std::string> notLaunchable;
    Reachability reachability = Reachability::ReachableViaLocalAreaNetwork;
    int versionCode = 1;
    // Every ping is answered with `pingReplyTime` milliseconds once `pingAnswersAfter` seconds of unscaled frame
    // time have passed since it was sent; none is silence.
    std::optional<double> pingAnswersAfter = 0.0;
    int pingReplyTime = 20;

    int deviceIdReads = 0;
    int installedReads = 0;
    std::vector<std::string> launched;
    std::vector<std::string> openedLinks;
    int backgroundMoves = 0;
    std::vector<std::string> pinged;

    std::string DeviceId() override {
        ++deviceIdReads;
        return deviceId;
    }
    std::vector<std::string> InstalledApplications() override {
        ++installedReads;
        return installed;
    }
    bool Launch(const std::string& applicationId, std::string& error) override;
    void OpenLink(const std::string& link) override { openedLinks.push_back(link); }
    void MoveToBackground() override { ++backgroundMoves; }
    Reachability NetworkReachability() override { return reachability; }
    std::unique_ptr<PhonePing> Ping(const std::string& address) override;
    int VersionCode() override { return versionCode; }
};

}  // namespace engine
