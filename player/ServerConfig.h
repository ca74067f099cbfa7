#pragma once

#include <string>

#include "engine/core/DataObject.h"
#include "engine/net/HttpClient.h"
#include "engine/reflect/ClassBuilder.h"
#include "player/MessageArgs.h"

// The game server's settings, authored in content/settings/server.json: the base address, the profile
// endpoint, the request signature's salt, the content downloader's retry delay, the time limit of every request
// and the authorities an https:// server is checked against. They are read here and nowhere else; the salt is a
// secret and never written to the log. The shipped values are test values pointing at loopback.
class ServerConfig : public engine::DataObject {
public:
    static constexpr const char* kPath = "settings/server.json";
    static constexpr size_t kSaltLength = 12;

    std::string uServer;
    std::string uProfile = "profiles/index.php";
    std::string Sole;
    float REPEAT_TIMEOUT = 5.0f;
    // Seconds of real time for a whole exchange.
    float timeLimit = engine::HttpClient::kDefaultTimeLimit;
    // A PEM file of authorities for https://; empty for the system's trust store.
    std::string caFile;

    static void Describe(engine::ClassBuilder<ServerConfig>& c);

    // The authored settings (tests point `uServer` at their own server). When the file is missing an error line
    // says so once and the defaults stand, with an empty address that every request refuses.
    static ServerConfig& Get();

    // The profile endpoint: `uServer` followed by `uProfile`.
    static std::string ProfileAddress();
    // The time limit and authorities of a request to the game server.
    static engine::HttpClient::Options RequestOptions();
    // A new parameter map holding only `userID` = the current player's user id.
    static MessageArgs SavedParams();
};
