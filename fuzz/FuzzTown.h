#pragma once
// The shipped town for the fuzz targets of a profile: the main scene without its camera, pictures and sounds,
// over the shipped content, an in-memory preference store, a calendar that stands still and a data folder of
// its own, so that a run of a target touches nothing of the player's and every input meets the same world.
// A target makes one for its whole run and never lets it go (`static FuzzTown& town = *new FuzzTown;`): what the
// scene holds is still reachable at exit, and only its data folder is removed then.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/io/DataFolder.h"
#include "engine/io/MemoryPreferenceStore.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/JsonDocument.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/time/CalendarClock.h"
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
        dataScope_ = std::make_unique<engine::DataFolderScope>(dataPath_);
        Language::ResetForTests();
        prefs.SetString(Language::PreferenceKey, Language::NameOf(LanguageCode::EN_GB));
        Language::Init();
        ContentLoader::Game();
        document_ = engine::SceneLoader::ParseScene("scenes/main.json", TrimmedMainScene());
    }
    ~FuzzTown() = delete;
    FuzzTown(const FuzzTown&) = delete;
    FuzzTown& operator=(const FuzzTown&) = delete;

    // A run of the game: the scene is built, its player wakes and loads the stored profile to its end.
    // The player, or nullptr when the load did not end within its frames.
    Player* Run() {
        Unload();
        if (document_) loader_.BuildScene("scenes/main.json", *document_);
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

    // The end of a run: the scene goes with everything class-wide a new process would not have.
    void Unload() {
        runtime_->UnloadScene();
        runtime_->Step(0.02f);
        Player::param.Clear();
        ServerDataTransfer::lastUID.clear();
        ServerDataTransfer::lastLoadedData.reset();
        EntitiesController::Loading = false;
        EntitiesController::startRoutine.Reset();
        EntitiesController::showRoutine.Reset();
        ResetFarmRules();
    }

    // The farm rules' class-wide state as a process starts.
    static void ResetFarmRules() {
        using S = EntityFarmSettings;
        S::UpgradeLevels.clear();
        S::UpgradeablesList.clear();
        S::GlobalTimeMultiplier = 1.0f;
        S::GlobalDropMultiplier = 1.0f;
        S::GlobalSeedBonus = 0.0f;
        S::CurrentSeedCount = 0.0;
        S::GlobalBonusHash.clear();
        S::ActiveGlobalBonuses.clear();
        S::ActiveGlobalTimedBonuses.clear();
        S::seedLevels.clear();
        S::timeBeforePause = 0;
    }

    // What the log gathered stays for one input only.
    void ClearLog() { quiet_.Clear(); }
    bool Logged(std::string_view fragment) const { return quiet_.Contains(fragment); }

    engine::MemoryPreferenceStore prefs;

private:
    static std::filesystem::path& Folder() {
        static std::filesystem::path folder;
        return folder;
    }

    // Views, pictures and sounds play no part in what a profile holds, and cost every input a frame or more.
    static std::string TrimmedMainScene() {
        static const std::set<std::string> kLeftOut = {"Bubbles", "Hints", "Main Camera", "Backdrop",
                                                       "Ground",  "Audio", "Fonts"};
        std::ifstream file(std::string(TOWN_CONTENT_DIR) + "/scenes/main.json", std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        JsonObjectPtr scene = JsonObject::FromJson(text);
        if (!scene) return text;
        JsonArrayPtr objects = JSONHelper::Get<JsonArrayPtr>(scene, "objects", nullptr);
        if (!objects) return text;
        auto kept = std::make_shared<JsonArray>();
        for (const AnyValue& object : *objects) {
            JsonObjectPtr o = object.RefAs<JsonObject>();
            if (o && kLeftOut.contains(JSONHelper::Get<std::string>(o, "name", ""))) continue;
            kept->Add(object);
        }
        scene->Set("objects", kept);
        return scene->ToJson();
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
    std::unique_ptr<engine::JsonDocument> document_;
};
