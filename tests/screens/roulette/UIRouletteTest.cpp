/*
 * Takes the prize wheel through its whole course: the angle arithmetic, the ring of lights, the
 * spin on the physics steps and the taking of the prize. A spin starts from the roll button, a
 * finished video or DoRollBuy; the motor drives the wheel, the wheel runs down, and the sector
 * under the pointer gives a prize that the settings keep together with its price. The price is
 * charged only when the prize is taken, so the tests compare gems, chips and the pending prize at
 * each stage. A test that needs a waiting prize sets it before Open, which picks it up.
 */
#include "screens/roulette/UIRoulette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/input/Input.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/FrameStages.h"
#include "engine/time/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "entities/farms/EntityFarmSettings.h"
#include "gui/GUIManager.h"
#include "gui/Language.h"
#include "gui/text/UILocale.h"
#include "player/PlayerData.h"
#include "player/RouletteSettings.h"
#include "screens/daily/UIDailyBonus.h"
#include "screens/hud/SoaringText.h"
#include "screens/roulette/UIRouletteSector.h"
#include "screens/shop/UIBoosterShop.h"
#include "services/AdsVelmora.h"
#include "tests/entities/FarmFixture.h"
#include "tests/support/VideoAds.h"

namespace {

// The main scene's roulette over its starting town, on the physics' fixed step of 0.02 s (one step a frame here).
// The wheel has the eight prizes of the settings: 2 × and 5 × the best income in coins, 1 % and 2 % of the
// candies, 1.5 and 3 gems, a level of town_speed and one of town_income. A plain spin costs 5 gems, a video spin
// one chip; a new player holds 3 chips.
class UIRouletteTest : public FarmFixture {
protected:
    static constexpr int32_t kChip = 4, kGem = 1, kPlank = 7;
    static constexpr int kSectors = 8;

    UIRouletteTest() : FarmFixture(Town::Main) {
        engine::FrameStages::Install(*runtime);
        engine::Input::Reset();
        testsupport::ResetVideoAds();
        // The daily building opens its window by itself two seconds in; that opening is let pass first.
        auto* daily = GUIManager::GetWindow<UIDailyBonus>();
        // At 0.02 s a frame, 200 frames are 4 s, twice the time the opening needs. The limit keeps
        // a window that does not open from holding up the test for ever.
        for (int frame = 0; frame < 200 && daily && !daily->IsOpened(); ++frame)
            Frames(1);
        if (daily) daily->CloseNow();
        Frames(2);
        // Sounds made while the town loaded are dropped here, so Played counts only what the test
        // itself causes.
        engine::AudioSystem::Main().ClearRecord();
    }
    ~UIRouletteTest() override {
        engine::Input::Reset();
        testsupport::ResetVideoAds();
    }

