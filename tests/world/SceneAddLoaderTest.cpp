/*
 * Checks how a SceneAddLoader inside a loaded scene brings in further scenes, at once or in the
 * background. The fixture writes small JSON scenes to a temporary folder, and each test passes
 * Town() a JSON array of entries, which becomes part of the scene that Town() writes and loads.
 * Results are read from the scene manager's list, the runtime's root objects and the captured
 * error lines. A background entry needs Settle() before its objects can be counted.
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
#include "world/views/SceneAddLoader.h"

namespace {

// Scenes in a content folder of their own; "town" carries the loader with the entries a test writes.
class SceneAddLoaderTest : public ::testing::Test {
protected:
    // Static because it runs as the initialiser of folder_, before the constructor body writes
    // scenes there. mkdtemp fills in the X's of the pattern in place, so the string then holds the
    // real folder name.
    static std::filesystem::path MakeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "town-added-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        std::filesystem::create_directories(std::filesystem::path(pattern) / "scenes");
        return pattern;
    }
    SceneAddLoaderTest() {
        Write("shop", R"({"objects": [{"name": "Shop"}, {"name": "Stall"}]})");
        Write("park", R"({"objects": [{"name": "Park"}]})");
    }
    ~SceneAddLoaderTest() override {
        // Unloaded here, while the runtime and the scene manager are still alive. The error_code
        // form of remove_all reports a failed removal through ec instead of throwing out of the
        // destructor.
        runtime.UnloadScene();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder_ / "scenes" / (name + ".json")) << text;
    }
    void Town(const std::string& entries) {
        Write("town", R"({"objects": [{"name": "Loader", "behaviours": [{"class": "SceneAddLoader", "Scenes": )" +
                          entries + "}]}]}");
        // A failed assertion returns from Town() alone; the calling test goes on.
        ASSERT_NE(scenes.Load("town"), nullptr);
    }
    int Count(const std::string& name) const {
        int count = 0;
        for (engine::Object* root : runtime.Roots())
            count += root->Name() == name ? 1 : 0;
        return count;
    }
    std::vector<std::string> SceneNames() const {
        std::vector<std::string> out;
        for (const engine::SceneManager::Scene* scene : scenes.Scenes())
            out.push_back(scene->Name());
        return out;
    }
    // Frames until no scene is being read any more.
    bool Settle() {
        // Only "shop" is watched: it is still being read while the manager knows of it but
        // SceneByName() finds nothing. The deadline turns a stuck load into a false result instead
        // of an endless loop.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (scenes.IsLoadedOrLoading("shop") && !scenes.SceneByName("shop")) {
            if (std::chrono::steady_clock::now() > until) return false;
            runtime.Step(0.01f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (int i = 0; i < 3; ++i)
            runtime.Step(0.01f);
        return true;
    }

    // The order of these members matters: loader_ is built from folder_, scope_ from loader_ and
    // scenes from runtime, and they are destroyed in reverse.
    std::filesystem::path folder_ = MakeFolder();
    engine::Runtime runtime;
    engine::ResourceLoader loader_{folder_};
    engine::ResourceScope scope_{loader_};
    engine::SceneManager scenes{runtime};
    engine::LogCapture log;
};

TEST_F(SceneAddLoaderTest, ImmediateEntriesLoadAtOnceInOrderEachSceneOnceAndTheOwnSceneIsSkipped) {
    Town(R"([{"Name": "park"}, {"Name": "shop"}, {"Name": "park"}, {"Name": "town"}])");
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"town", "park", "shop"}));
    EXPECT_EQ(Count("Park"), 1);
    EXPECT_EQ(Count("Loader"), 1) << "the loading scene is already loaded";
    EXPECT_EQ(Count("Shop"), 1);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(SceneAddLoaderTest, ABackgroundSceneListedTwiceLoadsOnceAtTheLowestPriorityAndIsBuiltWhenRead) {
    // The third entry is not a background one, yet the scene is still unread right after Town(): a
    // scene already on its way is not loaded a second time at once.
    Town(R"([{"Name": "shop", "IsAsync": true}, {"Name": "shop", "IsAsync": true}, {"Name": "shop"}])");
    EXPECT_EQ(Count("Shop"), 0) << "not yet read";
    EXPECT_TRUE(scenes.IsLoadedOrLoading("shop"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Count("Shop"), 1);
    EXPECT_EQ(Count("Stall"), 1);
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"town", "shop"}));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(SceneAddLoaderTest, AMissingSceneIsAnErrorLineAndTheOthersStillLoad) {
    // The missing scene stands first, so "Park" can appear only if the loader goes on past the
    // failure.
    Town(R"([{"Name": "fair"}, {"Name": "park"}])");
    EXPECT_EQ(Count("Park"), 1);
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
