#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>

#include "engine/app/App.h"
#include "engine/image/Image.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/sdl/SdlRunBackend.h"

using namespace engine;

namespace {

// A run of the shipped main scene drawn offscreen into a screenshot, as `./town play --headless --screenshot FILE
// --frames N` does.
App::Result RunOffscreen(const std::string& screenshot, long frames) {
    ResourceLoader shipped{TOWN_CONTENT_DIR};
    ResourceScope resources{shipped};
    SdlRunBackend::Settings settings;
    settings.screenshot = screenshot;
    settings.offscreenOnly = true;
    SdlRunBackend backend(settings);
    App::Options options;
    options.frames = frames;
    return App().Run(options, &backend);
}

}  // namespace

// The shipped main scene, drawn offscreen as `./town play --headless --screenshot FILE --frames N` does: the
// picture shows the backdrop, the ground mesh and the pictures of the farms for sale in the starting town.
TEST(SdlRunBackendTest, MainSceneDrawsOffscreenIntoTheScreenshot) {
    auto path = (std::filesystem::temp_directory_path() / ("town_main_" + std::to_string(getpid()) + ".png")).string();
    LogCapture log;
    App::Result result = RunOffscreen(path, 3);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.frames, 3);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
    auto shot = Image::Load(path);
    std::filesystem::remove(path);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->Width(), 720);
    ASSERT_EQ(shot->Height(), 1280);
    auto rgb = [&](int x, int y) {
        return std::array<int, 3>{shot->At(x, y)[0], shot->At(x, y)[1], shot->At(x, y)[2]};
    };
    auto top = rgb(10, 10);  // sky
    EXPECT_GT(top[2], top[0]);
    auto ground = rgb(540, 700);  // the ground's near right part, seen from the town's corner
    EXPECT_GT(ground[1], ground[0] + 40);
    auto orchard = rgb(411, 580);  // the orchard's yellow-green roof in the middle
    EXPECT_GT(orchard[0], orchard[2] + 100);
    EXPECT_GT(orchard[1], orchard[2] + 100);
    auto grove = rgb(129, 592);  // the grove's purple roof on the left
    EXPECT_GT(grove[2], grove[1] + 80);
}

TEST(SdlRunBackendTest, WithoutADisplayTheRunGoesOnHeadlessWithOneLine) {
    ResourceLoader shipped{TOWN_CONTENT_DIR};
    ResourceScope resources{shipped};
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    std::string saved = driver ? driver : "";
    unsetenv("SDL_VIDEODRIVER");
    const char* display = std::getenv("DISPLAY");
    std::string savedDisplay = display ? display : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    SdlRunBackend backend({});
    App::Options options;
    options.frames = 2;
    LogCapture log;
    App::Result result = App().Run(options, &backend);
    EXPECT_EQ(result.frames, 2);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "no display (neither DISPLAY nor WAYLAND_DISPLAY is set); running headless");
    if (!saved.empty()) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    if (!savedDisplay.empty()) setenv("DISPLAY", savedDisplay.c_str(), 1);
}

// A screenshot that cannot be written fails the run, after the frames and the quit, with one clear line.
TEST(SdlRunBackendTest, AScreenshotIntoAMissingFolderIsExitCodeOne) {
    const std::string path = "/nonexistent-town-folder/shot.png";
    LogCapture log;
    App::Result result = RunOffscreen(path, 2);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.frames, 2);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Image: cannot write " + path + ": No such file or directory"});
    EXPECT_FALSE(std::filesystem::exists(path));
}
