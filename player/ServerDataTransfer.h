#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/Routine.h"
#include "player/MessageArgs.h"
#include "player/SaveMap.h"

// The profile transport: save archives in the preference store, and the last loaded profile kept as a cache
// (one save map with the owner key it was read for). The friend list reads friends' profiles out of the cache.
//
// A profile load must not take the cache's word for what it read: another read or fetch may have replaced the
// cache in between. The reads therefore also hand their own map to the caller that asks for it, and the load
// uses that.
//
// The game-server exchanges are stand-ins until the transport to the server is built: a fetch answers from
// `serverProfiles` on the next frame, and an upload is recorded in `uploads`.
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

    // ---- stand-ins of the game-server exchanges ----
    // What the stand-in server holds, by user id.
    static inline std::map<std::string, SaveMap> serverProfiles;
    struct Upload {
        std::string userId;
        SaveMap map;
        MessageArgs parameters;
    };
    static inline std::vector<Upload> uploads;

    // Fetches the user's profile on the next frame. A non-empty map becomes the cache for the user id and is
    // put into `fetched` (when given); anything else clears the cache and leaves `fetched` empty.
    static engine::Routine getDataFromServer(std::string userId, std::shared_ptr<SaveMap> fetched = nullptr);
    // Uploads the map's archive; the stand-in records the call.
    static engine::Routine SaveDataOnServer(std::string userId, SaveMap map, MessageArgs parameters);

private:
    static void ClearCache();
};