    static UIRoulette& Window() { return *UIRoulette::instance(); }
    static RouletteSettings& Settings() { return *RouletteSettings::Instance(); }
    static RouletteReward& Prize(size_t index) { return Settings().RouletteReward.at(index); }
    static engine::Rigidbody2D& Body() { return *Window().rouletteBody; }
    static engine::HingeJoint2D& Joint() { return *Window().rouletteJoint; }
    static std::string Caption() { return Window().rollLocale->LocaleTag(); }
    static bool RollShown() { return Window().rollButton->Owner().ActiveSelf(); }
    // Empties the gems and then refills them, so the result does not depend on what the profile
    // started with. A count of zero skips the refill.
    static void SetGems(double count) {
        OwnItems().RemoveItem(kGem, Owned(kGem), nullptr, DisplayType::Hidden);
        if (count > 0)
            OwnItems().AddItem(kGem, count, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
    }
    static void SpendAllChips() { OwnItems().RemoveItem(kChip, Owned(kChip), nullptr, DisplayType::Hidden); }
    static size_t Played(const std::string& item) {
        size_t count = 0;
        for (const auto& record : engine::AudioSystem::Main().Played())
            if (record.item == item) ++count;
        return count;
    }
    // Opens the window and lets the wheel settle under the pointer.
    void Open() {
        // The 55 frames are 1.1 s, a little more than the second in which the wheel settles.
        ASSERT_TRUE(Window().Open());
        Frames(55);
    }
    // Frames until the spin stops; how many it took, or -1 after a minute.
    int SpinToTheEnd() {
        // 3000 frames of 0.02 s make the minute. The state is read after a frame has run, so the
        // smallest count is 1 even for a wheel that already stood still.
        for (int frame = 1; frame <= 3000; ++frame) {
            Frames(1);
            if (Window().State() != UIRoulette::RouletteState::rolling) return frame;
        }
        return -1;
    }
    // Whether what the prize grants now reached the player, given the counts before.
    static void ExpectGranted(const RouletteReward& prize, double before, int32_t levelBefore) {
        // A time prize raises its upgrade by one level and adds no item, so levelBefore serves
        // this kind alone and before the others. The price is not allowed for: where price and
        // prize are both gems, the caller has to check the sum itself.
        if (prize.type() == RouletteRewardTypes::time) {
            EXPECT_EQ(EntityFarmSettings::GetUpgradeLevel(prize.upgrade), levelBefore + 1) << prize.upgrade;
        } else {
            EXPECT_DOUBLE_EQ(Owned(prize._rewardItem), before + Worth(prize)) << prize._rewardItem;
        }
    }
    // Whole items are granted rounded half to even, as 1.5 gems give 2.
    static double Worth(const RouletteReward& prize) {
        // In the default rounding mode nearbyint sends halves to the even neighbour, so 1.5 gives
        // 2 and 2.5 would give 2 as well. Only gems are rounded here; coins and candies are
        // compared with their exact count.
        return prize.type() == RouletteRewardTypes::ruby ? std::nearbyint(prize.CurrentCount) : prize.CurrentCount;
    }
    // HeldOf and LevelOf each give 0 for the kind of prize they do not concern, so a test can call
    // both before it takes a prize without knowing where the wheel stopped.
    static double HeldOf(const RouletteReward& prize) {
        return prize.type() == RouletteRewardTypes::time ? 0.0 : Owned(prize._rewardItem);
    }
    static int32_t LevelOf(const RouletteReward& prize) {
        return prize.type() == RouletteRewardTypes::time ? EntityFarmSettings::GetUpgradeLevel(prize.upgrade) : 0;
    }
    // Turned by nothing more than rounding.
    static bool Upright(const engine::Transform& t) {
        // In a unit quaternion, x, y and z near zero leave w near 1 or -1. Both mean no turn, so w
        // needs no check.
        const engine::Quaternion q = t.Rotation();
        return std::fabs(q.x) < 1e-5f && std::fabs(q.y) < 1e-5f && std::fabs(q.z) < 1e-5f;
    }
    static engine::Vector2 Flat(const engine::Transform& t) { return {t.Position().x, t.Position().y}; }
    // The result is 0 for something straight to the right of the wheel's centre, where the pointer
    // stands, and positive above that line.
    static float PointerAngleOf(const engine::Transform& t) {
        return UIRoulette::GetAngle180(Flat(Body().GetTransform()), Flat(t));
    }
};

TEST_F(UIRouletteTest, TheAnglesSeenFromACentreAreDegreesFromTheRight) {
    // The offset is added to the centre (2, 3), which lies away from the origin so that an angle
    // measured from the origin would be noticed. The two functions part only below the centre:
    // straight down is -90 for one and 270 for the other, and -45 becomes 315.
    struct Case {
        engine::Vector2 to;
        float angle180, angle;
    };
    for (const Case& c : {Case{{1, 0}, 0, 0}, Case{{0, 1}, 90, 90}, Case{{-1, 0}, 180, 180}, Case{{0, -1}, -90, 270},
                          Case{{1, -1}, -45, 315}}) {
        EXPECT_NEAR(UIRoulette::GetAngle180({2, 3}, {2 + c.to.x, 3 + c.to.y}), c.angle180, 1e-4f);
        EXPECT_NEAR(UIRoulette::GetAngle({2, 3}, {2 + c.to.x, 3 + c.to.y}), c.angle, 1e-4f);
    }
}

// Every wedge can be brought under the pointer and read back; indices outside the wheel wrap, however far.
TEST_F(UIRouletteTest, TurningTheWheelToASectorBringsItsWedgeUnderThePointerAndReadsItBack) {
    Open();
    ASSERT_EQ(Window().sectors.size(), static_cast<size_t>(kSectors));
    EXPECT_FLOAT_EQ(Window().sectorSize, 45.0f);
    const engine::Transform& pointer = Window().rouletteDetector->GetTransform();
    EXPECT_NEAR(PointerAngleOf(pointer), 0.0f, 1e-3f) << "the pointer stands at 0° from the centre";
    struct Case {
        int32_t asked, shown;
    };
    // The same wheel turns from case to case, so 3 after 7 is a jump across it. Wrapping adds or
    // takes whole eights: 9 - 8 = 1, -1 + 8 = 7 and -17 + 24 = 7, where the plain C++ remainder of
    // -17 by 8 would be -1.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 4}, Case{5, 5}, Case{6, 6},
                          Case{7, 7}, Case{3, 3}, Case{-1, 7}, Case{9, 1}, Case{-17, 7}}) {
        SCOPED_TRACE(c.asked);
        Window().SetRollAngle(c.asked);
        // 52 frames are 1.04 s, just past the settling second; read sooner, the wheel could still
        // be on its way.
        Frames(52);
        EXPECT_EQ(Window().GetCurrentSector(), c.shown);
        EXPECT_EQ(Window().currentSector(), c.shown);
        EXPECT_EQ(UIRouletteSector::CurrentlySelected.Get(), Window().sectors[static_cast<size_t>(c.shown)].Get());
        EXPECT_EQ(Window().GetCurrentItem(), &Prize(static_cast<size_t>(c.shown)));
        // The wedge's middle, where its icon stands, is under the pointer; the icons are upright.
        const UIRouletteSector& sector = *Window().sectors[static_cast<size_t>(c.shown)];
        EXPECT_NEAR(PointerAngleOf(sector.icon->GetTransform()), 0.0f, 0.5f);
        EXPECT_TRUE(Upright(sector.icon->GetTransform()));
        EXPECT_EQ(Window().rewardCount->GetText(), Prize(static_cast<size_t>(c.shown)).Text);
        EXPECT_EQ(Window().rewardIcon->GetSprite(), sector.icon->GetSprite());
        EXPECT_FALSE(Window().initRoutine) << "the settling is over after a second";
    }
}

