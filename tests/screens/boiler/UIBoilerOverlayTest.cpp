/*
 * Plays the boiler mini-game directly on its overlay: a test sets how many farms produce, opens
 * the overlay, sends hits with Tap and lets frames pass before it reads the result. Opening places
 * the first bubble, which already counts as one hit, and a tap on the bubble's farm adds the next.
 * What the hits have earned is currentClicks / targetClicks; the drawn bar climbs towards that
 * share over half a second, so tests wait longer than that before they read a settled bar or
 * multiplier. The overlay also drives shared state, such as the static flag, the farm view mode
 * and the music pitch, and closing it puts these back.
 */
#include "screens/boiler/UIBoilerOverlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "BoilerOverlayFixture.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/time/FrameTime.h"
#include "engine/time/Random.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Clocks.h"
#include "foundation/ExtensionsCallbacks.h"
#include "gui/controls/AnchorSlider.h"
#include "gui/controls/GUIList.h"
#include "gui/windows/ItemPrefab.h"
#include "player/Item.h"
#include "screens/boiler/BubbleDropForBoiler.h"
#include "visuals/AttractedParticles.h"
#include "visuals/SoundManager.h"
#include "world/ClickerSavedata.h"
#include "world/views/EntityFarmView.h"
#include "world/walkers/CarsAnimator.h"
#include "world/walkers/CarsController.h"

