#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/app/App.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/SceneManager.h"
#include "engine/reflect/StartupHooks.h"
#include "player/Player.h"
#include "tests/player/PlayerFixture.h"

namespace {

// The shipped game run headless from its boot scene, as `./town play --headless --frames N` runs it. The run's
// closing note, asked while its last scene still stands, says where the run ended and whether the cover is gone.
class BootSceneTest : public PlayerFixture {
protected:
    // The run makes its own frame driver.
    BootSceneTest() { runtime.reset(); }
    ~BootSceneTest() override {
        engine::App::SetSummaryNote(&Player::RunSummary);
    }

    static std::string WhereTheRunEnded() {
        const engine::SceneManager* scenes = engine::SceneManager::Current();
        const engine::SceneManager::Scene* active = scenes ? scenes->ActiveScene() : nullptr;
        std::string note = "scene " + (active ? active->Name() : std::string("none"));
        note += engine::Runtime::Current().Find("Preloader") ? ", cover standing" : ", cover gone";
        return note + ", " + Player::RunSummary();
    }

    std::string Run(const char* scene, long frames) {
        // The start-up hooks run once per process, the profile's note among them; this note comes after.
        engine::StartupHooks::Global().RunOnce();
        engine::App::SetSummaryNote(&WhereTheRunEnded);
        engine::App::Options options;
        options.headless = true;
        options.frames = frames;
        options.scene = scene;
        const engine::App::Result result = engine::App().Run(options);
        EXPECT_EQ(result.exitCode, 0);
        return result.note;
    }
};

TEST_F(BootSceneTest, TheBootSceneLoadsTheTownAndItsCoverIsGoneAfterTheFirstLoad) {
    EXPECT_EQ(Run("scenes/boot.json", 600), "scene main, cover gone, profile new, quit save written");
}

TEST_F(BootSceneTest, TheCoverStandsOverTheTownWhileTheProfileLoads) {
    EXPECT_EQ(Run("scenes/boot.json", 12), "scene main, cover standing, profile new, quit save written");
}

TEST_F(BootSceneTest, TheMainSceneStartsDirectlyWithoutACover) {
    EXPECT_EQ(Run("scenes/main.json", 60), "scene main, cover gone, profile new, quit save written");
}

}  // namespace