// Twelve sectors 30° apart, at 0°, -30°, -60°, ... on a wheel turned by hand. The sector number changes as the
// pointer passes a sector object, not halfway between two of them.
TEST_F(UIRouletteTest, TwelveSectorsChangeWhereThePointerPassesASectorObject) {
    engine::Object& wheel = Body().Owner();
    std::vector<engine::Ref<UIRouletteSector>> twelve;
    // The sector objects are children with local positions, so they turn with the wheel. On the
    // unturned wheel, sector 3 stands at -90°, straight below the centre.
    for (int i = 0; i < 12; ++i) {
        engine::Object* object = engine::Object::Create("Sector " + std::to_string(i), &wheel);
        const double a = -30.0 * i * 3.14159265358979323846 / 180.0;
        object->GetTransform().SetLocalPosition(
            {static_cast<float>(100 * std::cos(a)), static_cast<float>(100 * std::sin(a)), 0.0f});
        twelve.emplace_back(object->AddComponent<UIRouletteSector>());
    }
    Window().sectors = twelve;
    // The sector size is worked out from the list, so the twelve must be in place first: 360 / 12
    // = 30.
    Window().InitRouletteMath();
    EXPECT_FLOAT_EQ(Window().sectorSize, 30.0f);
    struct Case {
        float rotation;
        int32_t sector;
    };
    // Sector k's wedge spans the 30° counter-clockwise from its object, so it is under the pointer while the
    // wheel stands between 30·(k - 1) and 30·k; halfway, at 15°, nothing changes.
    for (const Case& c :
         {Case{1, 1}, Case{14.9f, 1}, Case{15.1f, 1}, Case{29.5f, 1}, Case{30.5f, 2}, Case{44.5f, 2}, Case{45.5f, 2},
          Case{-1, 0}, Case{-29.5f, 0}, Case{-30.5f, 11}, Case{329.5f, 11}, Case{330.5f, 0}, Case{735, 1}}) {
        // At 30.5° the object of sector 2 has come from -60° to -29.5°, and its wedge reaches up
        // to 0.5°, so it covers the pointer at 0°. Whole turns drop out: 330.5° is the same as
        // -29.5° and gives 0, and 735° is two turns and 15° and gives 1.
        Body().SetRotation(c.rotation);
        EXPECT_EQ(Window().GetCurrentSector(), c.sector) << c.rotation;
    }
    // The remainder keeps the dividend's sign: at rest, sector 1 (at 330°) is 345° back, not 15° on.
    Body().SetRotation(0);
    // Bringing a wedge's middle to the pointer means turning back by its object's angle and half a
    // sector: 330 + 15 = 345 for sector 1, 0 + 15 = 15 for sector 0. Index -11 wraps to sector 1
    // and so gives the same angle.
    EXPECT_NEAR(Window().GetSectorAngle(1), -345.0f, 1e-3f);
    EXPECT_NEAR(Window().GetSectorAngle(-11), -345.0f, 1e-3f);
    EXPECT_NEAR(Window().GetSectorAngle(0), -15.0f, 1e-3f);
}

