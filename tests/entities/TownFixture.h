#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../player/ItemsFixture.h"
#include "engine/device/DeviceFacts.h"
#include "engine/reflect/JsonDocument.h"
#include "engine/reflect/SceneLoader.h"
#include "entities/EntitiesController.h"
#include "entities/EntityBase.h"
#include "foundation/CurrentBundle.h"
#include "foundation/EntityData.h"
#include "foundation/EntityDatabase.h"
#include "foundation/GameVersion.h"
#include "tests/support/TownReset.h"
#include "tests/support/TutorialRun.h"
#include "world/EntityView.h"

// Towns for the entity tests: the shipped content with either the main scene, the placements fixture (placements
// 41 sawmill owning 43 workshop, 45 fountain only from 1.5, 47 mayor flipped, 49 billboard with authored values)
// or a bare registry without a player.
class TownFixture : public ItemsFixture {
protected:
    static constexpr uint16_t kOwner = 41, kOwned = 43, kFromVersion = 45, kFlipped = 47, kAuthored = 49;

    // The game runs as version 1.5, the one the placement 45 comes with.
    TownFixture() {
        facts.application.version = "1.5";
        RunningVersionChanged();
        ResetTownShared();
    }
    ~TownFixture() override {
        runtime.reset();
        ResetTownShared();
        deviceScope.reset();
        RunningVersionChanged();
    }
    static void RunningVersionChanged() {
        CurrentBundle::ResetCache();
        GameVersion::ResetCurrent();
    }

    static void ResetTownShared() { ResetTownState(); }

    // The fixture scene of tests/fixtures/entities, built as if it were a content scene, and its frames run until
    // the own player has loaded.
    Player* LoadFixtureScene(const std::string& name = "placements.json", bool succeeds = true) {
        auto document = engine::SceneLoader::ParseScene("scenes/" + name, FixtureText("entities/" + name));
        EXPECT_NE(document, nullptr);
        if (document) {
            EXPECT_FALSE(loader.BuildScene("scenes/" + name, *document).empty());
        }
        return Loaded(succeeds);
    }
    Player* LoadMainScene() {
        // The scene brings its window manager with its windows; the fixture's own would take its place.
        if (GUIManager* manager = GUIManager::Instance()) engine::DestroyNow(&manager->Owner());
        EXPECT_FALSE(loader.LoadScene("scenes/main.json").empty());
        Player* own = Loaded();
        // The tests are about the town and its screens, not the first tutorial's welcome, whose window would hold
        // back the windows queued after it.
        if (quietFirstSteps) testsupport::QuietFirstSteps();
        return own;
    }
    Player* Loaded(bool succeeds = true) {
        Frames(6);
        Player* own = Player::Current();
        EXPECT_NE(own, nullptr);
        if (succeeds) {
            EXPECT_TRUE(own && own->Loaded()) << (own ? own->LastLoadError : "");
        }
        return own;
    }
    // The next run: the scene goes, the save map starts empty, and the scene loads the saved profile again.
    Player* NextRun(const std::string& name = "placements.json") {
        EndRun();
        return LoadFixtureScene(name);
    }
    // The scene goes and the save map starts empty, as at the end of a run; the stored profile stays.
    void EndRun() {
        runtime->UnloadScene();
        Frames(1);
        Player::param.Clear();
        ResetTownShared();
    }
    // A registry of its own, on an active object, with no player.
    EntitiesController* BareRegistry(const char* name = "Town") {
        return engine::Object::Create(name)->AddComponent<EntitiesController>();
    }

    static EntityDatabase& Database() { return *EntityDatabase::instance(); }
    static EntityData* Named(const char* name) { return Database().GetByName(name); }
    static EntitiesController& Own() { return *Player::Current()->Entities; }
    static std::string SavedTown() { return Own().Serialize()->ToJson(); }
    static std::vector<uint16_t> Ids(const EntitiesController& registry) {
        std::vector<uint16_t> ids;
        for (const auto& entity : registry.GetEntities())
            ids.push_back(entity ? entity->ID() : 0);
        return ids;
    }
    // Stores a profile whose town is `en`, saved by `version`, for the next load.
    void StoreTown(const std::string& en, const std::string& version = "1.0") {
        SaveMap saved = Profile();
        saved.Set("en", en);
        saved.Set("ver", version);
        StoreProfile(0, saved);
    }

    // Whether LoadMainScene stops the first tutorial.
    bool quietFirstSteps = true;
    engine::FakeDeviceFacts facts;
    std::optional<engine::DeviceScope> deviceScope{std::in_place, facts};
    engine::SceneLoader loader;
};
