/*
 * Loads each shipped scene, writes it back to text and compares that with the file's bytes. The
 * names come from the folder itself, so a new scene is covered without touching the test. An
 * environment variable switches the same loop from comparing to rewriting the files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/io/MemoryPreferenceStore.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/reflect/SceneWriter.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every scene of the folder, those added later included.
std::vector<std::string> ShippedScenes() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(TOWN_CONTENT_DIR) / "scenes")) {
        if (entry.path().extension() == ".json") names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified; sorting makes every run go through the scenes in the same
    // order.
    std::sort(names.begin(), names.end());
    return names;
}

// The shipped scenes are kept in the writer's form, so that the authoring tool's changes are all a diff shows.
// With TOWN_UPDATE_GOLDEN=1 the test rewrites the scenes in that form instead of failing.
TEST(SceneRoundTripTest, EveryShippedSceneWrittenBackWithoutAChangeGivesTheSameBytes) {
    const char* update = std::getenv("TOWN_UPDATE_GOLDEN");
    // getenv gives null for an unset variable, which must be checked before making a string of it.
    // Values other than "1" leave the test comparing.
    const bool rewrite = update && std::string(update) == "1";
    const std::vector<std::string> scenes = ShippedScenes();
    // Without this an empty folder would pass, since the loop would check nothing.
    ASSERT_FALSE(scenes.empty());
    for (const std::string& name : scenes) {
        SCOPED_TRACE(name);
        engine::ResourceLoader shipped{TOWN_CONTENT_DIR};
        engine::ResourceScope resources{shipped};
        engine::MemoryPreferenceStore preferences;
        engine::PreferenceScope preferenceScope{preferences};
        // Loader, preferences and runtime are new for each scene, so objects of one cannot end up
        // in the text of the next.
        engine::Runtime runtime;
        engine::SceneLoader loader;
        std::string text;
        {
            engine::LogCapture quiet;
            engine::SceneWriter writer("scenes/" + name, loader);
            // A scene that fails to load ends the whole test here, in rewrite mode too, before its
            // file can be overwritten.
            ASSERT_TRUE(writer.Load());
            text = writer.Text();
            EXPECT_EQ(writer.ErrorCount(), 0);
        }
        const fs::path file = fs::path(TOWN_CONTENT_DIR) / "scenes" / name;
        const std::string bytes = ReadFile(file);
        if (rewrite) {
            // Files already in the right form are not touched, and the comparison below is skipped
            // because bytes holds the old content.
            if (bytes != text) std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
            continue;
        }
        EXPECT_TRUE(bytes == text) << "scenes/" << name
                                   << " is not in the writer's form: run the app tests with TOWN_UPDATE_GOLDEN=1";
    }
}

}  // namespace