TEST_F(UIRouletteTest, TheRingHas24LightsUnderTheWheelWithAGapEvery45Degrees) {
    const auto& lights = Window().pointImages;
    ASSERT_EQ(lights.size(), static_cast<size_t>(UIRoulette::kLights));
    EXPECT_EQ(lights.front().Get(), Window().pointImage.Get()) << "the authored light is the first";
    size_t index = 0;
    // The circle is cut into 32 steps of 11.25° and the multiples of 4 stay empty. From 31 down to
    // 1 that drops 7 numbers and leaves 24; step 32, at the top, is the eighth gap. Sine for x and
    // cosine for y count clockwise from the top, so the first light, n = 31, stands just left of
    // it at about (-46, 231).
    for (int n = 31; n >= 1; --n) {
        if (n % 4 == 0) continue;
        SCOPED_TRACE(n);
        const engine::UIImage& light = *lights.at(index++);
        EXPECT_EQ(light.Owner().Parent(), &Body().Owner());
        EXPECT_EQ(light.GetTransform().LocalScale(), engine::Vector3::One());
        const engine::Vector2 at = light.Owner().GetComponent<engine::RectTransform>()->AnchoredPosition();
        EXPECT_NEAR(at.x, 236.0f * std::sin(n * 11.25f * 3.14159265f / 180.0f), 1e-2f);
        EXPECT_NEAR(at.y, 236.0f * std::cos(n * 11.25f * 3.14159265f / 180.0f), 1e-2f);
    }
}

// The ring chases every 0.25 s through the two pictures; with no chip the counter tells the time to the next.
TEST_F(UIRouletteTest, TheLightsChaseAndWithoutChipsTheCounterShowsTheTimeToTheNextChip) {
    Open();
    EXPECT_EQ(Window().priceItem->GetText(), "3");
    Window().Close();
    Frames(20);
    // The chips go while the window is closed, so the next opening has to read the empty count for
    // itself.
    SpendAllChips();
    Open();
    EXPECT_EQ(Window().currentCount, 0);
    EXPECT_EQ(Window().priceItem->GetText(), RouletteSettings::SecToAddChips());
    const auto sprites = [] {
        std::vector<const engine::Sprite*> shown;
        for (const auto& light : Window().pointImages)
            shown.push_back(light->GetSprite().get());
        return shown;
    };
    const auto& pictures = Window().pointSprites;
    ASSERT_EQ(pictures.size(), 2u);
    const std::vector<const engine::Sprite*> before = sprites();
    EXPECT_NE(before[0], before[1]) << "neighbours alternate";
    calendar.Advance(30 * engine::ticks::kPerSecond);
    Frames(13);  // a little over 0.25 s
    const std::vector<const engine::Sprite*> after = sprites();
    // With two pictures in turn, one step of the chase changes the picture of each light, while a
    // second step would bring the first picture back. That is why the wait is only just longer
    // than one step.
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_NE(after[i], before[i]) << "light " << i << " moved on";
    EXPECT_EQ(Window().priceItem->GetText(), RouletteSettings::SecToAddChips());
    // The wait for a chip is 7200 s and the calendar was moved on by 30, so 7170 s are left.
    EXPECT_EQ(RouletteSettings::SecToAddChips(), Clocks::SecToTime(7200 - 30));
}

