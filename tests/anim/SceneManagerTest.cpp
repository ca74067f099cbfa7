/*
 * Checks loading scenes from JSON files, at once and in the background: held activation, priority,
 * replacing or adding, a missing file and awaited steps. The fixture writes three small scenes
 * into a temporary folder and sets a loader over that folder before it makes the scene manager.
 * Load has its scene built when it returns, while LoadAsync hands back an operation that moves on
 * as the test steps frames. The outcome is read from the names of the root objects, whose order
 * shows which scene was built first.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/SceneManager.h"

using namespace engine;
using Mode = SceneManager::Mode;

namespace {

class SceneManagerTest : public ::testing::Test {
protected:
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable string
    // and end with them. A failure is recorded without leaving the function, since a fatal
    // assertion cannot be used where a value is returned.
    static std::filesystem::path MakeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "town-scenes-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        std::filesystem::create_directories(std::filesystem::path(pattern) / "scenes");
        return pattern;
    }
    // The members are already built when this body runs, so folder_ exists for the three writes.
    SceneManagerTest() {
        Write("town", R"({"objects": [{"name": "Town"}, {"name": "Road"}]})");
        Write("shop", R"({"objects": [{"name": "Shop"}]})");
        Write("menu", R"({"objects": [{"name": "Menu"}]})");
    }
    ~SceneManagerTest() override {
        // With an error code remove_all reports a failure instead of throwing, which must not
        // happen in a destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    void Write(const std::string& name, const std::string& text) {
        // The unnamed stream closes at the end of the statement, so the text is in the file before
        // a load can read it.
        std::ofstream(folder_ / "scenes" / (name + ".json")) << text;
    }
    std::vector<std::string> RootNames() const {
        std::vector<std::string> out;
        for (Object* o : runtime.Roots())
            out.push_back(o->Name());
        return out;
    }
    static std::vector<std::string> Names(const std::vector<Object*>& objects) {
        std::vector<std::string> out;
        for (Object* o : objects)
            out.push_back(o->Name());
        return out;
    }
    // Steps frames until the load is done or it waits for activation.
    bool StepUntil(const SceneManager::Operation& op, float progress) {
        // The read may run beside the frames, so the number of steps needed is not fixed. The loop
        // sleeps a millisecond between frames and gives up after ten seconds, so a load that hangs
        // fails the test instead of blocking it.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!op.Done() && op.Progress() < progress) {
            if (std::chrono::steady_clock::now() > until) return false;
            runtime.Step(0.01f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Members are built in the order declared: the folder must come before the loader that takes
    // its path, and the runtime before the manager that refers to it.
    std::filesystem::path folder_ = MakeFolder();
    Runtime runtime;
    ResourceLoader loader_{folder_};
    ResourceScope scope_{loader_};
    SceneManager scenes{runtime};
};

TEST_F(SceneManagerTest, AnAdditiveBackgroundLoadWaitsForActivation) {
    scenes.Load("town");
    auto op = scenes.LoadAsync("shop", Mode::Additive);
    // Forbidden before the first frame is stepped, so the load cannot slip through to activation.
    op->SetAllowActivation(false);
    EXPECT_FLOAT_EQ(op->Progress(), 0.0f);
    EXPECT_TRUE(scenes.IsLoadedOrLoading("shop"));
    ASSERT_TRUE(StepUntil(*op, 0.9f));
    // Further frames must not move a held load past 0.9 or show its objects.
    for (int i = 0; i < 3; ++i)
        runtime.Step(0.01f);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->Done());
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Town", "Road"}));

    op->SetAllowActivation(true);
    runtime.Step(0.01f);
    EXPECT_TRUE(op->Done());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    ASSERT_TRUE(op->Succeeded());
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Town", "Road", "Shop"}));
    const auto loaded = scenes.Scenes();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[1]->Name(), "shop");
    EXPECT_EQ(Names(loaded[1]->Roots()), std::vector<std::string>{"Shop"});
    // Adding a scene leaves the active one as it was.
    EXPECT_EQ(scenes.ActiveScene()->Name(), "town");
}

TEST_F(SceneManagerTest, ABackgroundLoadCompletesInALaterFrameAndPendingOnesStartByPriority) {
    auto low = scenes.LoadAsync("shop", Mode::Additive);
    auto high = scenes.LoadAsync("menu", Mode::Additive);
    // Raised after both were asked for but before a frame runs, so the later request still
    // overtakes the earlier one.
    high->SetPriority(5);
    EXPECT_FALSE(low->Done());
    ASSERT_TRUE(StepUntil(*high, 1.0f));
    EXPECT_TRUE(high->Done());
    // Loads finish one after the other: the low one is still open when the high one is done.
    EXPECT_FALSE(low->Done());
    ASSERT_TRUE(StepUntil(*low, 1.0f));
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Menu", "Shop"}));
}

TEST_F(SceneManagerTest, ASingleLoadReplacesTheSceneButKeepsTheKeptObjects) {
    scenes.Load("town");
    Object* music = Object::Create("Music");
    music->SetKeepAcrossScenes(true);
    std::vector<std::string> changes;
    // Added after "town" became active, so the list starts empty.
    scenes.AddActiveSceneChanged([&](SceneManager::Scene* before, SceneManager::Scene* now) {
        changes.push_back((before ? before->Name() : "none") + " > " + now->Name());
    });
    runtime.Step(2.0f);
    EXPECT_DOUBLE_EQ(scenes.TimeSinceLevelLoad(), 2.0);

    ASSERT_TRUE(scenes.Load("shop"));
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Music", "Shop"}));
    // The kept object is listed under a scene of its own, which Scenes() does not count.
    EXPECT_EQ(Names(scenes.KeptScene().Roots()), std::vector<std::string>{"Music"});
    EXPECT_EQ(scenes.Scenes().size(), 1u);
    EXPECT_EQ(changes, std::vector<std::string>{"none > shop"});  // the old scene went with its objects
    runtime.Step(0.5f);
    // The replacing load set the clock back, so it reads 0.5 and not 2.5.
    EXPECT_DOUBLE_EQ(scenes.TimeSinceLevelLoad(), 0.5);

    scenes.Load("menu", Mode::Additive);
    EXPECT_TRUE(scenes.SetActiveScene(scenes.SceneByName("menu")));
    EXPECT_EQ(changes, (std::vector<std::string>{"none > shop", "shop > menu"}));
    // Neither the additive load nor the change of active scene restarts the clock.
    EXPECT_DOUBLE_EQ(scenes.TimeSinceLevelLoad(), 0.5);
}

TEST_F(SceneManagerTest, AMissingSceneChangesNothing) {
    scenes.Load("town");
    LogCapture log;
    EXPECT_EQ(scenes.Load("nowhere"), nullptr);
    auto op = scenes.LoadAsync("nowhere");
    // A failed load also comes to an end, so this wait returns and the failure is read from
    // Succeeded.
    ASSERT_TRUE(StepUntil(*op, 1.0f));
    EXPECT_FALSE(op->Succeeded());
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"scenes/nowhere.json: no such scene", "scenes/nowhere.json: no such scene"}));
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Town", "Road"}));
    EXPECT_EQ(scenes.ActiveScene()->Name(), "town");
    EXPECT_FALSE(scenes.IsLoadedOrLoading("nowhere"));
}

// Awaiting its steps, a background load is built in the first frame after the one it was asked in, however long
// its read and parse take; held back, it still stops at activation, and those queued behind it wait.
TEST_F(SceneManagerTest, AwaitingItsStepsABackgroundLoadIsBuiltInTheNextFrame) {
    scenes.SetAwaitSteps(true);
    auto shop = scenes.LoadAsync("shop", Mode::Additive);
    auto menu = scenes.LoadAsync("menu", Mode::Additive);
    // The second of three is held, so the first can finish while the third has to wait behind it.
    menu->SetAllowActivation(false);
    auto town = scenes.LoadAsync("town", Mode::Additive);
    runtime.Step(0.01f);
    EXPECT_TRUE(shop->Done());
    EXPECT_FALSE(menu->Done());
    EXPECT_FLOAT_EQ(menu->Progress(), 0.9f);
    runtime.Step(0.01f);
    EXPECT_FALSE(town->Done()) << "the held load stands first in line";
    menu->SetAllowActivation(true);
    // Once released, the held load and the one behind it both finish within this single frame.
    runtime.Step(0.01f);
    EXPECT_TRUE(menu->Done());
    EXPECT_TRUE(town->Done());
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Shop", "Menu", "Town", "Road"}));
}

}  // namespace
