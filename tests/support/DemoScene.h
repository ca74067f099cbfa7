#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/display/Screen.h"
#include "engine/image/Image.h"
#include "engine/input/Input.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/platform/FrameStages.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "engine/time/Random.h"
#include "tests/support/GoldenPicture.h"

namespace testsupport {

// A demo scene of the shipped content, stepped at 60 frames a second and drawn by the software renderer at half
// the phone's size. With a seed, the shared random source is seeded before the scene loads, so what it scatters
// stands the same in every run.
class DemoScene : public ::testing::Test {
protected:
    static constexpr int kWidth = 360, kHeight = 640;

    explicit DemoScene(std::optional<uint32_t> seed = std::nullopt) {
        if (seed) {
            random_.emplace(*seed);
            randomScope_.emplace(*random_);
        }
        engine::Screen::SetSize(kWidth, kHeight);
        engine::Input::Reset();
        engine::FrameStages::Install(runtime, &drawer, &list);
    }
    ~DemoScene() override {
        engine::Input::Reset();
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    }

    // Loads content/scenes/<name>.json, then runs `frames` frames: the interface draws once its canvas has been
    // laid out over the first ones.
    void Load(const std::string& name, int frames = 0) {
        EXPECT_FALSE(loader.LoadScene("scenes/" + name + ".json").empty()) << name;
        Frames(frames);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            runtime.Step(1.0f / 60.0f);
    }
    engine::Image Shoot() const { return ShootOffscreen(list, kWidth, kHeight); }
    void ExpectNoErrors() const { EXPECT_TRUE(log.Errors().empty()) << log.Errors().front(); }

private:
    std::optional<engine::SeededRandom> random_;
    std::optional<engine::RandomScope> randomScope_;

protected:
    engine::ResourceLoader content{TOWN_CONTENT_DIR};
    engine::ResourceScope scope{content};
    engine::Runtime runtime;
    engine::SceneDrawer drawer;
    engine::DrawList list;
    engine::SceneLoader loader;
    engine::LogCapture log;
};

}  // namespace testsupport
