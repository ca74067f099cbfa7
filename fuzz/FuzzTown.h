#pragma once
// The shipped town for the fuzz targets of a profile: the main scene without its camera, pictures and sounds,
// over the shipped content, an in-memory preference store, a calendar that stands still and a data folder of
// its own, so that a run of a target touches nothing of the player's and every input meets the same world.
// A target makes one for its whole run and never lets it go (`static FuzzTown& town = *new FuzzTown;`). At exit
// the scene is unloaded, so that no routine of it is left running, before the class-wide registry of pools that
// its views use is gone; then the data folder is removed.
//
// libFuzzer's check for leaks after each input sees the frame of the live player's autosave routine as lost
// (clang's frames are reached through the scheduler only), so the targets of a whole town run with
// -detect_leaks=0, which the line "// libFuzzer: -detect_leaks=0" gives ./town fuzz; the leak check at exit
// still runs, and the replay in ./town test checks leaks under g++.
#include <stdlib.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/SpawnPool.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/io/DataFolder.h"
#include "engine/io/MemoryPreferenceStore.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/JsonDocument.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/render/SortingLayers.h"
#include "engine/time/CalendarClock.h"
#include "engine/ui/EventSystem.h"
#include "entities/EntitiesController.h"
#include "entities/EntityBase.h"
#include "entities/farms/EntityFarmSettings.h"
#include "foundation/ContentLoader.h"
#include "foundation/JSONHelper.h"
#include "foundation/JsonArray.h"
#include "foundation/JsonObject.h"
#include "gui/Language.h"
#include "player/Player.h"
#include "player/PlayerItems.h"
#include "player/ServerDataTransfer.h"
#include "tests/support/FarmRulesReset.h"

class FuzzTown {
public:
    FuzzTown() {
        std::string pattern = (std::filesystem::temp_directory_path() / "town-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) dataPath_ = pattern;
        Folder() = dataPath_;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Folder(), ec);
        });
        // These registries are made on first use; made now, they outlive the unload below.
        (void)engine::SpawnPool::Find("");
        (void)engine::EventSystem::Current();
        (void)engine::SortingLayers::ValueOf(0);
        Self() = this;
        std::atexit([] {
            Self()->Unload();
            Self()->runtime_->UnloadScene();
            Self()->runtime_.reset();
        });
        dataScope_ = std::make_unique<engine::DataFolderScope>(dataPath_);
        Language::ResetForTests();
        prefs.SetString(Language::PreferenceKey, Language::NameOf(LanguageCode::EN_GB));
        Language::Init();
        ContentLoader::Game();
        const std::array<std::string, 3> parts = TrimmedMainScene();
        before_ = engine::SceneLoader::ParseScene("scenes/main.json", parts[0]);
        playerDocument_ = engine::SceneLoader::ParseScene("scenes/main.json", parts[1]);
        after_ = engine::SceneLoader::ParseScene("scenes/main.json", parts[2]);
    }
    ~FuzzTown() = delete;
    FuzzTown(const FuzzTown&) = delete;
    FuzzTown& operator=(const FuzzTown&) = delete;

    // A run of the game: a fresh player of the shipped scene wakes and loads the stored profile to its end. The
    // rest of the scene (the window manager, the clock, the farm rules' object) is built once and stays, as it
    // costs most of a build and holds nothing of a profile. The player, or nullptr when the load did not end
    // within its frames.
    Player* Run() {
        Unload();
        // The first run builds the whole scene in its order: what the player needs comes before it, and what
        // needs the player (the farm rules) after.
        const bool first = !world_;
        world_ = true;
        if (first && before_) loader_.BuildScene("scenes/main.json", *before_);
        if (playerDocument_) players_ = loader_.BuildScene("scenes/main.json", *playerDocument_);
        if (first && after_) loader_.BuildScene("scenes/main.json", *after_);
        for (int frame = 0; frame < 12; ++frame) {
            runtime_->Step(0.02f);
            Player* own = Player::Current();
            if (own &&
                (own->LoadingPhase == Player::LoadPhase::Success || own->LoadingPhase == Player::LoadPhase::Failed)) {
                // The frame after the verdict rotates the backups.
                runtime_->Step(0.02f);
                return own;
            }
        }
        return nullptr;
    }

    // The end of a run: the player goes with everything class-wide a new process would not have.
    void Unload() {
        for (engine::Object* root : players_)
            engine::DestroyNow(root);
        players_.clear();
        runtime_->Step(0.02f);
        Player::param.Clear();
        ServerDataTransfer::lastUID.clear();
        ServerDataTransfer::lastLoadedData.reset();
        EntitiesController::Loading = false;
        EntitiesController::startRoutine.Reset();
        EntitiesController::showRoutine.Reset();
        // The rules object is built once and keeps its subscribers; only what a profile set goes.
        ResetFarmRulesValues();
    }

    // What the log gathered stays for one input only.
    void ClearLog() { quiet_.Clear(); }
    bool Logged(std::string_view fragment) const { return quiet_.Contains(fragment); }

    engine::MemoryPreferenceStore prefs;

