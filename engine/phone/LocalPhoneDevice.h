#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/phone/PhoneDevice.h"

namespace engine {

// This machine as a phone: the installed applications, the network and the version code come from the authored
// settings (PhoneDeviceSettings), the device id is this installation's own id. Launches, links and moves to the
// background are recorded; in the windowed game the desktop opens web and mail links and minimises the window.
// Pings are real: a connection attempt without privileges (TcpPing).
class LocalPhoneDevice final : public PhoneDevice {
public:
    std::string DeviceId() override;
    std::vector<std::string> InstalledApplications() override;
    bool Launch(const std::string& applicationId, std::string& error) override;
    void OpenLink(const std::string& link) override;
    void MoveToBackground() override;
    Reachability NetworkReachability() override;
    std::unique_ptr<PhonePing> Ping(const std::string& address) override;
    int VersionCode() override;

    // The link's scheme in lower case ("https" of "HTTPS://x"); empty when the text does not begin with one.
    static std::string SchemeOf(std::string_view link);
    // Whether the desktop may be handed a link of that scheme: web pages and mail only.
    static bool DesktopOpens(std::string_view scheme);

    // What the game asked for, oldest first.
    std::vector<std::string> launched;
    std::vector<std::string> openedLinks;
    int backgroundMoves = 0;
};

}  // namespace engine
