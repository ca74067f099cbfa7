/*
 * Supplies requests to the game server with their address, limits and basic parameters, all read
 * through Get. Get returns the authored object or one shared default object by mutable reference,
 * so a change made by one caller is seen by the later ones.
 */
#include "player/ServerConfig.h"

#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/SceneLoader.h"
#include "player/Player.h"

REGISTER_CLASS(ServerConfig, engine::DataObject)

void ServerConfig::Describe(engine::ClassBuilder<ServerConfig>& c) {
    c.Field("uServer", &ServerConfig::uServer)
        .Field("uProfile", &ServerConfig::uProfile)
        .Field("Sole", &ServerConfig::Sole)
        .Field("REPEAT_TIMEOUT", &ServerConfig::REPEAT_TIMEOUT)
        .Field("timeLimit", &ServerConfig::timeLimit)
        .Field("caFile", &ServerConfig::caFile);
}

ServerConfig& ServerConfig::Get() {
    if (auto* authored = dynamic_cast<ServerConfig*>(engine::SceneLoader::Current().Data(kPath))) {
        static bool checked = false;
        if (!checked) {
            checked = true;
            // The salt is a secret: a wrong length is reported without it.
            if (authored->Sole.size() != kSaltLength)
                engine::Log::Error(std::string(kPath) + ": the request salt needs 12 characters");
        }
        return *authored;
    }
    static ServerConfig missing;
    static bool reported = false;
    if (!reported) {
        reported = true;
        engine::Log::Error(std::string(kPath) + " is missing or unreadable: no request reaches the game server");
    }
    return missing;
}

std::string ServerConfig::ProfileAddress() {
    const ServerConfig& c = Get();
    // Nothing is put between the two parts, so the base address has to end with its own slash.
    return c.uServer + c.uProfile;
}

engine::HttpClient::Options ServerConfig::RequestOptions() {
    const ServerConfig& c = Get();
    // Filled by position: the time limit first, then the authorities file.
    return {c.timeLimit, c.caFile};
}

MessageArgs ServerConfig::SavedParams() {
    Player* current = Player::Current();
    // Without a current player the entry is still there, with an empty text.
    return MessageArgs{{StoreParamName::userID, current ? current->UserId() : std::string()}};
}
