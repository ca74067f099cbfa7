/*
 * Moves save maps between the preference store, the game server and one static cache, which holds
 * a single map with the owner key it belongs to. Local reads and server fetches both go through
 * zipLoader and end by replacing or clearing that cache. The small text-only requests share
 * PostOnce, which signs the form through makeRequest. Server exchanges are routines started on one
 * persistent host object, and each hands its result back through a shared object that is filled
 * before the waiting routine resumes.
 */
#include "player/ServerDataTransfer.h"

#include "engine/core/Object.h"
#include "engine/io/PreferenceStore.h"
#include "engine/log/Log.h"
#include "engine/routine/Wait.h"
#include "foundation/Base64.h"
#include "foundation/StringUtils.h"
#include "gui/Language.h"
#include "gui/UIDialog.h"
#include "player/Player.h"
#include "player/ServerConfig.h"
#include "player/zipLoader.h"
#include "services/SocialManager.h"
#include "services/device/NativeTools.h"
#include "visuals/BehaviourBase.h"

// Empties the map in place instead of resetting the optional, so a pointer handed out by
// GetCachedString still points at a map, now without entries.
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
    // A missing key empties `fault` as well, so a caller tells it from damaged text by a false
    // answer with no reason given.
    if (!loader.doneNorm) {
        ClearCache();
        if (fault) fault->clear();
        return false;
    }
    // The copy for the caller and the fault text are taken before the move below, which leaves the
    // loader's map unusable.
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

// The pointer leads into the static cache, so the next read or fetch changes what it shows; use it
// before then or copy the map.
const SaveMap* ServerDataTransfer::GetCachedString(const std::string& ownerKey) {
    return ownerKey == lastUID && lastLoadedData ? &*lastLoadedData : nullptr;
}

std::string ServerDataTransfer::UIDatServer() {
    return SocialManager::player ? SocialManager::player->FaceBookID : std::string();
}

namespace {

// Empty until Host is first called; when it no longer yields an object, Host builds a new one.
engine::Ref<engine::Object> hostObject;

}  // namespace

engine::Behaviour& ServerDataTransfer::Host() {
    engine::Object* object = hostObject.Get();
    if (!object) {
        object = engine::Object::Create(kHostName);
        object->SetKeepAcrossScenes(true);
        object->AddComponent<BehaviourBase>();
        hostObject = object;
    }
    return *object->GetComponent<BehaviourBase>();
}

engine::HttpClient::Fields ServerDataTransfer::makeRequest(ServerModeName mode, MessageArgs& parameters) {
    const std::string modeText = EnumInfo::Of<ServerModeName>().Format(static_cast<int64_t>(mode));
    // Level goes in before the signature is computed, so it is both signed and sent. It lands in
    // the caller's own map, and is 0 without a current player.
    if (!parameters.Contains(StoreParamName::Level)) {
        Player* current = Player::Current();
        parameters.Set(StoreParamName::Level, std::to_string(current ? current->level() : 0));
    }
    // Values are joined without names or separators, in enum order whatever the map's order:
    // values "42" and "7" add "427" or "742" after the mode, depending on which parameter has the
    // lower number.
    std::string signedText = modeText;
    for (int32_t n = static_cast<int32_t>(StoreParamName::NONE); n <= static_cast<int32_t>(StoreParamName::Data); ++n)
        if (const std::string* value = parameters.Find(static_cast<StoreParamName>(n))) signedText += *value;
    engine::HttpClient::Fields fields;
    for (const auto& [name, value] : parameters)
        fields.emplace_back(EnumInfo::Of<StoreParamName>().Format(static_cast<int64_t>(name)), value);
    fields.emplace_back("mode", modeText);
    fields.emplace_back("code", StringUtils::Md5Sum(signedText, std::string(kHostName) + ServerConfig::Get().Sole));
    return fields;
}