private:
    static FuzzTown*& Self() {
        static FuzzTown* town = nullptr;
        return town;
    }
    static std::filesystem::path& Folder() {
        static std::filesystem::path folder;
        return folder;
    }

    // Views, pictures and sounds play no part in what a profile holds, and cost every input a frame or more.
    // The scene without them, cut into what comes before the object holding the player, that object and what
    // comes after it, so that a run builds only the player.
    static std::array<std::string, 3> TrimmedMainScene() {
        static const std::set<std::string> kLeftOut = {"Bubbles", "Tutorial", "Hints", "Main Camera", "Backdrop",
                                                       "Ground",  "Audio",    "Sound", "Fonts"};
        std::ifstream file(std::string(TOWN_CONTENT_DIR) + "/scenes/main.json", std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        JsonObjectPtr scene = JsonObject::FromJson(text);
        JsonArrayPtr objects = scene ? JSONHelper::Get<JsonArrayPtr>(scene, "objects", nullptr) : nullptr;
        if (!objects) return {text, "{\"objects\":[]}", "{\"objects\":[]}"};
        std::array<JsonArrayPtr, 3> cut = {std::make_shared<JsonArray>(), std::make_shared<JsonArray>(),
                                           std::make_shared<JsonArray>()};
        size_t part = 0;
        for (const AnyValue& object : *objects) {
            JsonObjectPtr o = object.RefAs<JsonObject>();
            const std::string name = o ? JSONHelper::Get<std::string>(o, "name", "") : std::string();
            if (kLeftOut.contains(name)) continue;
            const bool holdsPlayer = o && JSONHelper::Get<JsonArrayPtr>(o, "children", nullptr) != nullptr &&
                                     o->ToJson().find("\"class\":\"Player\"") != std::string::npos;
            if (holdsPlayer) part = 1;
            cut[part]->Add(object);
            if (holdsPlayer) part = 2;
        }
        std::array<std::string, 3> texts;
        for (size_t i = 0; i < cut.size(); ++i) {
            scene->Set("objects", cut[i]);
            texts[i] = scene->ToJson();
        }
        return texts;
    }

    engine::ManualCalendarClock calendar_{engine::ticks::FromCivil({2026, 3, 10, 10, 0, 0})};
    engine::ClockScope clockScope_{calendar_};
    engine::ResourceLoader content_{TOWN_CONTENT_DIR};
    engine::ResourceScope contentScope_{content_};
    engine::PreferenceScope prefScope_{prefs};
    engine::LogCapture quiet_;
    std::filesystem::path dataPath_;
    std::unique_ptr<engine::DataFolderScope> dataScope_;
    std::unique_ptr<engine::Runtime> runtime_ = std::make_unique<engine::Runtime>();
    engine::SceneLoader loader_;
    std::unique_ptr<engine::JsonDocument> before_;
    std::unique_ptr<engine::JsonDocument> playerDocument_;
    std::unique_ptr<engine::JsonDocument> after_;
    bool world_ = false;
    std::vector<engine::Object*> players_;
};