TEST_F(UIRouletteTest, TheTickPitchGrowsWithTheWheelsSpeedBetween09And13) {
    struct Case {
        float speed, factor;
    };
    // The rows fit |speed| / 1000 + 0.4, held between 0.9 and 1.3. So 600 gives 1.0, -700 gives
    // 1.1 because the direction does not matter, and 2000 would give 2.4 but stays at 1.3.
    for (const Case& c :
         {Case{0, 0.9f}, Case{500, 0.9f}, Case{600, 1.0f}, Case{-700, 1.1f}, Case{900, 1.3f}, Case{2000, 1.3f}})
        EXPECT_NEAR(UIRoulette::TickPitch(c.speed), c.factor, 1e-5f) << c.speed;
}

// The spin as a player meets it: gems pay, the wheel runs a few seconds with a tick per sector, stops on a prize
// that waits with the gem price, and the roll button then takes it.
TEST_F(UIRouletteTest, ASpinWithGemsStopsOnAPrizeAndTakingItPaysTheGemsAndAddsThePrize) {
    // A fixed seed repeats the same random draws in each run. The source is declared before the
    // scope, so it is destroyed after it and outlives its use.
    engine::SeededRandom seeded(7);
    engine::RandomScope randomScope(seeded);
    SetGems(20);
    Open();
    EXPECT_EQ(Window().State(), UIRoulette::RouletteState::roll);
    EXPECT_EQ(Caption(), "roulete_roll");
    EXPECT_TRUE(Window().gemPrice->Owner().ActiveSelf());
    EXPECT_EQ(Window().gemPrice->CountText->GetText(), "5");
    EXPECT_FALSE(Window().ads->ActiveSelf());
    int rolled = 0;
    UIRoulette::OnRolled.Subscribe([&rolled] { ++rolled; });

    Window().rollButton->Press();
    EXPECT_EQ(Window().State(), UIRoulette::RouletteState::rolling);
    EXPECT_TRUE(UIRoulette::rolling);
    EXPECT_FALSE(RollShown());
    EXPECT_TRUE(Joint().UseMotor());
    Frames(30);
    Window().Close();
    EXPECT_TRUE(Window().IsOpened()) << "no closing while the wheel turns";
    // Mid-spin the icons stay upright after each frame.
    for (const auto& sector : Window().sectors)
        EXPECT_TRUE(Upright(sector->icon->GetTransform()));

    // The 30 frames already run are added to the rest. A spin that does not stop gives 30 - 1 = 29
    // and fails the lower bound; the two bounds stand for 2 s and 10 s.
    const int frames = 30 + SpinToTheEnd();
    EXPECT_GT(frames, 100) << "a few seconds";
    EXPECT_LT(frames, 500);
    EXPECT_EQ(rolled, 1);
    EXPECT_FALSE(UIRoulette::rolling);
    EXPECT_EQ(Body().AngularVelocity(), 0.0f);
    EXPECT_EQ(Window().State(), UIRoulette::RouletteState::getprize);
    EXPECT_TRUE(RollShown());
    EXPECT_EQ(Caption(), "take_reward");
    EXPECT_FALSE(Window().gemPrice->Owner().ActiveSelf());
    const int32_t won = Window().currentSector();
    ASSERT_GE(won, 0);
    EXPECT_EQ(won, Window().GetCurrentSector());
    RouletteReward& prize = Prize(static_cast<size_t>(won));
    EXPECT_EQ(Window().currentReward, &prize);
    EXPECT_EQ(Settings().PendingReward(), &prize);
    EXPECT_EQ(Settings().PendingPrice().id(), kGem);
    EXPECT_EQ(Owned(kGem), 20) << "the price waits for the prize";
    EXPECT_GE(Played(UIRoulette::kTickSound), 8u) << "a tick for every sector passed";
    for (const auto& record : engine::AudioSystem::Main().Played())
        if (record.item == UIRoulette::kTickSound) {
            EXPECT_GE(record.pitch, 0.9f);
            EXPECT_LE(record.pitch, 1.3f);
        }

    // No frame runs between these readings and the press, so nothing the town earns can slip into
    // the comparison.
    const double held = HeldOf(prize);
    const int32_t level = LevelOf(prize);
    Window().rollButton->Press();
    EXPECT_FALSE(Window().IsOpened());
    // 20 - 5 = 15 gems are left. A gem prize lands in the same count, making 17 for 1.5 gems and
    // 18 for 3, so ExpectGranted, which leaves the price out, is not used for it.
    EXPECT_EQ(Owned(kGem), prize._type == RouletteRewardTypes::ruby ? 15 + Worth(prize) : 15);
    if (prize._type != RouletteRewardTypes::ruby) ExpectGranted(prize, held, level);
    EXPECT_EQ(Played(UIRoulette::kTakeSound), 1u);
    EXPECT_EQ(Settings().PendingReward(), nullptr);
    EXPECT_EQ(Window().currentReward, nullptr);
    // OnRolled is static and lives on, while its subscriber holds a reference to the local
    // counter, which ends with this test.
    UIRoulette::OnRolled.Clear();
}

