/*
 * Plays a tap from pointer input to its last visible effect: a house is pressed and released, two
 * effects spawn at it, and the coins fly to an icon that swells as they land. Progress is read
 * from the demo's landing and flight counters and from a static particle count. Everything
 * advances only through Frames, so the number of frames run decides what a check or a picture
 * sees.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/EffectsDemo.h"
#include "engine/anim/SpawnPool.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/display/Screen.h"
#include "engine/input/Input.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/platform/FrameStages.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "engine/time/Random.h"
#include "tests/support/DemoScene.h"
#include "tests/support/EffectSpawns.h"
#include "visuals/AttractedParticles.h"

using namespace engine;

namespace {

const std::string kGolden = TOWN_FIXTURES_DIR "/render/golden_effects.png";

// The effects demo, drawn by the software renderer at half the phone's size, with a seeded random source; the
// player taps a house as the pointer does.
class EffectsDemoTest : public testsupport::DemoScene {
protected:
    EffectsDemoTest() : DemoScene(41) {
        // The count is static and outlives a fixture, so it is cleared before loading; otherwise
        // coins left from an earlier test would enter this one's totals.
        AttractedParticles::particleCount = 0;
        Load("effects", 12);
        ExpectNoErrors();
        demo = runtime.Find("Demo")->GetComponent<EffectsDemo>();
    }
    // The press and the release each get their own frame, so one tap advances the scene by two. A
    // failed assertion here leaves only this helper, and the calling test goes on.
    void Tap(const std::string& house) {
        Object* object = runtime.Find("Houses/" + house);
        ASSERT_NE(object, nullptr) << house;
        const Vector3 at = Camera::Main()->WorldToScreenPoint(object->GetTransform().Position());
        Input::PressAt({at.x, at.y});
        Frames(1);
        Input::ReleaseAt({at.x, at.y});
        Frames(1);
    }
    Object* Coin() const { return runtime.Find("GUI/Coin"); }

    EffectsDemo* demo = nullptr;
};

TEST_F(EffectsDemoTest, ATapOnAHouseSendsItsCoinsToTheIconWhichPulsesAtEachLanding) {
    ASSERT_NE(demo, nullptr);
    SpawnPool* pool = SpawnPool::Find("particles");
    ASSERT_NE(pool, nullptr);
    // Has to exist before the tap, as its list is expected to hold exactly the tap's two effects,
    // Puff first and then Flight.
    testsupport::EffectSpawns spawns;
    Frames(1);
    EXPECT_EQ(demo->Landings(), 0);
    Tap("Mill");
    const Vector3 mill = runtime.Find("Houses/Mill")->GetTransform().Position();
    ASSERT_EQ(spawns.played.size(), 2u);
    EXPECT_EQ(spawns.played[0].name, "Puff");
    EXPECT_EQ(spawns.played[0].position, mill);
    EXPECT_EQ(spawns.played[1].name, "Flight");
    EXPECT_EQ(spawns.played[1].position, mill);
    EXPECT_GE(AttractedParticles::particleCount, 24) << "a few dozen coins";
    // Copied now because the live count is back at 0 once the flight ends, while the landings are
    // compared with the starting number.
    const int coins = AttractedParticles::particleCount;
    bool pulsed = false;
    // The limit of 240 frames turns a flight that never ends into a failed check below instead of
    // a hang. The scale is sampled after each frame because the icon shrinks back, so a single
    // look at the end would miss the pulse.
    for (int i = 0; i < 240 && demo->Flights() == 0; ++i) {
        Frames(1);
        pulsed = pulsed || Coin()->GetTransform().LocalScale().x > 1.05f;
    }
    EXPECT_TRUE(pulsed) << "the icon grows at a landing";
    EXPECT_EQ(demo->Flights(), 1);
    EXPECT_EQ(demo->Landings(), coins) << "one landing a coin";
    EXPECT_EQ(AttractedParticles::particleCount, 0);
    Frames(60);
    EXPECT_NEAR(Coin()->GetTransform().LocalScale().x, 1.0f, 1e-4f) << "back to its size";
    EXPECT_EQ(pool->IdleCount("Flight"), 2) << "the flight went back to the pool";
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(EffectsDemoTest, ATapAwayFromTheHousesSendsNothing) {
    Input::PressAt({kWidth / 2.0f, kHeight - 60.0f});
    Frames(1);
    EXPECT_EQ(AttractedParticles::particleCount, 0);
}

TEST_F(EffectsDemoTest, CoinsHalfWayToTheIconMatchTheCommittedPicture) {
    Tap("Mill");
    Tap("Barn");
    // Each tap takes two frames, so the Mill's press is 32 frames old at the shot and the Barn's
    // 30. Changing this number or the order of the taps changes the picture.
    Frames(28);
    Image shot = Shoot();
    ASSERT_EQ(shot.Width(), kWidth);
    ExpectMatchesGolden(shot, kGolden, "golden_effects");
}

}  // namespace
