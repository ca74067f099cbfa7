/*
 * Passes the game's requests on to the phone and keeps two answers between calls. The device id
 * stays until ResetCache, while the list of installed applications is held from the first question
 * until it is let go. OpenAppOrLink runs that whole cycle: it asks with a launch, falls back to
 * the link, then drops the list.
 */
#include "services/device/NativeTools.h"

#include "engine/log/Log.h"
#include "engine/phone/PhoneDevice.h"

std::string NativeTools::imei;
std::optional<std::vector<std::string>> NativeTools::packages;

const std::string& NativeTools::IMEI() {
    if (imei.empty()) imei = engine::Phone::Device().DeviceId();
    return imei;
}

void NativeTools::ResetCache() {
    imei.clear();
    packages.reset();
}

void NativeTools::OpenURL(const std::string& link) {
    lastOpenedURL = link;
    engine::Phone::Device().OpenLink(link);
}

void NativeTools::OpenAppOrLink(const std::string& applicationId, const std::string& address) {
    if (!CheckPackageAppIsPresent(applicationId, true)) OpenURL(address);
    CheckPackageAppIsPresentFinalize();
}

bool NativeTools::CheckPackageAppIsPresent(const std::string& applicationId, bool launch) {
    // An empty list is a held answer too: the optional tells "read, nothing installed" from "not
    // read yet".
    if (!packages) packages = engine::Phone::Device().InstalledApplications();
    if (packages->empty()) return false;
    for (const std::string& installed : *packages) {
        if (installed != applicationId) continue;
        if (!launch) return true;
        std::string error;
        if (!engine::Phone::Device().Launch(applicationId, error)) {
            engine::Log::Warning("The application " + applicationId + " did not start: " + error);
            return false;
        }
        return true;
    }
    return false;
}

void NativeTools::CheckPackageAppIsPresentFinalize() {
    packages.reset();
}

void NativeTools::QuitApplication() {
    ++quitRequests;
    engine::Phone::Device().MoveToBackground();
}
