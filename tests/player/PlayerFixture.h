#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/io/DataFolder.h"
#include "engine/io/MemoryPreferenceStore.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/time/BinaryDate.h"
#include "engine/time/CalendarClock.h"
#include "foundation/Base64.h"
#include "foundation/Clocks.h"
#include "foundation/ContentLoader.h"
#include "foundation/Extensions.h"
#include "foundation/InvariantNumber.h"
#include "foundation/StringUtils.h"
#include "gui/GUIManager.h"
#include "gui/UIDialog.h"
#include "player/KeepsJson.h"
#include "player/Player.h"
#include "player/PlayerStoredOptional.h"
#include "player/SaveSettings.h"
#include "player/ServerConfig.h"
#include "player/ServerDataTransfer.h"
#include "player/zipLoader.h"
#include "scripting/tutorial/Tutorials.h"
#include "services/SocialManager.h"
#include "services/device/NativeTools.h"
#include "tests/support/Dialog.h"
#include "tests/support/LanguageStart.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TownReset.h"

// A stored part for tests: optional, so it joins only the players whose holders carry it. It records its passes
// and fails on request in any of them.
class ProbePart : public KeepsJson<PlayerStoredOptional> {
public:
    static constexpr const char* NameShort = "probe";
    static constexpr const char* NameFull = "Probe";
    static void Describe(engine::ClassBuilder<ProbePart>& c) { DescribeNames(c); }

    bool failSerialize = false;
    bool failBefore = false;
    bool failDeserialize = false;
    std::vector<std::string> calls;

    JsonObjectPtr Serialize() override {
        if (failSerialize) throw std::runtime_error("probe cannot write");
        return KeepsJson<PlayerStoredOptional>::Serialize();
    }
    void BeforeDeserialize(const JsonObjectPtr& data) override {
        calls.push_back(std::string("before ") + (data ? data->ToJson() : "none"));
        if (failBefore) throw std::runtime_error("probe cannot prepare");
    }
    void Deserialize(const JsonObjectPtr& data) override {
        calls.push_back(std::string("read ") + (data ? data->ToJson() : "none"));
        if (failDeserialize) throw std::runtime_error("probe cannot read");
        KeepsJson<PlayerStoredOptional>::Deserialize(data);
    }
};

// A profile world for one test: a manual calendar, an in-memory preference store, the shipped content, the game
// clock, the window manager's queue and a group for the players, all in a runtime of its own.
class PlayerFixture : public ::testing::Test {
protected:
    using Holders = std::vector<std::pair<std::string, std::string>>;  // child name, part class

    // The shipped player's holders, in authored order.
    static Holders AllHolders() {
        return {{"Tutorials", "Tutorials"},         {"Entities", "EntitiesController"}, {"Items", "PlayerItems"},
                {"Quests", "CBQuestManager"},       {"Clickers", "ClickerSavedata"},    {"Custom Data", "PlayerData"},
                {"Life Time Value", "PlayerValue"}, {"SocialManager", "SocialManager"}, {"Tasks", "Tasks"}};
    }

    PlayerFixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "town-player-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        dataPath = pattern;
        dataScope = std::make_unique<engine::DataFolderScope>(dataPath);
        ResetShared();
        testsupport::StartLanguage();
        runtime = std::make_unique<engine::Runtime>();
        engine::Object::Create("Clocks")->AddComponent<Clocks>();
        engine::Object::Create("GUI")->AddComponent<GUIManager>();
        testsupport::AddDialog();
        group = engine::Object::Create("Players");
    }

    ~PlayerFixture() override {
        runtime.reset();
        gameServer.reset();
        ResetShared();
        dataScope.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataPath, ec);
    }

    static void ResetShared() {
        ResetPlayerState();
        testsupport::CloseDialog();
        Clocks::_totalTimeEx = 0;
    }

    // A player under the group with these holders; it wakes (and, when it is the first, starts its load) here.
    Player* MakePlayer(const Holders& holders, engine::Object* parent = nullptr) {
        engine::Object* object = engine::Object::Create("Player", parent ? parent : group);
        object->SetActive(false);
        Player* player = object->AddComponent<Player>();
        for (const auto& [name, kind] : holders)
            AddPart(*engine::Object::Create(name, object), kind);
        object->SetActive(true);
        return player;
    }
    static PlayerStored* AddPart(engine::Object& holder, const std::string& kind) {
        const engine::ClassInfo* info = engine::ClassRegistry::Global().Find(kind);
        EXPECT_NE(info, nullptr) << kind;
        if (!info) return nullptr;
        return dynamic_cast<PlayerStored*>(
            holder.AddComponent(info->Create<engine::Behaviour>(), info->BehaviourCopier()));
    }

    // The own player of the shipped layout, loaded to its end.
    Player* MakeLoadedPlayer() {
        Player* player = MakePlayer(AllHolders());
        Frames(5);
        return player;
    }

    // The game server on loopback, with the profile endpoint that ServerConfig now points at.
    testsupport::LoopbackServer& StartGameServer() {
        gameServer = std::make_unique<testsupport::LoopbackServer>();
        gameServer->ServeProfiles("/lantern-vale/profiles/index.php", ServerDataTransfer::kHostName,
                                  ServerConfig::Get().Sole);
        gameServer->Start();
        ServerConfig::Get().uServer = gameServer->Base() + "/lantern-vale/";
        return *gameServer;
    }
    // Puts the map's archive on the game server under the user id, as an upload would.
    void PutOnServer(const std::string& userId, const SaveMap& map) {
        const std::vector<uint8_t> bytes = zipLoader::getZip(userId, map);
        gameServer->SetArchive(userId, std::string(bytes.begin(), bytes.end()));
    }
    // Steps frames, letting real time pass, until the condition holds or the seconds are up; false then.
    bool FramesUntil(const std::function<bool()>& done, double seconds = 5.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            runtime->Step(0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    void Frames(int count, float delta = 0.02f) {
        for (int i = 0; i < count; ++i)
            runtime->Step(delta);
    }

    static std::vector<std::string> ShortNames(const Player& player) {
        std::vector<std::string> names;
        for (const auto& part : player.Components)
            names.push_back(part ? part->GetNameShort() : "(gone)");
        return names;
    }

    const std::string& Sole() const { return SaveSettings::Sole(); }
    std::string Slot(int n) const { return prefs.GetString(Player::SlotKey(n)); }

    // A save map as the game writes it, stored in a slot under an owner key.
    void StoreProfile(int slot, const SaveMap& map, const std::string& ownerKey = {}) {
        ASSERT_TRUE(
            ServerDataTransfer::SaveDataOnPref(ownerKey.empty() ? Sole() : ownerKey, map, Player::SlotKey(slot)));
    }
    // The tutorials part carries the profile's marker, as a play count under the marker's name; the town is an
    // empty one.
    static std::string Marker(const std::string& marker) { return "{\"" + marker + "\":2}"; }
    static constexpr const char* kEmptyTown = R"({"max":10,"list":[],"stlist":[],"rem":[],"fid":[],"v":3})";
    // The text the player's tutorials part writes, which carries the marker of the profile it read.
    static std::string MarkerOf(const Player* player) {
        Tutorials* part = player ? player->GetComponent<Tutorials>() : nullptr;
        return part ? part->Serialize()->ToJson() : std::string();
    }
    static SaveMap Profile(const std::string& level = "3", const std::string& marker = "a") {
        return {{"tut", Marker(marker)}, {"en", kEmptyTown}, {"it", "{\"coins\":120}"},
                {"lvl", level},          {"sno", "4"},       {"ver", "1.0"},
                {"imei", "device-1"},    {"zip", "fix"}};
    }
    // A file under tests/fixtures as text; empty when it is missing.
    static std::string FixtureText(const std::string& path) {
        std::ifstream file(std::string(TOWN_FIXTURES_DIR) + "/" + path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    SaveMap ReadSlot(int slot) {
        zipLoader loader;
        loader.loadFromPref(Sole(), Player::SlotKey(slot));
        return loader.loaded;
    }

    int64_t Local(int year, int month, int day, int hour, int minute = 0) const {
        return engine::ticks::FromCivil({year, month, day, hour, minute, 0});
    }
    void SetLocalNow(int64_t localTicks) { calendar.SetLocal(localTicks); }
    // The "last" header of a save made at that local time.
    std::string LastHeader(int64_t localTicks) const {
        return InvariantNumber::Format(engine::BinaryDate::FromLocalAt(localTicks - offset));
    }

    const int64_t offset = 2 * engine::ticks::kPerHour;
    engine::ManualCalendarClock calendar{engine::ticks::FromCivil({2026, 3, 10, 10, 0, 0}), offset};
    engine::ClockScope clockScope{calendar};
    engine::ResourceLoader content{TOWN_CONTENT_DIR};
    engine::ResourceScope contentScope{content};
    engine::MemoryPreferenceStore prefs;
    engine::PreferenceScope prefScope{prefs};
    std::filesystem::path dataPath;
    std::unique_ptr<engine::DataFolderScope> dataScope;
    std::unique_ptr<testsupport::LoopbackServer> gameServer;
    std::unique_ptr<engine::Runtime> runtime;
    engine::Object* group = nullptr;
};