namespace {

class UIBoilerOverlayTest : public BoilerOverlayFixture {
protected:
    // The value the slider draws, which trails currentProgress() while a rise is playing.
    static float Bar() { return Overlay().progress->Value(); }
    static std::string Timer() { return Overlay().TimerText->GetText(); }
    // Null when no farm produces, and again once the overlay has closed.
    static EntityFarm* Bubble() { return Overlay().tempFarm.Get(); }
    // Farms the draw list holds, each with how often.
    static std::vector<EntityFarm*> DrawList() {
        // Duplicates and order are kept, so a farm added back twice shows up as an extra entry.
        std::vector<EntityFarm*> farms;
        for (const auto& farm : Overlay().producedFarms)
            farms.push_back(farm.Get());
        return farms;
    }
    // Frames until the game clock's whole second moves on.
    void NextGameSecond() {
        // Returns in the very frame the second changes, which leaves the caller at the start of a
        // fresh second. The limit of 100 frames turns a stopped clock into a failed assertion
        // instead of an endless loop.
        const int64_t now = Clocks::time;
        for (int frame = 0; frame < 100 && Clocks::time == now; ++frame)
            Frames(1);
        ASSERT_GT(Clocks::time, now);
    }
    // Raises the event by hand, so no coin has to fly across the screen first.
    static void CoinLanded() { ExtensionsCallbacks::Execute(AttractedParticles::OnParticleHit, Item::CoinID()); }
};

TEST_F(UIBoilerOverlayTest, WithOneProducingFarmTheBubbleStaysOnItAndTheListHoldsItOnce) {
    const std::vector<EntityFarm*> seeded = Producing(1);
    ASSERT_TRUE(Overlay().Open());
    EXPECT_NEAR(Overlay().targetClicks, 12.0003f, 1e-4f);
    // 1 / 12.0003 is 0.08333, but the bar holds 0.083 right after opening. The two are too far
    // apart for EXPECT_FLOAT_EQ, so the bar and the earned progress are checked against separate
    // numbers.
    EXPECT_FLOAT_EQ(Bar(), 0.083f);
    EXPECT_EQ(Overlay().currentClicks, 1.0f) << "the first bubble is one hit";
    EXPECT_NEAR(Overlay().currentProgress(), 1.0f / 12.0003f, 1e-5f);
    for (int hit = 0; hit < 5; ++hit) {
        ASSERT_EQ(Bubble(), seeded[0]);
        Tap(seeded[0]);
        // With a single farm there is no other to move to, so the draw must not take the current
        // farm out of the list, or the next draw would find it empty.
        EXPECT_EQ(DrawList(), seeded) << "never removed, so never added back";
        Frames(2);
    }
    EXPECT_EQ(Bubble(), seeded[0]);
    // One hit from opening plus five taps.
    EXPECT_EQ(Overlay().currentClicks, 6.0f);
    Overlay().CloseNow();
}

// The list must hold all three farms after every move: the farm that loses the bubble comes back,
// and the one that gains it is not drawn twice in a row.
TEST_F(UIBoilerOverlayTest, WithThreeProducingFarmsTheBubbleMovesOnAndTheNineteenthHitFillsTheBar) {
    const std::vector<EntityFarm*> seeded = Producing(3);
    ASSERT_TRUE(Overlay().Open());
    EXPECT_NEAR(Overlay().targetClicks, 18.0003f, 1e-4f);
    // Counting starts at 2 because opening was hit 1.
    for (int hit = 2; hit <= 19; ++hit) {
        EntityFarm* before = Bubble();
        ASSERT_NE(before, nullptr);
        // A farm without the bubble is ignored.
        for (EntityFarm* other : seeded)
            if (other != before) Tap(other);
        EXPECT_EQ(Bubble(), before);
        // Taps on the two other farms have changed neither the bubble nor the count, which still
        // stands at the previous hit.
        EXPECT_EQ(Overlay().currentClicks, static_cast<float>(hit - 1));
        Tap(before);
        EXPECT_NE(Bubble(), before) << "hit " << hit;
        const std::vector<EntityFarm*> drawn = DrawList();
        EXPECT_EQ(std::set<EntityFarm*>(drawn.begin(), drawn.end()).size(), 3u) << "each farm once";
        // Three distinct farms in a list of exactly three entries rules out both a lost farm and a
        // duplicate.
        EXPECT_EQ(drawn.size(), 3u);
        if (hit == 18) {
            EXPECT_LT(Overlay().currentProgress(), 1.0f) << "18 / 18.0003 is just under a full bar";
        }
    }
    // The nineteenth hit would give 19 / 18.0003, about 1.056, so this also shows that the
    // progress is capped at 1.
    EXPECT_FLOAT_EQ(Overlay().currentProgress(), 1.0f);
    Overlay().CloseNow();
}

TEST_F(UIBoilerOverlayTest, TheBarFollowsEachHitWithinHalfASecond) {
    const std::vector<EntityFarm*> seeded = Producing(1);
    ASSERT_TRUE(Overlay().Open());
    // Lets the rise that belongs to the opening hit finish, so the first sample starts from a
    // resting bar.
    Seconds(0.6f);
    for (int hit = 0; hit < 3; ++hit) {
        Tap(seeded[0]);
        // One hit is worth about 0.083 of the bar. A steady half-second rise has covered some
        // 0.033 of it after 0.2 s, which is well clear of both limits below.
        const float earned = Overlay().currentClicks / Overlay().targetClicks;
        const float from = Bar();
        Seconds(0.2f);
        EXPECT_GT(Bar(), from);
        EXPECT_LT(Bar(), earned - 0.01f) << "the rise plays out over half a second";
        Seconds(0.4f);
        // The bar stops within a frame's step past what the hits earned.
        EXPECT_NEAR(Bar(), earned, 0.012f);
    }
    Overlay().CloseNow();
}

TEST_F(UIBoilerOverlayTest, TheMarksSitAlongTheBarWithTheirMultipliersAndGems) {
    Producing(1);
    ASSERT_TRUE(Overlay().Open());
    GUIList& marks = *Overlay().rewardNodes;
    ASSERT_EQ(marks.CountActive(), 3u);
    const float width = marks.Owner().GetComponent<engine::RectTransform>()->GetRect().width;
    // With a width of 0 every expected x would be 0, and marks piled up at the left end would
    // pass.
    ASSERT_GT(width, 0.0f);
    // A coin mark shows a multiplier with an x, a gem mark the plain number of gems.
    const struct {
        float at;
        int32_t item;
        const char* text;
    } expected[] = {{0.3f, Item::CoinID(), "x2"}, {0.6f, Item::GemID(), "5"}, {0.9f, Item::CoinID(), "x3"}};
    for (size_t i = 0; i < 3; ++i) {
        auto* cell = dynamic_cast<ItemPrefab*>(marks[i]);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->EntryID(), expected[i].item);
        EXPECT_EQ(cell->CountText->GetText(), expected[i].text);
        const auto at = cell->Owner().GetComponent<engine::RectTransform>()->AnchoredPosition();
        EXPECT_FLOAT_EQ(at.x, width * expected[i].at);
        EXPECT_FLOAT_EQ(at.y, 15.0f);
    }
    Overlay().CloseNow();
}

