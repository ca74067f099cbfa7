/*
 * Fetches the identifier on first read and keeps it; empty means not fetched yet.
 */
#include "services/NativeTools.h"

#include "engine/device/InstallationId.h"

std::string NativeTools::imei;

const std::string& NativeTools::IMEI() {
    if (imei.empty()) imei = engine::InstallationId::Get("imei");
    return imei;
}

void NativeTools::ResetCache() {
    imei.clear();
}
