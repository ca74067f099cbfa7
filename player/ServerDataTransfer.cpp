#include "player/ServerDataTransfer.h"

#include "engine/log/Log.h"
#include "engine/routine/Wait.h"
#include "foundation/Base64.h"
#include "player/zipLoader.h"
#include "services/SocialManager.h"

void ServerDataTransfer::ClearCache() {
    lastUID.clear();
    if (lastLoadedData) lastLoadedData->Clear();
}

bool ServerDataTransfer::getDataFromPref(const std::string& ownerKey, const std::string& prefKey, SaveMap* read,
                                         std::string* fault) {
    zipLoader loader;
    try {
        loader.loadFromPref(ownerKey, prefKey);
    } catch (const Base64::FormatError& e) {
        engine::Log::Error(std::string("not loaded ") + e.what());
        if (fault) *fault = e.what();
        return false;
    }
    if (!loader.doneNorm) {
        ClearCache();
        if (fault) fault->clear();
        return false;
    }
    if (read) *read = loader.loaded;
    if (fault) *fault = loader.Fault();
    lastLoadedData = std::move(loader.loaded);
    lastUID = ownerKey;
    return true;
}

bool ServerDataTransfer::SaveDataOnPref(const std::string& ownerKey, const SaveMap& map, const std::string& prefKey) {
    return zipLoader::saveToPref(ownerKey, map, prefKey);
}

std::string ServerDataTransfer::getCachedString(const std::string& ownerKey, std::string_view key) {
    const SaveMap* cached = GetCachedString(ownerKey);
    return cached ? cached->Get(key) : std::string();
}

const SaveMap* ServerDataTransfer::GetCachedString(const std::string& ownerKey) {
    return ownerKey == lastUID && lastLoadedData ? &*lastLoadedData : nullptr;
}

std::string ServerDataTransfer::UIDatServer() {
    return SocialManager::player ? SocialManager::player->FaceBookID : std::string();
}

engine::Routine ServerDataTransfer::getDataFromServer(std::string userId, std::shared_ptr<SaveMap> fetched) {
    co_await engine::Wait::NextFrame();
    auto found = serverProfiles.find(userId);
    if (found == serverProfiles.end() || found->second.Empty()) {
        ClearCache();
        co_return;
    }
    lastLoadedData = found->second;
    lastUID = userId;
    if (fetched) *fetched = found->second;
}

engine::Routine ServerDataTransfer::SaveDataOnServer(std::string userId, SaveMap map, MessageArgs parameters) {
    uploads.push_back({std::move(userId), std::move(map), std::move(parameters)});
    co_return;
}