TEST_F(UIRouletteTest, TheMotorRunsOneSecondOfPhysicsTimeWhateverItsSpeed) {
    std::vector<int> stepsOn;
    for (float speed : {600.0f, 1300.0f}) {
        SCOPED_TRACE(speed);
        engine::ScriptedRandom scripted;
        engine::RandomScope randomScope(scripted);
        SetGems(5);
        Open();
        // Queued only after Open, so that the float is there for the spin's own draw. The limits
        // of that draw are checked just below.
        scripted.QueueFloat(speed);
        Window().DoRollBuy();
        ASSERT_FALSE(scripted.FloatDraws().empty());
        EXPECT_EQ(scripted.FloatDraws().back().a, UIRoulette::kMinMotorSpeed);
        EXPECT_EQ(scripted.FloatDraws().back().b, UIRoulette::kMaxMotorSpeed);
        EXPECT_EQ(Joint().MotorSpeed(), speed);
        int steps = 0;
        // Counts frames until the motor lets go, with 200 as a stop for one that stays on. One
        // second at 0.02 s is 50 steps for either speed: the draw decides how fast the wheel gets,
        // not how long it is driven.
        while (Joint().UseMotor() && steps < 200) {
            Frames(1);
            ++steps;
        }
        stepsOn.push_back(steps);
        // Read on the frame in which the motor went off, before friction or damping can take much.
        // The tenth allowed is 60 at a speed of 600 and 130 at 1300.
        EXPECT_NEAR(Body().AngularVelocity(), speed, speed * 0.1f) << "the torque brings the wheel up to speed";
        ASSERT_GT(SpinToTheEnd(), 0);
        // The prize is taken before the next round, since a waiting one would make the next Open
        // offer the taking and not a new spin.
        Window().TakeReward(false);
        Window().CloseNow();
        Frames(20);
    }
    EXPECT_EQ(stepsOn[0], 50);
    EXPECT_EQ(stepsOn[1], 50);
}

TEST_F(UIRouletteTest, APaidSpinWithoutGemsOpensTheBankAndCloses) {
    // One gem short of the price of 5, so the spin must be refused before the wheel starts.
    SetGems(4);
    Open();
    Window().rollButton->Press();
    Frames(5);
    EXPECT_FALSE(Window().IsOpened());
    EXPECT_TRUE(GUIManager::IsWindowOpened<UIBoosterShop>());
    EXPECT_FALSE(Window().rollRoutine.IsRunning());
    EXPECT_EQ(Owned(kGem), 4);
}

// With a chip and a video the roll button offers the video; a video not watched to its end costs nothing.
TEST_F(UIRouletteTest, AFailedVideoChargesNothingAndClosesWithTheSkippedNotice) {
    // Gems and chips are both in hand, so that unchanged counts at the end show the failed video
    // took from neither.
    SetGems(20);
    AdsVelmora::videoReady = true;
    Open();
    EXPECT_EQ(Caption(), "spin_for_ads");
    EXPECT_TRUE(Window().ads->ActiveSelf());
    EXPECT_FALSE(Window().gemPrice->Owner().ActiveSelf());
    Window().rollButton->Press();
    ASSERT_EQ(AdsVelmora::Requests().size(), 1u);
    EXPECT_EQ(AdsVelmora::Requests().front().tag, UIRoulette::kVideoAction);
    EXPECT_FALSE(Window().rollRoutine.IsRunning()) << "the video first";
    AdsVelmora::FinishVideo(false);
    // No frame has run since the answer, so the window closes within FinishVideo itself. The
    // counts are read 30 frames later, which would also reveal a late charge.
    EXPECT_FALSE(Window().IsOpened());
    EXPECT_EQ(SoaringText::instance()->CurrentText(), Language::Get("ads_skipped"));
    Frames(30);
    EXPECT_EQ(Owned(kChip), 3);
    EXPECT_EQ(Owned(kGem), 20);
    EXPECT_EQ(Settings().PendingReward(), nullptr);
}

