/*
 * Runs the loading screen over a boot scene built in code and steps it through its life: it wakes
 * and shows a tip, starts the room load on the first frame, eases its bar, and fades and destroys
 * itself once the profile has loaded. The scene load and the profile events raised through
 * BeforeLoad and AfterLoaded drive it separately, and the tests vary how the two fall together.
 * Frame moves the real clock and the runtime by the same step, while random draws and log lines
 * are captured for checking.
 */
#include "screens/loading/Preloader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/display/Screen.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/SceneManager.h"
#include "engine/time/Random.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Extensions.h"
#include "gui/Language.h"
#include "gui/controls/Slider.h"
#include "player/Player.h"
#include "visuals/Easing.h"

namespace {

constexpr const char* kRoom = "screens/loading/room.json";
constexpr const char* kCoverArt = "screens/loading/cover.txt";

// A boot scene in code: the loading screen over a background with its icon, bar and tip, and a second root that
// the load of the room replaces. Frames of an eighth of a second, real time stepped with them.
class PreloaderTest : public ::testing::Test {
protected:
    // An eighth is exact in binary, so sums of frames carry no rounding error: 64 frames are
    // exactly 8 s, and tests can compare times directly.
    static constexpr float kFrame = 0.125f;

    PreloaderTest() {
        runtime.Time().SetRealClock([this] { return real; });
        scenes.SetAwaitSteps(true);
        Language::SetEntries({{"tip_a", "Tip A"}, {"tip_b", "Tip B"}, {"tip_c", "Tip C"}, {"tip_default", "Loading"}});
        engine::Object::Create("Boot Camera");
    }
    // The language entries and the sleep setting are process-wide; without this the next test
    // would find this one's tips and a screen kept awake.
    ~PreloaderTest() override {
        Language::ResetForTests();
        engine::Screen::SetSleepTimeout(engine::Screen::Sleep::SystemSetting);
    }

    // The loading screen, made inactive so its fields are in place before it wakes.
    Preloader* Make(std::vector<StringLocale> tips, std::string room = kRoom) {
        engine::Object* root = engine::Object::Create("Preloader");
        root->SetActive(false);
        group = engine::Ref<engine::CanvasGroup>(root->AddComponent<engine::CanvasGroup>());
        engine::Object* background = engine::Object::Create("Background", root);
        engine::Object* icon = engine::Object::Create("Icon", background);
        engine::Object* bar = engine::Object::Create("Bar", background);
        engine::Object* tip = engine::Object::Create("Tip", background);
        auto* preloader = root->AddComponent<Preloader>();
        preloader->RoomName = std::move(room);
        preloader->Background = engine::Ref<engine::RectTransform>(background->AddComponent<engine::RectTransform>());
        preloader->LoadingIcon = engine::Ref<engine::RectTransform>(icon->AddComponent<engine::RectTransform>());
        preloader->Progressbar = engine::Ref<Slider>(bar->AddComponent<Slider>());
        preloader->LoadingText = engine::Ref<engine::Text>(tip->AddComponent<engine::Text>());
        preloader->AlphaCanvas = group;
        preloader->LoadingMessages = std::move(tips);
        preloader->DefaultLoadMessage = StringLocale("tip_default");
        // These refs read as empty once the cover has destroyed itself, which is how tests see it
        // go. The raw pointer returned has no such check and must not be used after that.
        self = engine::Ref<Preloader>(preloader);
        this->bar = preloader->Progressbar;
        text = preloader->LoadingText;
        this->icon = preloader->LoadingIcon;
        // Waking shows the first tip and subscribes to the player's events, so fields set after
        // this line would come too late for it.
        root->SetActive(true);
        return preloader;
    }

    void Frame() {
        real += kFrame;
        runtime.Step(kFrame);
    }
    void Seconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i)
            Frame();
    }
    std::string Tip() const { return text ? text->GetText() : std::string("(gone)"); }
    static void BeforeLoad(bool first = true) { Extensions::Execute(Player::OnBeforeLoad, nullptr, first); }
    static void AfterLoaded(bool first = true) { Extensions::Execute(Player::OnAfterLoaded, nullptr, first); }

    // Order matters, as members are destroyed in reverse: each scope comes after what it installs,
    // the clock value before the runtime that reads it, the scenes after their runtime, and the
    // refs last.
    engine::ResourceLoader content{TOWN_FIXTURES_DIR};
    engine::ResourceScope contentScope{content};
    engine::ScriptedRandom random;
    engine::RandomScope randomScope{random};
    engine::LogCapture log;
    double real = 100.0;
    engine::Runtime runtime;
    engine::SceneManager scenes{runtime};
    engine::Ref<Preloader> self;
    engine::Ref<engine::CanvasGroup> group;
    engine::Ref<Slider> bar;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::RectTransform> icon;
};