TEST_F(UIBoilerOverlayTest, TheTimerCountsWholeSecondsDownAndTheGameEndsWhenItReachesZero) {
    Producing(1);
    ASSERT_TRUE(Overlay().Open());
    const int duration = UIBoiler::BoilerDuration();
    EXPECT_EQ(Timer(), std::to_string(duration));
    std::vector<std::string> shown{Timer()};
    // Frames of 0.25 s: the time left reaches 0 exactly in frame 4 × duration.
    const int last = 4 * duration;
    for (int frame = 1; frame < last; ++frame) {
        world.Frame(0.25f);
        ASSERT_TRUE(Overlay().IsOpened()) << frame;
        if (shown.back() != Timer()) shown.push_back(Timer());
    }
    // The time left is rounded up: 0.25 s still shows 1. A 20 s game therefore shows 20 down to 1,
    // which is 20 texts, and closes before a 0 is seen.
    ASSERT_EQ(shown.size(), static_cast<size_t>(duration));
    EXPECT_EQ(shown.back(), "1");
    world.Frame(0.25f);
    EXPECT_FALSE(Overlay().IsOpened()) << "the game ends in the frame in which t drops to 0";
    EXPECT_FALSE(UIBoilerOverlay::IsCouldronMode);
}

TEST_F(UIBoilerOverlayTest, TwoCoinMarksPassedInOneFrameLeaveTheLaterMultiplier) {
    Producing(1);
    // The marks have to be replaced before Open. The opening hit earns 0.083 and stays below them
    // all; one tap raises that to 2 / 12.0003, about 0.167, and passes all three together. Of the
    // two coin marks at 0.1 the later entry, 4, wins.
    Overlay().progressPoints = {{0.1f, Item::CoinID(), 2}, {0.1f, Item::CoinID(), 4}, {0.12f, Item::GemID(), 1}};
    ASSERT_TRUE(Overlay().Open());
    Frames(3);
    Tap(Bubble());
    // Longer than the half-second rise, so the bar has passed the marks.
    Seconds(0.6f);
    EXPECT_EQ(Overlay().currenrMult, 4);
    EXPECT_EQ(Overlay().badgeText->GetText(), "x4");
    EXPECT_TRUE(Overlay().badgeEffect->Owner().ActiveSelf());
    Overlay().CloseNow();
    EXPECT_FALSE(Overlay().badgeEffect->Owner().ActiveSelf());
    EXPECT_EQ(Overlay().prevMult, 4) << "the last announced multiplier stays for the next game";
}

TEST_F(UIBoilerOverlayTest, TheFlagsTheFarmViewAndTheCarsFollowTheOverlay) {
    Producing(1);
    std::vector<bool> started;
    // The handler checks the flag while the event runs, since a listener that reads the flag
    // instead of the argument must see the same value.
    const auto token = UIBoilerOverlay::OnBoilerStart.Subscribe([&](bool s) {
        started.push_back(s);
        EXPECT_EQ(UIBoilerOverlay::IsCouldronMode, s) << "the flag is set before the event";
    });
    CarsController* controller = nullptr;
    for (engine::Object* root : world.Runtime().Roots())
        if (!controller) controller = root->GetComponentInChildren<CarsController>(true);
    ASSERT_NE(controller, nullptr);
    CarsAnimator* car = controller->Animators.at(0).Get();
    // One car is made visible by hand. Without it the check that the cars hide would pass on a car
    // that was never shown.
    controller->activeCarsCount = 1;
    car->Show();
    ASSERT_TRUE(car->animator->Owner().ActiveSelf());

    ASSERT_TRUE(Overlay().Open());
    EXPECT_TRUE(UIBoilerOverlay::IsCouldronMode);
    EXPECT_EQ(EntityFarmView::CurrentMode(), EntityFarmView::Mode::Boiler);
    EXPECT_FALSE(car->animator->Owner().ActiveSelf()) << "the cars hide while the game runs";
    Overlay().CloseNow();
    EXPECT_FALSE(UIBoilerOverlay::IsCouldronMode);
    EXPECT_EQ(EntityFarmView::CurrentMode(), EntityFarmView::Mode::Normal);
    EXPECT_TRUE(car->animator->Owner().ActiveSelf());
    // The event is static and the handler holds references to this test's locals, so it must not
    // stay subscribed after the test returns.
    UIBoilerOverlay::OnBoilerStart.Unsubscribe(token);
    EXPECT_EQ(started, (std::vector<bool>{true, false}));
}

