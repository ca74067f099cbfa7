/*
 * Plays the sample town's visit from start to end and checks what it borrows and gives back. The
 * test loads the scene, notes where two entity views stand and which animator controller one of
 * them uses, then begins the tutorial and steps frames until the cutscene runs. During the
 * cutscene the views belong to a copy that a timeline director drives; afterwards parent, name,
 * position and controller must be as before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../entities/TownFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/TimelineDirector.h"
#include "scripting/stages/TutorialActionPlayCutscene.h"
#include "scripting/tutorial/Tutorial.h"
#include "scripting/tutorial/Tutorials.h"
#include "tests/support/EffectSpawns.h"
#include "world/walkers/Unit.h"

using engine::Vector3;

namespace {

// Leaves height out, so a puff above the orchard still measures as being at the orchard.
float Flat(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// The sample town's scripted scene: the baker walks to the hop path, hops along it and strolls by the well
// meadow, then the orchard farm and the daily house play the visit cutscene and go back to their places.
class TownVisitTest : public TownFixture {
protected:
    static Tutorial* Visit() {
        for (const engine::Ref<Tutorial>& tutorial : Tutorial::Existing())
            if (tutorial && tutorial->SavegameKey == "town_visit") return tutorial.Get();
        return nullptr;
    }
    // Steps 0.1 s frames until the condition holds, for at most the seconds; false then.
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        // The condition is tested before each frame, so one that already holds steps nothing. For
        // 60 seconds this runs at most 600 frames, and the return below tests once more after the
        // last.
        for (int i = 0; i < static_cast<int>(seconds * 10.0f); ++i) {
            if (done()) return true;
            Frames(1, 0.1f);
        }
        return done();
    }
    // Exists before the test body loads the scene, so it is in place for the effects of the whole
    // visit.
    testsupport::EffectSpawns effects;
};

TEST_F(TownVisitTest, TheBakerWalksAndTwoTownEntitiesPlayTheCutsceneAndGoBackToTheirPlaces) {
    LoadMainScene();
    // Opened after the scene has loaded, so the empty error list at the end speaks for the visit
    // alone.
    engine::LogCapture log;
    Tutorial* visit = Visit();
    ASSERT_NE(visit, nullptr);
    EXPECT_FALSE(visit->IsPlaying()) << "the town never starts it by itself";
    EntityBase* orchard = Own().GetEntityByID(31);
    EntityBase* daily = Own().GetEntityByID(35);
    ASSERT_TRUE(orchard && daily);
    ASSERT_TRUE(orchard->ViewObjectCreate() && daily->ViewObjectCreate());
    Frames(2);
    engine::Object* town = orchard->ViewGameObject()->Parent();
    // Both homes are read after the views were created and two frames have run; the return is
    // measured against them.
    const Vector3 orchardHome = orchard->ViewGameObject()->GetTransform().Position();
    const Vector3 dailyHome = daily->ViewGameObject()->GetTransform().Position();
    engine::Animator* body = daily->GetViewComponentInChildren<engine::Animator>();
    ASSERT_NE(body, nullptr);
    engine::AnimatorController* controller = body->Controller();
    engine::Object* baker = nullptr;
    for (engine::Object* root : runtime->Roots())
        if (root->Name() == "Townspeople") baker = root->Find("baker");
    ASSERT_NE(baker, nullptr);
    auto* cutscene = visit->Owner().Find("Cutscene")->GetComponent<TutorialActionPlayCutscene>();
    ASSERT_NE(cutscene, nullptr);

    visit->Begin();
    ASSERT_TRUE(StepUntil([&] { return cutscene->IsPlaying(); }, 60.0f)) << "the walks end";
    // At the hop path's end, setting off for its stroll.
    engine::Object* hopEnd = nullptr;
    for (engine::Object* root : runtime->Roots())
        if (root->Name() == "Tutorial Hop") hopEnd = root->Find("4");
    ASSERT_NE(hopEnd, nullptr);
    EXPECT_LT(Flat(baker->GetTransform().Position(), hopEnd->GetTransform().Position()), 0.6f)
        << baker->GetTransform().Position().x << " " << baker->GetTransform().Position().z;
    EXPECT_TRUE(baker->GetComponent<Unit>()->IsWalking());
    // The hop raised dust where it took off and landed; the puff is over the orchard.
    ASSERT_FALSE(effects.played.empty());
    EXPECT_EQ(effects.played.back().name, "Puff");
    EXPECT_LT(Flat(effects.played.back().position, orchardHome), 0.01f);

    engine::TimelineDirector* director = cutscene->realTarget.Get();
    ASSERT_NE(director, nullptr);
    // A Ref reads as null once its object is destroyed, which is how the end of the copy is seen
    // below.
    engine::Ref<engine::Object> copy(&director->Owner());
    EXPECT_EQ(orchard->ViewGameObject()->Parent(), copy.Get());
    EXPECT_EQ(orchard->ViewGameObject()->Name(), "Orchard");
    EXPECT_EQ(daily->ViewGameObject()->Name(), "Daily");
    // The daily house's animator has no controller while the timeline's track is bound to it; the
    // saved one must be back after the cutscene.
    EXPECT_EQ(body->Controller(), nullptr);
    EXPECT_EQ(director->GetBinding(&director->Asset()->tracks[2]), body);
    // Thirty frames of 0.1 s are 3 s of cutscene, enough for the orchard to be more than 1 unit
    // from home.
    Frames(30, 0.1f);
    EXPECT_GT(Flat(orchard->ViewGameObject()->GetTransform().Position(), orchardHome), 1.0f) << "on its way";

    ASSERT_TRUE(StepUntil([&] { return !visit->IsPlaying(); }, 10.0f));
    Frames(1);
    EXPECT_FALSE(copy) << "the cutscene's copy went";
    for (EntityBase* entity : {orchard, daily}) {
        EXPECT_EQ(entity->ViewGameObject()->Parent(), town) << entity->name();
        EXPECT_EQ(entity->ViewGameObject()->Name(), entity->name());
    }
    // The distance is squared and includes height: 0.01 means within 0.1 units of home.
    EXPECT_LT((orchard->ViewGameObject()->GetTransform().Position() - orchardHome).SqrMagnitude(), 0.01f);
    EXPECT_LT((daily->ViewGameObject()->GetTransform().Position() - dailyHome).SqrMagnitude(), 0.01f);
    EXPECT_EQ(body->Controller(), controller);
    EXPECT_EQ(Tutorials::PlayCount(visit), 1);
    EXPECT_LT(Flat(baker->GetTransform().Position(), {-2, 0, 4}), 1.0f + 0.6f) << "strolling by the meadow";
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

}  // namespace
