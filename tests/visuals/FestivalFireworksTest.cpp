/*
 * Drives a FestivalFireworks show frame by frame and checks when it opens, how its copies come and
 * go, and when it closes. The fixture writes an empty scene to a temporary folder and loads it
 * before a test steps the clock, so run times count from the load. MakeShow builds the hidden
 * show, Run advances the runtime, and ShownCopies samples the result between runs. The static
 * Instance outlives a test, so the fixture clears it at both ends.
 */
#include "visuals/FestivalFireworks.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/SceneManager.h"
#include "engine/time/Random.h"
#include "tests/support/Windows.h"

namespace {

// A show under the window manager, hidden, with two firework templates, in a scene loaded at time 0.
class FestivalFireworksTest : public ::testing::Test {
protected:
    static std::filesystem::path MakeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "town-fireworks-XXXXXX").string();
        // mkdtemp replaces the X characters inside the buffer it is given, so pattern must be
        // writable and holds the real folder name afterwards. A failure is recorded without
        // leaving the function.
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        std::filesystem::create_directories(std::filesystem::path(pattern) / "scenes");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the constructor loads "stage".
        std::ofstream(std::filesystem::path(pattern) / "scenes" / "stage.json") << R"({"objects": []})";
        return pattern;
    }
    FestivalFireworksTest() {
        FestivalFireworks::Instance = nullptr;
        scenes.Load("stage");
    }
    ~FestivalFireworksTest() override {
        FestivalFireworks::Instance = nullptr;
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    FestivalFireworks* MakeShow(int32_t count) {
        engine::Object* object = engine::Object::Create("Fireworks", &testsupport::WindowManager().Owner());
        object->SetActive(false);
        for (const char* name : {"Red", "Gold"}) {
            engine::Object* firework = engine::Object::Create(name, object);
            firework->SetActive(false);
            templates.emplace_back(firework);
        }
        auto* show = object->AddComponent<FestivalFireworks>();
        show->fireworkPrefab = templates;
        show->fireworkCount = count;
        return show;
    }
    void Run(float seconds, float delta = 0.05f) {
        // The 1e-4 slack keeps rounding in t from adding a step: 0.2 s at 0.05 takes four steps
        // even if the sum ends just below 0.2.
        for (float t = 0.0f; t < seconds - 1e-4f; t += delta)
            runtime.Step(delta);
    }
    // Reads each copy's own flag, so the count does not depend on whether the show itself is
    // active. An empty reference counts as hidden.
    size_t ShownCopies(const FestivalFireworks& show) const {
        size_t shown = 0;
        for (const engine::Ref<engine::Object>& copy : show.fireworks)
            shown += copy && copy->ActiveSelf() ? 1 : 0;
        return shown;
    }

    // Members are built in this order: the loader takes the folder and the scene manager takes the
    // runtime, so those two must come first.
    std::filesystem::path folder_ = MakeFolder();
    engine::Runtime runtime;
    engine::ResourceLoader loader_{folder_};
    engine::ResourceScope scope_{loader_};
    engine::SceneManager scenes{runtime};
    std::vector<engine::Ref<engine::Object>> templates;
};

TEST_F(FestivalFireworksTest, PlayWithoutAShowWritesTheErrorAndDoesNothingElse) {
    engine::LogCapture log;
    FestivalFireworks::Play();
    testsupport::WindowManager();
    FestivalFireworks::Play();
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Fireworks is null", "Fireworks is null"}));
}

TEST_F(FestivalFireworksTest, TheShowOpensOnlyFiveSecondsAfterTheSceneLoaded) {
    FestivalFireworks* show = MakeShow(6);
    Run(4.9f, 0.1f);
    FestivalFireworks::Play();
    EXPECT_FALSE(show->Owner().ActiveSelf()) << "4.9 s after the load";
    EXPECT_EQ(FestivalFireworks::Instance.Get(), show) << "found hidden under the window manager";
    Run(0.1f, 0.1f);
    FestivalFireworks::Play();
    EXPECT_TRUE(show->Owner().ActiveSelf());
}

TEST_F(FestivalFireworksTest, CopiesAppearEveryFifthOfASecondStayFiveSecondsAndAreReusedInTheSameOrder) {
    engine::Random::Seed(7);
    FestivalFireworks* show = MakeShow(6);
    Run(5.0f, 0.1f);
    show->Open();
    std::vector<size_t> shown;
    for (int step = 0; step < 6; ++step) {
        // Sampled before the 0.2 s run, so the first copy must already be up when Open returns.
        // The loop ends 1.2 s after opening.
        shown.push_back(ShownCopies(*show));
        Run(0.2f);
    }
    EXPECT_EQ(shown, (std::vector<size_t>{1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(show->fireworks.size(), 6u);
    std::vector<engine::Object*> first;
    for (const engine::Ref<engine::Object>& copy : show->fireworks) {
        first.push_back(copy.Get());
        EXPECT_EQ(copy->Parent(), &show->Owner());
        const engine::Vector3 at = copy->GetTransform().LocalPosition();
        EXPECT_GE(at.x, -450.0f);
        EXPECT_LT(at.x, 450.0f);
        EXPECT_GE(at.y, -250.0f);
        EXPECT_LT(at.y, 250.0f);
        EXPECT_EQ(at.x, std::floor(at.x)) << "whole units";
    }
    // This reaches about 6.1 s after opening. The first copy, up since 0 s, is still shown, so the
    // stay is not counted from each copy's own appearance.
    Run(4.9f);
    EXPECT_EQ(ShownCopies(*show), 6u) << "they stay 5 s";
    Run(0.6f, 0.02f);
    EXPECT_EQ(ShownCopies(*show), 0u) << "hidden one per frame";
    EXPECT_FALSE(show->Owner().ActiveSelf());

    const engine::Vector3 before = show->fireworks[0]->GetTransform().LocalPosition();
    show->Open();
    Run(1.2f);
    ASSERT_EQ(show->fireworks.size(), 6u) << "no new copies";
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(show->fireworks[i].Get(), first[i]);
    EXPECT_NE(show->fireworks[0]->GetTransform().LocalPosition(), before) << "a new place";
}

TEST_F(FestivalFireworksTest, WithoutCopiesTheShowWaitsFiveSecondsAndCloses) {
    FestivalFireworks* show = MakeShow(0);
    Run(5.0f, 0.1f);
    FestivalFireworks::Play();
    ASSERT_TRUE(show->Owner().ActiveSelf());
    // The checks at 4.9 s and 5.1 s bracket the close, so the test does not hinge on the exact
    // frame.
    Run(4.9f, 0.1f);
    EXPECT_TRUE(show->Owner().ActiveSelf());
    Run(0.2f, 0.1f);
    EXPECT_FALSE(show->Owner().ActiveSelf());
    EXPECT_TRUE(show->fireworks.empty());
}

}  // namespace