// A prize won on a video spin waits with the chip price through a restart: the wheel comes back on its sector
// with "take_reward", and taking it spends the chip, not gems.
TEST_F(UIRouletteTest, APrizeWonOnAVideoSpinSurvivesARestartAndCostsAChip) {
    engine::SeededRandom seeded(3);
    engine::RandomScope randomScope(seeded);
    AdsVelmora::videoReady = true;
    // Without gems at the start, whatever gems are held at the end can come only from the prize.
    SetGems(0);
    Open();
    Window().rollButton->Press();
    AdsVelmora::FinishVideo(true);
    EXPECT_EQ(Window().State(), UIRoulette::RouletteState::rolling);
    EXPECT_EQ(Window().priceItem->GetText(), "2") << "the chip of the spin shows as spent";
    ASSERT_GT(SpinToTheEnd(), 0);
    const int32_t won = Window().currentSector();
    ASSERT_GE(won, 0);
    EXPECT_EQ(Settings().PendingPrice().id(), kChip);
    // The counter already shows 3 - 1 = 2, yet the chip is still owned; it goes when the prize is
    // taken, after the restart.
    EXPECT_EQ(Owned(kChip), 3);
    Window().CloseNow();

    Player::Current()->Save(true);
    EndRun();
    LoadMainScene();
    // Looked up again because the earlier window belonged to the run that ended. The 150 frames
    // are 3 s, past the moment the daily window would open; it may also stay closed, so it is
    // checked before closing.
    auto* daily = GUIManager::GetWindow<UIDailyBonus>();
    Frames(150);
    if (daily && daily->IsOpened()) daily->CloseNow();
    Frames(2);
    // With no video on offer, the chip price found below must come from the saved prize and not
    // from a new video spin.
    AdsVelmora::videoReady = false;
    Open();
    EXPECT_EQ(Window().GetCurrentSector(), won);
    EXPECT_EQ(Window().currentSector(), won);
    EXPECT_EQ(Window().currentReward, &Prize(static_cast<size_t>(won)));
    EXPECT_EQ(Caption(), "take_reward");
    EXPECT_EQ(Window().ItemToRemove.id(), kChip);
    EXPECT_EQ(Window().ItemToRemove.Count(), 1);
    RouletteReward& prize = Prize(static_cast<size_t>(won));
    const double held = HeldOf(prize);
    const int32_t level = LevelOf(prize);
    Window().rollButton->Press();
    EXPECT_EQ(Owned(kChip), 2);
    ExpectGranted(prize, held, level);
    EXPECT_EQ(Owned(kGem), prize._type == RouletteRewardTypes::ruby ? Worth(prize) : 0);
    EXPECT_FALSE(Window().IsOpened());
}

// The prize is handed out only for its price, taken and kept.
TEST_F(UIRouletteTest, APrizeWhosePriceCannotBePaidIsDroppedEvenWithAVideoReady) {
    // Three gems do not cover the price of 5, and the ready video is no substitute: it can pay for
    // a spin but not for a prize that already waits.
    Settings().SetPendingReward(&Prize(2), RouletteSettings::Price());
    SetGems(3);
    AdsVelmora::videoReady = true;
    Open();
    EXPECT_EQ(Caption(), "take_reward");
    ASSERT_TRUE(Window().adsEnabled());
    EXPECT_FALSE(Window().TakeReward(false));
    EXPECT_FALSE(Window().IsOpened());
    EXPECT_EQ(Window().currentReward, nullptr);
    EXPECT_EQ(Settings().PendingReward(), nullptr) << "dropped from the settings too";
    EXPECT_EQ(Owned(kGem), 3);
    EXPECT_EQ(Played(UIRoulette::kTakeSound), 0u);
}

TEST_F(UIRouletteTest, APriceThatCannotBeRemovedDropsThePrize) {
    // An item no storage keeps: nothing owned covers its zero count, yet no storage can take it away.
    Settings().SetPendingReward(&Prize(2), Item(4242, 0));
    // Prize 2 is the one of 1.5 gems, so a grant by mistake would show as 12 gems.
    SetGems(10);
    Open();
    EXPECT_FALSE(Window().TakeReward(false));
    EXPECT_EQ(Settings().PendingReward(), nullptr);
    EXPECT_EQ(Owned(kGem), 10) << "no gems granted";
    EXPECT_FALSE(Window().IsOpened());
}

