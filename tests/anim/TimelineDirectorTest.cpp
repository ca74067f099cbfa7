/*
 * Checks the director that plays a timeline asset on bound objects. The fixture builds a
 * two-second asset with an animation track and an activation track, and binds them to "Mover" and
 * "Lamp" below the stage that carries the director. Bindings are keyed by the address of a track
 * within the asset. A test calls Play, steps the runtime by fixed times and reads the x position
 * and the active flag, which follow directly from the clip times.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/anim/TimelineDirector.h"
#include "engine/core/DataObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

using namespace engine;
using Kind = TimelineAsset::TrackKind;

namespace {

class TimelineDirectorTest : public ::testing::Test {
protected:
    Runtime runtime;
    Object* stage = Object::Create("Cutscene");
    Object* mover = Object::Create("Mover", stage);
    Object* lamp = Object::Create("Lamp", stage);
    TimelineDirector* director = stage->AddComponent<TimelineDirector>();
    TimelineAsset* asset = nullptr;

    // Two seconds: "Move" slides its object from x = 0 to x = 4 over the first second and holds; "Light" keeps
    // its object on from 0.5 s to 1.5 s.
    TimelineDirectorTest() {
        auto* slide = DataObject::Create<AnimationClip>("slide");
        slide->length = 1.0f;
        AnimationClip::Curve curve;
        curve.property = "localPosition.x";
        // Runs from value 0 at time 0 to value 4 at time 1, so half a second gives x = 2.
        curve.curve = AnimationCurve::Linear(0, 0, 1, 4);
        slide->curves.push_back(curve);
        // Called after the curve has been added, so that the clip is prepared with its full
        // content.
        slide->Prepare();
        asset = DataObject::Create<TimelineAsset>("scene");
        asset->duration = 2.0f;
        // A clip entry gives start and length: the light begins at 0.5 and lasts 1.0, so it ends
        // at 1.5.
        asset->tracks = {{"Move", Kind::Animation, "Animator", {{0.0f, 1.0f, slide}}},
                         {"Light", Kind::Activation, "Object", {{0.5f, 1.0f}}}};
        // Must come before the binding, since an animation track refuses an object without an
        // Animator.
        mover->AddComponent<Animator>();
        director->SetAsset(asset);
        // The key is a pointer into the tracks vector, so tracks must not be added or moved once
        // bindings exist.
        director->SetBinding(&asset->tracks[0], mover);
        director->SetBinding(&asset->tracks[1], lamp);
    }
    float X(Object* o) const { return o->GetTransform().LocalPosition().x; }
};

TEST_F(TimelineDirectorTest, MovesItsBoundObjectAndSwitchesAnActivationTrack) {
    director->Play();
    // Play applies time 0 straight away, before a frame is stepped, and at that time the lamp's
    // clip has not begun.
    EXPECT_FALSE(lamp->ActiveSelf());
    runtime.Step(0.5f);
    EXPECT_FLOAT_EQ(X(mover), 2.0f);
    // The start counts as inside the clip: at exactly 0.5 s the lamp is on.
    EXPECT_TRUE(lamp->ActiveSelf());
    runtime.Step(1.0f);
    EXPECT_FLOAT_EQ(X(mover), 4.0f);
    // The end counts as outside: at exactly 1.5 s it is off, while x holds the last value of its
    // ended clip.
    EXPECT_FALSE(lamp->ActiveSelf());
    const auto outputs = director->Outputs();
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(outputs[0].source, &asset->tracks[0]);
    EXPECT_EQ(outputs[0].bindingClass, "Animator");
    EXPECT_EQ(director->GetBinding(outputs[1].source), lamp);
}

TEST_F(TimelineDirectorTest, ReboundTracksDriveTheNewObjectOrComponent) {
    Object* other = Object::Create("Other", stage);
    auto* animator = other->AddComponent<Animator>();
    // An animation track takes the Animator itself as well as the object that carries it.
    EXPECT_TRUE(director->SetBinding(&asset->tracks[0], animator));
    EXPECT_TRUE(director->SetBinding(&asset->tracks[1], other));
    director->Play();
    runtime.Step(0.5f);
    EXPECT_FLOAT_EQ(X(other), 2.0f);
    EXPECT_FLOAT_EQ(X(mover), 0.0f);
    EXPECT_TRUE(other->ActiveSelf());
    EXPECT_TRUE(lamp->ActiveSelf());  // no longer driven
}

TEST_F(TimelineDirectorTest, AWrongClassBindingIsRefused) {
    LogCapture log;
    EXPECT_FALSE(director->SetBinding(&asset->tracks[0], lamp));  // no animator there
    EXPECT_FALSE(director->SetBinding(&asset->tracks[1], mover->GetComponent<Animator>()));
    EXPECT_EQ(log.Errors().size(), 2u);
    // A refused binding leaves the earlier one in place.
    EXPECT_EQ(director->GetBinding(&asset->tracks[0]), mover);
}

TEST_F(TimelineDirectorTest, TheStoppedNotificationComesAtTheEndAndOnStop) {
    int stopped = 0;
    director->AddStopped([&](TimelineDirector&) { ++stopped; });
    director->Play();
    runtime.Step(1.0f);
    EXPECT_EQ(stopped, 0);
    // Time reaches the duration of 2.0 in this step, and the notification comes in the same frame.
    runtime.Step(1.0f);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(director->GetState(), TimelineDirector::State::Stopped);
    EXPECT_FLOAT_EQ(X(mover), 4.0f);  // left as last evaluated

    // Playing again starts from time 0, so half a second later x is 2 and not 4.
    director->Play();
    runtime.Step(0.5f);
    director->Stop();
    EXPECT_EQ(stopped, 2);
    EXPECT_FLOAT_EQ(X(mover), 2.0f);
    // Stopping a director that is already stopped notifies nobody.
    director->Stop();
    EXPECT_EQ(stopped, 2);

    director->SetEndRule(TimelineDirector::EndRule::Loop);
    director->Play();
    // 2.5 s in a loop of 2 s lands at 0.5 s, hence x = 2. Passing the end in a loop is no stop, so
    // the count stays at 2.
    runtime.Step(2.5f);
    EXPECT_EQ(stopped, 2);
    EXPECT_FLOAT_EQ(X(mover), 2.0f);
}

TEST_F(TimelineDirectorTest, ACopyIsBoundAsTheOriginalIsNowToItsOwnObjects) {
    Object* outside = Object::Create("Outside");
    // Rebound before copying, to show that the copy takes the current bindings and not the first
    // ones.
    director->SetBinding(&asset->tracks[1], outside);
    Object* copy = Object::Instantiate(*stage);
    copy->SetActive(true);
    auto* copied = copy->GetComponent<TimelineDirector>();
    // A bound object inside the copied tree is replaced by its counterpart in the copy; one
    // outside the tree is shared.
    EXPECT_EQ(copied->GetBinding(&asset->tracks[0]), copy->Find("Mover"));
    EXPECT_EQ(copied->GetBinding(&asset->tracks[1]), outside);
    EXPECT_EQ(director->GetBinding(&asset->tracks[0]), mover);
}

}  // namespace