// The arguments are taken by value because the routine outlives the call that starts it; a
// reference could dangle after the first wait.
engine::Routine ServerDataTransfer::getDataFromServer(std::string userId, std::shared_ptr<SaveMap> fetched) {
    auto loader = std::make_shared<zipLoader>();
    co_await engine::Wait::For(Host().StartRoutine(zipLoader::Load(loader, ServerConfig::ProfileAddress(), userId)));
    if (!loader->errorText.empty())
        engine::Log::Warning("the profile could not be fetched from the game server: " + loader->errorText);
    // An archive that loads but holds no entries counts as a failure too, so it never becomes the
    // cached profile.
    if (!loader->doneNorm || loader->loaded.Empty()) {
        ClearCache();
        co_return;
    }
    // Copied here and moved only into `fetched`, so the cache and the caller end up with separate
    // maps.
    lastLoadedData = loader->loaded;
    lastUID = userId;
    if (fetched) *fetched = std::move(loader->loaded);
}

engine::Routine ServerDataTransfer::SaveDataOnServer(std::string userId, SaveMap map, MessageArgs parameters) {
    auto loader = std::make_shared<zipLoader>();
    co_await engine::Wait::For(Host().StartRoutine(
        zipLoader::save(loader, ServerConfig::ProfileAddress(), userId, std::move(map), std::move(parameters))));
    if (!loader->doneNorm) engine::Log::Warning("the profile upload to the game server failed: " + loader->errorText);
}

namespace {

// Posts one text-only request on the host and waits for its reply.
engine::Routine PostOnce(ServerModeName mode, MessageArgs parameters, std::shared_ptr<engine::HttpReply> reply) {
    // The request lives in the routine's frame, which is why the lambda below may capture it by
    // reference across the wait.
    engine::HttpRequest request =
        engine::HttpClient::Post(ServerConfig::ProfileAddress(), ServerDataTransfer::makeRequest(mode, parameters),
                                 ServerConfig::RequestOptions());
    co_await engine::Wait::Until([&] { return request.Done(); });
    *reply = request.Reply();
}

}  // namespace

engine::Routine ServerDataTransfer::askProfileURI(std::string userId) {
    auto reply = std::make_shared<engine::HttpReply>();
    MessageArgs parameters;
    parameters.Set(StoreParamName::userID, userId);
    co_await engine::Wait::For(Host().StartRoutine(PostOnce(ServerModeName::PROFILE, std::move(parameters), reply)));
    // Assigned after a failure as well, so an address from an earlier request does not linger.
    profileURI = ProfileAnswer(*reply);
}

std::string ServerDataTransfer::ProfileAnswer(const engine::HttpReply& reply) {
    return reply.Ok() ? reply.text : std::string();
}

engine::Routine ServerDataTransfer::askCloud(std::string userId, std::shared_ptr<CloudReply> cloud) {
    auto reply = std::make_shared<engine::HttpReply>();
    MessageArgs parameters;
    parameters.Set(StoreParamName::userID, userId);
    co_await engine::Wait::For(Host().StartRoutine(PostOnce(ServerModeName::CLOUD, std::move(parameters), reply)));
    // Set on failure too: it marks the end of the exchange, and `error` tells how it went.
    cloud->done = true;
    cloud->error = reply->error;
    if (reply->Ok()) cloud->text = reply->text;
}

engine::Routine ServerDataTransfer::Drop(std::string userId) {
    auto reply = std::make_shared<engine::HttpReply>();
    MessageArgs parameters;
    parameters.Set(StoreParamName::userID, userId);
    co_await engine::Wait::For(Host().StartRoutine(PostOnce(ServerModeName::DROP, std::move(parameters), reply)));
    // Status 0 is refused even without an error text, since deleting local data needs a real
    // answer; the log then says "no reply".
    if (!reply->Ok() || reply->status == 0) {
        engine::Log::Error("the game server did not drop the profile, so nothing was deleted: " +
                           (reply->error.empty() ? std::string("no reply") : reply->error));
        UIDialog::ShowQueued(Language::Get("Error"), Language::Get("drop_failed"),
                             {std::make_shared<UIDialogButton::ButtonDefault>(Language::Get("OK"))});
        co_return;
    }
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    // Clears the whole preference store, not just the profile's key, and saves before quitting so
    // the deletion is written out.
    store.DeleteAll();
    store.Save();
    NativeTools::QuitApplication();
}