TEST_F(UIRouletteTest, APrizeTheStorageRefusesStaysAndThePriceComesBack) {
    // The prize is turned into planks and their storage is filled to its capacity, so the grant
    // fails only after the price has been taken. That is the one order in which a refund is
    // needed.
    Prize(1)._rewardItem = kPlank;
    PlayerItems::Storage* goods = OwnItems().GetStorage(kPlank);
    OwnItems().AddItem(kPlank, goods->MaxCapacity(), nullptr, PlayerItems::ProcessMethod::NoCheck);
    Settings().SetPendingReward(&Prize(1), RouletteSettings::Price());
    SetGems(10);
    Open();
    // Capturing starts after Open, so the single error counted below comes from taking the prize.
    engine::LogCapture log;
    EXPECT_FALSE(Window().TakeReward(false));
    EXPECT_EQ(Owned(kGem), 10) << "the gems went and came back";
    // The prize stays pending with the gems returned, so it can be taken again once the storage
    // has room.
    EXPECT_EQ(Settings().PendingReward(), &Prize(1));
    EXPECT_EQ(Window().currentReward, &Prize(1));
    EXPECT_EQ(Played(UIRoulette::kTakeSound), 0u);
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(UIRouletteTest, ATimePrizeAtItsLastLevelGivesThePriceBackAndIsGone) {
    // Level 10 is the last, so the upgrade cannot rise any further. A full storage can be emptied
    // but a finished upgrade cannot, and here the price comes back while the prize is dropped.
    EntityFarmSettings::SetUpgradeLevel("town_speed", 10);
    Settings().SetPendingReward(&Prize(3), RouletteSettings::Price());
    SetGems(10);
    Open();
    engine::LogCapture log;
    EXPECT_FALSE(Window().TakeReward(false));
    EXPECT_EQ(Owned(kGem), 10);
    EXPECT_EQ(Settings().PendingReward(), nullptr);
    EXPECT_EQ(Window().currentReward, nullptr);
    EXPECT_EQ(Played(UIRoulette::kTakeSound), 0u);
}

TEST_F(UIRouletteTest, AGrantedPrizePlaysItsSoundAndTakesThePrice) {
    Settings().SetPendingReward(&Prize(2), RouletteSettings::Price());
    SetGems(10);
    Open();
    EXPECT_TRUE(Window().TakeReward(false));
    EXPECT_EQ(Owned(kGem), 5 + 2) << "5 paid, 1.5 rounded to 2 won";
    EXPECT_EQ(Played(UIRoulette::kTakeSound), 1u);
    // The first call cleared the pending prize, which keeps one win from being paid out twice.
    EXPECT_FALSE(Window().TakeReward(false)) << "nothing waits any more";
}

TEST_F(UIRouletteTest, AForcedCloseMidSpinStopsTheWheelAndItsMotor) {
    SetGems(10);
    Open();
    Window().DoRollBuy();
    // 20 frames are 0.4 s, less than the second the motor runs, so the wheel is still being driven
    // when the closes are tried.
    Frames(20);
    ASSERT_TRUE(UIRoulette::rolling);
    engine::Input::PressKey(engine::Input::Key::Back);
    Frames(1);
    engine::Input::ReleaseKey(engine::Input::Key::Back);
    Frames(1);
    EXPECT_TRUE(Window().IsOpened()) << "the back key is refused too";
    GUIManager::CloseAllWindows(true);
    EXPECT_TRUE(Window().IsOpened()) << "and a close of every window";
    // Only the forced close gets through during a spin. It has to stop all that the spin set
    // going: the motor, the turning wheel, both routines and the static rolling flag, which
    // outlives the window.
    Window().Close(true);
    EXPECT_FALSE(Window().IsOpened());
    EXPECT_FALSE(UIRoulette::rolling);
    EXPECT_FALSE(Joint().UseMotor());
    EXPECT_EQ(Body().AngularVelocity(), 0.0f);
    EXPECT_FALSE(Window().rollRoutine.IsRunning());
    EXPECT_FALSE(Window().animationRoutine.IsRunning());
    EXPECT_EQ(Settings().PendingReward(), nullptr);
    // The spin ended without a prize, so its price of 5 gems was not taken.
    EXPECT_EQ(Owned(kGem), 10);
}

}  // namespace