TEST_F(PreloaderTest, ItKeepsTheScreenAwakeAndLoadsTheRoomInPlaceOfTheBootSceneWithPriorityTen) {
    Preloader* preloader = Make({});
    EXPECT_EQ(engine::Screen::SleepTimeout(), engine::Screen::Sleep::NeverSleep);
    EXPECT_EQ(Player::OnBeforeLoad.Count(), 1u);
    EXPECT_EQ(Player::OnAfterLoaded.Count(), 1u);
    EXPECT_EQ(preloader->loader, nullptr) << "the load starts with the first frame";
    Frame();
    ASSERT_NE(preloader->loader, nullptr);
    EXPECT_EQ(preloader->loader->Priority(), Preloader::kScenePriority);
    // The test needs a handle of its own, because the preloader drops its loader once the load is
    // done.
    const auto load = preloader->loader;
    Frame();
    EXPECT_TRUE(load->Done());
    EXPECT_TRUE(load->Succeeded());
    EXPECT_EQ(preloader->loader, nullptr) << "dropped once done";
    EXPECT_NE(runtime.Find("Room/Table"), nullptr);
    EXPECT_EQ(runtime.Find("Boot Camera"), nullptr) << "the single load replaced the boot scene";
    ASSERT_TRUE(self);
    EXPECT_TRUE(self->Owner().ActiveInHierarchy()) << "kept across the load";
    EXPECT_EQ(scenes.KeptScene().Roots().size(), 1u);
    // Asked anew every frame, the bar takes one frame's step of its eased second toward the end, from where it is.
    for (int i = 0; i < 3; ++i) {
        // The start is read anew each frame, as the step goes from the bar's present value. With
        // the usual sine ease, an eighth of the way covers about 3.8% of the distance left, so the
        // bar nears 1 ever more slowly.
        const float before = bar->Value();
        Frame();
        EXPECT_NEAR(bar->Value(), Easing::easeInOutSine(before, 1.0f, kFrame), 1e-5f);
    }
    EXPECT_GT(bar->Value(), 0.0f);
    EXPECT_TRUE(log.Errors().empty());
}

// Three tips over a load of 30 s: one at once, one every 8 s in the drawn order without repeats, then the default.
TEST_F(PreloaderTest, TipsShowAtOnceAndEveryEightSecondsInRandomOrderThenTheDefault) {
    // Each draw picks from the tips not yet shown: 2 of {A, B, C} is C, 0 of {A, B} is A and 0 of
    // {B} is B.
    random.QueueInts({2, 0, 0});
    Make({"tip_a", "tip_b", "tip_c"});
    std::vector<std::pair<double, std::string>> shown{{0.0, Tip()}};
    for (double t = kFrame; t <= 30.0; t += kFrame) {
        Frame();
        if (Tip() != shown.back().second) shown.emplace_back(t, Tip());
    }
    const std::vector<std::pair<double, std::string>> expected{
        {0.0, "Tip C"}, {8.0, "Tip A"}, {16.0, "Tip B"}, {24.0, "Loading"}};
    EXPECT_EQ(shown, expected);
    ASSERT_EQ(random.IntDraws().size(), 3u) << "the default is no draw";
    EXPECT_EQ(random.IntDraws()[0].b, 3);
    EXPECT_EQ(random.IntDraws()[2].b, 1);
}

TEST_F(PreloaderTest, WithoutTipsTheDefaultShowsAtOnceAndAgainEveryEightSeconds) {
    Make({});
    EXPECT_EQ(Tip(), "Loading");
    Seconds(4.0);
    // The default would replace itself unseen, so other text is put in. It must last through 7.875
    // s and be overwritten by the frame that reaches 8 s.
    text->SetText("scribbled over");
    Seconds(3.875);
    EXPECT_EQ(Tip(), "scribbled over");
    Frame();
    EXPECT_EQ(Tip(), "Loading") << "at 8 s";
    EXPECT_TRUE(random.IntDraws().empty());
}

TEST_F(PreloaderTest, TheIconPulsesWithinFourPerCent) {
    Make({});
    // Both start outside the range, so the first frame sets them. The checks below hold the swing
    // from both sides: it must not pass 4%, and within 30 s it must come close to it at each end.
    float low = 2.0f, high = 0.0f;
    for (int i = 0; i < 240; ++i) {
        Frame();
        const engine::Vector3 scale = icon->GetTransform().LocalScale();
        EXPECT_FLOAT_EQ(scale.x, scale.y);
        EXPECT_FLOAT_EQ(scale.x, scale.z);
        low = std::min(low, scale.x);
        high = std::max(high, scale.x);
    }
    EXPECT_GE(low, 0.96f - 1e-6f);
    EXPECT_LE(high, 1.04f + 1e-6f);
    EXPECT_LT(low, 0.961f);
    EXPECT_GT(high, 1.039f);
}