TEST_F(UIBoilerOverlayTest, ADueClickerTimerIsPushedBackByTheGamesLengthWhileTheGameRuns) {
    Producing(1);
    ClickerSavedata& timers = *Player::Current()->Clickers;
    // The timer is due at this very moment, so the running game has to move it.
    const double due = engine::FrameTime::Current().Time();
    // The player may already have timers, so the new one is found by its index.
    const size_t mine = timers.clicksList.size();
    timers.clicksList.emplace_back(ClickerSavedata::GroupHandle{}, due);
    ASSERT_TRUE(Overlay().Open());
    Seconds(12.0f);
    // Moved exactly once: with a 20 s game the new due time lies 8 s ahead after these 12 s, so
    // there is no cause to push it again.
    EXPECT_DOUBLE_EQ(timers.clicksList.at(mine).NextDecrease, due + UIBoiler::BoilerDuration());
    Overlay().CloseNow();
    // The clock now stands 36 s past the first due time and 16 s past the moved one, so only the
    // closed game explains why the value stays.
    Seconds(24.0f);
    EXPECT_DOUBLE_EQ(timers.clicksList.at(mine).NextDecrease, due + UIBoiler::BoilerDuration())
        << "after the game a due timer without its group stays due";
}

TEST_F(UIBoilerOverlayTest, TheOldBubblePlaysOffAndGoesBackTwoSecondsLaterAndClosingReturnsItAtOnce) {
    const std::vector<EntityFarm*> seeded = Producing(2);
    ASSERT_TRUE(Overlay().Open());
    BubbleDropForBoiler* first = Overlay().tempBox.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsActive());
    EXPECT_EQ(first->GetTransform().Position(), Bubble()->ViewObjectWorldPosition());
    Frames(3);
    Tap(Bubble());
    BubbleDropForBoiler* second = Overlay().tempBox.Get();
    ASSERT_NE(second, first);
    Frames(2);
    // The change to Off may still be blending, in which case it is the next state and not yet the
    // current one.
    EXPECT_TRUE(first->animator->CurrentState(0).shortNameHash == BubbleDropForBoiler::Off.Hash() ||
                first->animator->NextState(0).shortNameHash == BubbleDropForBoiler::Off.Hash());
    // Together with the two frames above this stays just short of the two seconds after which the
    // old box goes back; the 0.2 s below cross that limit.
    Seconds(1.9f);
    EXPECT_TRUE(Boxes().IsSpawned(first->Owner()));
    Seconds(0.2f);
    EXPECT_FALSE(Boxes().IsSpawned(first->Owner()));
    EXPECT_TRUE(Boxes().IsSpawned(second->Owner()));
    Overlay().CloseNow();
    // Closing does not wait for the two seconds: the current box goes back within the call.
    EXPECT_FALSE(Boxes().IsSpawned(second->Owner()));
    EXPECT_EQ(Overlay().tempFarm.Get(), nullptr);
}

TEST_F(UIBoilerOverlayTest, TheCharacterCrossFadesToMaxAtMostOncePerGameSecond) {
    Producing(1);
    ASSERT_TRUE(Overlay().Open());
    engine::Animator* anim = Overlay().anim.Get();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->CurrentState(0).shortNameHash, UIBoilerOverlay::minHash.Hash());
    CoinLanded();
    EXPECT_FALSE(anim->IsInTransition(0)) << "not in the second the game began";
    NextGameSecond();
    ExtensionsCallbacks::Execute(AttractedParticles::OnParticleHit, Item::GemID());
    EXPECT_FALSE(anim->IsInTransition(0)) << "gems do not count";
    CoinLanded();
    ASSERT_TRUE(anim->IsInTransition(0));
    EXPECT_EQ(anim->NextState(0).shortNameHash, UIBoilerOverlay::maxHash.Hash());
    // Just longer than the fade. NextGameSecond stopped at the start of a second, so the coin
    // below still lands in the one already used.
    Seconds(0.32f);
    EXPECT_EQ(anim->CurrentState(0).shortNameHash, UIBoilerOverlay::maxHash.Hash()) << "a 0.3 s cross-fade";
    // Back to the low state by hand, so that a second cross-fade would be visible if one started.
    anim->Play(UIBoilerOverlay::minHash.Hash());
    CoinLanded();
    EXPECT_FALSE(anim->IsInTransition(0)) << "once per game second";
    NextGameSecond();
    CoinLanded();
    EXPECT_TRUE(anim->IsInTransition(0));
    Overlay().CloseNow();
}

