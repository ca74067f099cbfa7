/*
 * Drives a ColorChanger through frames of chosen length and checks the two things it does:
 * stepping an image through a list of colours and replaying a clip after random waits. The fixture
 * builds the object switched off, so each test fills in its colours, time or queued random numbers
 * first and then activates it. From there time moves only with runtime.Step, and the tests read
 * the image, the player, the recorded draws and the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/AuthoredFields.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/time/Random.h"
#include "engine/ui/UIImage.h"
#include "visuals/ColorChanger.h"

namespace {

using engine::Color;

const Color kRed(1, 0, 0, 1);
const Color kGreen(0, 1, 0, 1);
const Color kBlue(0, 0, 1, 1);

// A glowing image whose clip player holds a default clip and does not play it by itself.
class ColorChangerTest : public ::testing::Test {
protected:
    ColorChangerTest() {
        // Switched off while the components are added and wired, so the changer does not start
        // before its image, player and colours are set.
        object->SetActive(false);
        image = object->AddComponent<engine::UIImage>();
        player = object->AddComponent<engine::ClipPlayer>();
        EXPECT_TRUE(engine::AuthoredFields::Overwrite(
            *player, R"({"clip": {"asset": "anim/dialog/Show.json"}, "playAutomatically": false})"));
        changer = object->AddComponent<ColorChanger>();
        changer->image = image;
        changer->animation = player;
    }
    // Each frame, the colour the image shows.
    std::vector<Color> Frames(int count, float delta) {
        std::vector<Color> shown;
        for (int i = 0; i < count; ++i) {
            runtime.Step(delta);
            shown.push_back(image->GetColor());
        }
        return shown;
    }

    // Members are built in this order, before the constructor body runs, so the content, the
    // runtime and the scripted random numbers are in place when the object is created.
    engine::ResourceLoader content{TOWN_CONTENT_DIR};
    engine::ResourceScope contentScope{content};
    engine::Runtime runtime;
    engine::SceneLoader loader;
    engine::ScriptedRandom random;
    engine::RandomScope randomScope{random};
    engine::Object* object = engine::Object::Create("Glow");
    engine::UIImage* image = nullptr;
    engine::ClipPlayer* player = nullptr;
    ColorChanger* changer = nullptr;
};

TEST_F(ColorChangerTest, WithoutATimeEveryFrameShowsTheNextColourStartingFromTheSecond) {
    changer->Colors = {kRed, kGreen, kBlue};
    object->SetActive(true);
    EXPECT_EQ(Frames(4, 0.02f), (std::vector<Color>{kGreen, kBlue, kRed, kGreen}));

    // The frame before showed entry 1, which a list of one does not have, so cno goes back to 0
    // with the new list.
    changer->Colors = {kBlue};
    changer->cno = 0;
    EXPECT_EQ(Frames(2, 0.02f), (std::vector<Color>{kBlue, kBlue})) << "one colour is entry 0";
}

TEST_F(ColorChangerTest, ATimeHoldsEachColourForThatManySeconds) {
    changer->Colors = {kRed, kGreen};
    // The change on frame 1 starts a wait of 1 second. Frames 2 to 5 use up exactly 4 × 0.25 = 1,
    // yet the colour holds; it changes on frame 6.
    changer->timer = 1;
    object->SetActive(true);
    // Changed on the first frame, then whenever a whole second more has run out.
    EXPECT_EQ(Frames(6, 0.25f), (std::vector<Color>{kGreen, kGreen, kGreen, kGreen, kGreen, kRed}));
}

TEST_F(ColorChangerTest, TheDefaultClipPlaysOnTheFirstFrameThenAfterEachDrawnWait) {
    changer->Colors = {kRed};
    random.QueueInts({5, 29});
    object->SetActive(true);
    EXPECT_FALSE(player->IsPlaying());
    runtime.Step(0.02f);
    EXPECT_TRUE(player->IsPlaying("Show"));
    ASSERT_EQ(random.IntDraws().size(), 1u);
    EXPECT_EQ(random.IntDraws()[0].a, 5);
    EXPECT_EQ(random.IntDraws()[0].b, 30) << "29 seconds is a wait that can be drawn";
    EXPECT_FLOAT_EQ(changer->tm2, 5.0f);

    // The clip is a fifth of a second long: it ends long before the wait does.
    Frames(10, 0.5f);
    // Ten steps of 0.5 add up to exactly the 5 seconds drawn, and that does not yet end the wait;
    // the next short step does.
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(random.IntDraws().size(), 1u) << "5 seconds have not run out yet";
    runtime.Step(0.02f);
    EXPECT_TRUE(player->IsPlaying("Show"));
    EXPECT_EQ(random.IntDraws().size(), 2u);
    EXPECT_FLOAT_EQ(changer->tm2, 29.0f);
}

TEST_F(ColorChangerTest, NoColoursIsOneErrorNamingTheObjectAndTheImageKeepsItsColour) {
    engine::LogCapture log;
    image->SetColor(kBlue);
    object->SetActive(true);
    // Three frames pass, so a single line shows that the error is not repeated each frame.
    Frames(3, 0.02f);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].context, "Glow");
    EXPECT_EQ(log.Lines()[0].text, "ColorChanger has no colours: the image keeps its own");
    EXPECT_EQ(image->GetColor(), kBlue);
    EXPECT_TRUE(player->IsPlaying()) << "the animation still plays";
}

}  // namespace