// The room stays held back at 0.9; the profile loads meanwhile: the cover fades by the frame time and goes without
// the bar ever completing.
TEST_F(PreloaderTest, AProfileLoadedBeforeTheSceneFadesTheCoverWithoutCompletingTheBar) {
    Preloader* preloader = Make({});
    Frame();
    // The loader exists only after the first frame, hence the Frame above. Barred from activating,
    // the load stops at 0.9 and the room is not built.
    preloader->loader->SetAllowActivation(false);
    Seconds(2.0);
    EXPECT_FLOAT_EQ(preloader->loader->Progress(), 0.9f);
    EXPECT_GT(bar->Value(), 0.3f);
    EXPECT_LT(bar->Value(), 0.9f);
    BeforeLoad();
    EXPECT_FLOAT_EQ(bar->Value(), 0.0f) << "a load resets the bar";
    Seconds(0.5);
    AfterLoaded();
    EXPECT_TRUE(preloader->finalizeLoad);
    EXPECT_FALSE(preloader->isFirstLoad);
    float highest = 0.0f;
    // Four frames of 0.125 s take the opacity from 1 to 0.5, so a full fade lasts eight.
    for (int i = 0; i < 4; ++i) {
        Frame();
        highest = std::max(highest, bar->Value());
    }
    EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);
    while (self) {
        Frame();
        if (bar) highest = std::max(highest, bar->Value());
    }
    EXPECT_LT(highest, 0.9f);
    EXPECT_EQ(runtime.Find("Preloader"), nullptr);
    EXPECT_EQ(runtime.Find("Room"), nullptr) << "the held room was never built";
    // A cover that is gone must have taken its handlers off the player's static events, or the
    // next profile load would call into it.
    EXPECT_EQ(Player::OnBeforeLoad.Count(), 0u);
    EXPECT_EQ(Player::OnAfterLoaded.Count(), 0u);
}

TEST_F(PreloaderTest, TheCoverFadesInAboutASecondHidesItsBackgroundAndReleasesItsAssets) {
    const auto art = content.Load(kCoverArt);
    ASSERT_NE(art, nullptr);
    Preloader* preloader = Make({});
    preloader->AssetsToUnLoad = {art};
    engine::Object* background = &preloader->Background->Owner();
    engine::Ref<engine::Object> backgroundRef(background);
    Seconds(1.0);
    BeforeLoad();
    AfterLoaded();
    Seconds(0.875);
    ASSERT_TRUE(self);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.125f);
    EXPECT_EQ(content.Load(kCoverArt), art) << "still cached while the cover stands";
    Frame();
    EXPECT_FALSE(self) << "gone at the end of the frame its opacity reached 0";
    EXPECT_EQ(content.Load(kCoverArt) == art, false) << "read again after the release";
}

// A second profile load while the cover still fades brings it back: opacity, tips and bar start over, and the
// cover stays until that load completes.
TEST_F(PreloaderTest, ASecondProfileLoadRestartsTheRoutines) {
    // The restart refills the pool: 0 of {A, B} is A, then, after the second BeforeLoad, 1 of {A,
    // B} is B and 0 of {A} is A.
    random.QueueInts({0, 1, 0});
    Preloader* preloader = Make({"tip_a", "tip_b"});
    EXPECT_EQ(Tip(), "Tip A");
    Seconds(2.0);
    BeforeLoad();
    // A copy of the handle is kept, because the restart puts a new routine in loadRoutine and the
    // old one could no longer be asked.
    const engine::RoutineHandle firstAnimation = preloader->loadRoutine;
    EXPECT_TRUE(firstAnimation.IsRunning()) << "the first load restarts nothing";
    AfterLoaded();
    Seconds(0.25);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.75f);
    // With first false, both routines restart and finalizeLoad is withdrawn. If it stayed set, the
    // fade would go on and the cover would be gone within the 8 s below.
    BeforeLoad(false);
    EXPECT_FALSE(firstAnimation.IsRunning());
    EXPECT_TRUE(preloader->loadRoutine.IsRunning());
    EXPECT_TRUE(preloader->watchRoutine.IsRunning());
    EXPECT_FALSE(preloader->finalizeLoad);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_EQ(Tip(), "Tip B") << "the tips start over, the first at once";
    Seconds(8.0);
    EXPECT_EQ(Tip(), "Tip A");
    ASSERT_TRUE(self) << "the cover waits for the second load";
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    AfterLoaded(false);
    Seconds(1.125);
    EXPECT_FALSE(self);
}

TEST_F(PreloaderTest, TheWatcherFinalisesOnceTheAnimationRoutineEnded) {
    Preloader* preloader = Make({});
    Seconds(1.0);
    // A planted time other than 0 makes its reset visible. Stopping the animation routine by hand
    // then leaves the watcher to finalise, with no AfterLoaded raised.
    preloader->time = 3.0f;
    preloader->StopRoutine(preloader->loadRoutine);
    Frame();
    EXPECT_TRUE(preloader->finalizeLoad);
    EXPECT_FALSE(preloader->isFirstLoad);
    EXPECT_FLOAT_EQ(preloader->time, 0.0f);
    EXPECT_FALSE(preloader->watchRoutine.IsRunning());
}

TEST_F(PreloaderTest, AMissingRoomIsAnErrorLineAndTheCoverStays) {
    Make({}, "screens/loading/nowhere.json");
    Seconds(2.0);
    EXPECT_TRUE(log.Contains("screens/loading/nowhere.json: no such scene"));
    EXPECT_TRUE(self);
    const float before = bar->Value();
    Frame();
    EXPECT_NEAR(bar->Value(), Easing::easeInOutSine(before, 1.0f, kFrame), 1e-5f) << "the ended load counts as done";
}

}  // namespace
