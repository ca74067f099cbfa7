#include "engine/phone/LocalPhoneDevice.h"

#include <cctype>

#include "engine/device/InstallationId.h"
#include "engine/log/Log.h"
#include "engine/phone/Desktop.h"
#include "engine/phone/PhoneDeviceSettings.h"
#include "engine/phone/TcpPing.h"

namespace engine {

std::string LocalPhoneDevice::DeviceId() {
    return InstallationId::Get("imei");
}

std::vector<std::string> LocalPhoneDevice::InstalledApplications() {
    return PhoneDeviceSettings::Get().installedApplications;
}

bool LocalPhoneDevice::Launch(const std::string& applicationId, std::string& error) {
    const PhoneDeviceSettings& settings = PhoneDeviceSettings::Get();
    return LaunchAmong(settings.installedApplications, settings.notLaunchable, applicationId, error, launched);
}

std::string LocalPhoneDevice::SchemeOf(std::string_view link) {
    // A scheme is a letter, then letters, digits, '+', '-' or '.', up to the first ':'.
    std::string scheme;
    for (char c : link) {
        const auto u = static_cast<unsigned char>(c);
        if (c == ':') return scheme;
        const bool allowed =
            std::isalpha(u) || (!scheme.empty() && (std::isdigit(u) || c == '+' || c == '-' || c == '.'));
        if (!allowed || !std::isprint(u)) return {};
        scheme += static_cast<char>(std::tolower(u));
    }
    return {};
}

bool LocalPhoneDevice::DesktopOpens(std::string_view scheme) {
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}

void LocalPhoneDevice::OpenLink(const std::string& link) {
    openedLinks.push_back(link);
    // Links come from outside (the content server's store links, a friend's data): only web pages and mail go
    // to the desktop, and the log names the scheme alone, never the rest of the link.
    const std::string scheme = SchemeOf(link);
    if (!DesktopOpens(scheme)) {
        Log::Info(scheme.empty() ? std::string("A link without a scheme cannot be opened here")
                                 : "Links of the scheme '" + scheme + ":' cannot be opened here");
        return;
    }
    if (DesktopShell* desktop = Desktop::Shell()) desktop->OpenLink(link);
}

void LocalPhoneDevice::MoveToBackground() {
    ++backgroundMoves;
    if (DesktopShell* desktop = Desktop::Shell()) desktop->Minimise();
}

Reachability LocalPhoneDevice::NetworkReachability() {
    return PhoneDeviceSettings::Get().reachability;
}

std::unique_ptr<PhonePing> LocalPhoneDevice::Ping(const std::string& address) {
    return std::make_unique<TcpPing>(address, PhoneDeviceSettings::Get().pingPort);
}

int LocalPhoneDevice::VersionCode() {
    return PhoneDeviceSettings::Get().versionCode;
}

}  // namespace engine