TEST_F(UIBoilerOverlayTest, TheMusicGoesUpByTheOffsetOverOneSecondAndBackAfterTheGame) {
    Producing(1);
    engine::AudioSystem& audio = engine::AudioSystem::Main();
    audio.PlayMusic("theme", 0.0f);
    ASSERT_TRUE(audio.Music());
    const engine::SoundHandle music = audio.Music();
    ASSERT_TRUE(Overlay().Open());
    EXPECT_FLOAT_EQ(audio.Pitch(music), 1.0f);
    // The rise is 0.2 over one second, so each quarter second adds 0.05.
    Frames(1, 0.25f);
    EXPECT_NEAR(audio.Pitch(music), 1.05f, 1e-4f);
    Frames(1, 0.25f);
    EXPECT_NEAR(audio.Pitch(music), 1.1f, 1e-4f);
    // This makes 1.25 s in all, which shows that the pitch stops at 1.2 and does not overshoot.
    Frames(3, 0.25f);
    EXPECT_FLOAT_EQ(audio.Pitch(music), 1.2f);
    Overlay().CloseNow();
    Frames(2, 0.25f);
    EXPECT_NEAR(audio.Pitch(music), 1.1f, 1e-4f) << "back over a second, after the overlay has gone";
    Frames(3, 0.25f);
    EXPECT_FLOAT_EQ(audio.Pitch(music), 1.0f);
}

TEST_F(UIBoilerOverlayTest, ClosedWithinTheFirstSecondTheMusicGlidesBackFromWhereItWas) {
    Producing(1);
    engine::AudioSystem& audio = engine::AudioSystem::Main();
    audio.PlayMusic("theme", 0.0f);
    const engine::SoundHandle music = audio.Music();
    ASSERT_TRUE(Overlay().Open());
    // Half of the rise has played, so the pitch is near 1.1 when the overlay closes.
    Frames(2, 0.25f);
    Overlay().CloseNow();
    // Six frames are 1.5 s, more than the glide back needs. If the rise went on beside it, some
    // frame would end higher than it began.
    for (int frame = 0; frame < 6; ++frame) {
        const float before = audio.Pitch(music);
        Frames(1, 0.25f);
        EXPECT_LE(audio.Pitch(music), before + 1e-6f) << "only one glide at a time";
    }
    EXPECT_FLOAT_EQ(audio.Pitch(music), 1.0f);
}

TEST_F(UIBoilerOverlayTest, WithNoProducingFarmNoBubbleNoHitAndTheGameEndsOneFrameLater) {
    Producing(0);
    // The overlay itself does not refuse to open without a producing farm; it opens and lets the
    // next frame end the game.
    ASSERT_TRUE(Overlay().Open());
    EXPECT_EQ(Overlay().tempFarm.Get(), nullptr);
    EXPECT_EQ(Overlay().tempBox.Get(), nullptr);
    EXPECT_TRUE(Boxes().Spawned().empty());
    EXPECT_EQ(Overlay().currentClicks, 0.0f);
    EXPECT_TRUE(Overlay().IsOpened());
    Frames(1);
    EXPECT_FALSE(Overlay().IsOpened());
    // With no hit no mark is passed, so the multiplier keeps its neutral value of 1.
    EXPECT_EQ(Overlay().currenrMult, 1);
}

TEST_F(UIBoilerOverlayTest, ModifyTargetIsANamedOperationForAuthoredBindings) {
    Producing(1);
    ASSERT_TRUE(Overlay().Open());
    const engine::ClassInfo* info = engine::ClassRegistry::Global().ClassOf<UIBoilerOverlay>();
    ASSERT_NE(info, nullptr);
    // The lookup goes by text, so renaming the operation breaks bindings without a compile error.
    const engine::ClassInfo::OperationRef operation = info->FindOperation("ModifyTarget");
    ASSERT_NE(operation.operation, nullptr);
    // The operation has to be registered on the overlay's own class and not found through a base
    // class.
    EXPECT_EQ(operation.owner, info);
    operation.operation->call(&Overlay(), engine::OperationArgument{});
    // The call works as a hit without a tap: one from opening, one from here.
    EXPECT_EQ(Overlay().currentClicks, 2.0f);
    Overlay().CloseNow();
}

}  // namespace
