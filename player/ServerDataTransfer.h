#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/net/HttpClient.h"
#include "engine/routine/Routine.h"
#include "player/MessageArgs.h"
#include "player/SaveMap.h"
#include "player/ServerModeName.h"

// The profile transport: save archives in the preference store, and the last loaded profile kept as a cache
// (one save map with the owner key it was read for). The friend list reads friends' profiles out of the cache.
//
// A profile load must not take the cache's word for what it read: another read or fetch may have replaced the
// cache in between. The reads therefore also hand their own map to the caller that asks for it, and the load
// uses that.
//
// The game-server exchanges post signed forms to the profile endpoint of ServerConfig and run on the routine host,
// the scene object "ServerDataTransfers", whose name is part of the signature's salt. Every request has the real
// time limit of ServerConfig; reaching it is a transport error like any other.
class ServerDataTransfer {
public:
    ServerDataTransfer() = delete;

    // The owner key of the cached profile; empty when nothing is cached.
    static inline std::string lastUID;
    // The cached profile's save map.
    static inline std::optional<SaveMap> lastLoadedData;

    // Reads the archive under the preference key into the cache and, when `read` is given, into `read` too.
    // True when the key existed and its text was Base64 (an archive for another owner key reads as an empty
    // map). A missing key clears the cache and answers false. A text that is no Base64 is logged as
    // "not loaded " + the reason and answers false, leaving the cache as it was. `fault`, when given, gets why
    // the text cannot stand for a whole save map (zipLoader::Fault, or the reason it is no Base64); empty when
    // it can.
    static bool getDataFromPref(const std::string& ownerKey, const std::string& prefKey, SaveMap* read = nullptr,
                                std::string* fault = nullptr);
    // Stores the map's archive as Base64 under the preference key; false, with an error line and the key
    // unchanged, when the archive cannot be written or stored.
    static bool SaveDataOnPref(const std::string& ownerKey, const SaveMap& map, const std::string& prefKey);

    // The cached text under `key` when the cache belongs to `ownerKey`; the empty text otherwise.
    static std::string getCachedString(const std::string& ownerKey, std::string_view key);
    // The cached map when it belongs to `ownerKey`, else nullptr.
    static const SaveMap* GetCachedString(const std::string& ownerKey);

    // The own social-network user id; empty without a social profile or with an empty id.
    static std::string UIDatServer();

    // The answer of the last PROFILE request; empty when it failed or answered nothing.
    static inline std::string profileURI;

    // The name of the routine host, the start of the signature's salt.
    static constexpr const char* kHostName = "ServerDataTransfers";
    // The routine host, made on first use and kept across scenes.
    static engine::Behaviour& Host();

    // The signed form of one request: `Level` (the current player's level) is added to the caller's map when it
    // has none; the fields follow the map's order, then "mode" and "code", the MD5 of the mode and every present
    // value in StoreParamName order, salted with the host name and ServerConfig's salt.
    static engine::HttpClient::Fields makeRequest(ServerModeName mode, MessageArgs& parameters);

    // Fetches the user's profile archive (FILE). A non-empty map becomes the cache for the user id and is put
    // into `fetched` (when given); "-", "+", a transport error or bytes that are no archive for the id clear
    // the cache and leave `fetched` empty.
    static engine::Routine getDataFromServer(std::string userId, std::shared_ptr<SaveMap> fetched = nullptr);
    // Uploads the map's archive (SAVE). Nobody waits for it and nothing is retried; a failure is an error line.
    static engine::Routine SaveDataOnServer(std::string userId, SaveMap map, MessageArgs parameters);
    // Asks for the profile's address (PROFILE) into `profileURI`.
    static engine::Routine askProfileURI(std::string userId);
    // What askProfileURI keeps of the PROFILE reply: its text, or the empty text after an error.
    static std::string ProfileAnswer(const engine::HttpReply& reply);
    // Asks the server to drop the profile (DROP). Only once it answered without error are the local data
    // deleted and the application quit; otherwise nothing is deleted and a dialog says so.
    static engine::Routine Drop(std::string userId);
    // The CLOUD request: the reply text, or empty with `error` filled.
    struct CloudReply {
        bool done = false;
        std::string text;
        std::string error;
    };
    static engine::Routine askCloud(std::string userId, std::shared_ptr<CloudReply> reply);

private:
    static void ClearCache();
};
