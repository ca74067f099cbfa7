/*
 * Plays short clips on a small two-object scene and checks the poses, playback state and event
 * calls that result. The fixture builds a Panel holding a player and an event receiver, with a
 * child Body that the curves move. A test starts a clip, advances time by hand with Runtime::Step,
 * then reads Body's transform, the player's states or the receiver's list of calls. Most step
 * sizes are quarters or halves of a second, which floats hold exactly, so times land right on keys
 * and events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/DataObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"

using namespace engine;

namespace {

// Takes the clips' end events as the named operation "AnimatorFinish"; a component without it takes nothing.
class ClipWindow : public Behaviour {
public:
    // The calls in the order they arrived, with the clip name that the event passed as its
    // argument.
    std::vector<std::string> calls;
    // Runs inside the event call, after the call is recorded, so a handler can change the player
    // while its step is still under way. It may be left empty.
    std::function<void(ClipWindow&)> onFinish;
    void AnimatorFinish(const std::string& clip) {
        calls.push_back("AnimatorFinish(" + clip + ")");
        if (onFinish) onFinish(*this);
    }
    static void Describe(ClassBuilder<ClipWindow>& c) { c.Operation("AnimatorFinish", &ClipWindow::AnimatorFinish); }
};
class ClipBystander : public Behaviour {};

}  // namespace

// Registration sits at global scope, between the two halves of the unnamed namespace, where both
// class names are still visible.
REGISTER_CLASS(ClipWindow, engine::Behaviour)
REGISTER_CLASS(ClipBystander, engine::Behaviour)

namespace {

class ClipPlayerTest : public ::testing::Test {
protected:
    // Declared first so that it is constructed before the objects below and destroyed after these
    // members.
    Runtime runtime;
    Object* panel = Object::Create("Panel");
    Object* body = Object::Create("Body", panel);
    ClipPlayer* player = nullptr;
    ClipWindow* window = nullptr;

    ClipPlayerTest() {
        // A component without the operation is added ahead of the window, so events have to get
        // past it to reach their receiver.
        panel->AddComponent<ClipBystander>();
        window = panel->AddComponent<ClipWindow>();
        player = panel->AddComponent<ClipPlayer>();
        // "Show" moves the body from x = 0 to x = 2 over one second; "Hide" scales it from 1 to 0.
        player->AddClip(*MakeClip("Show", 1.0f, AnimationClip::WrapMode::Once, "localPosition.x", 0, 2));
        player->AddClip(*MakeClip("Hide", 1.0f, AnimationClip::WrapMode::Once, "localScale.x", 1, 0));
        // Spin moves y while Show moves x, so the two can play together in the cross-fade without
        // driving the same axis.
        player->AddClip(*MakeClip("Spin", 0.5f, AnimationClip::WrapMode::Loop, "localPosition.y", 0, 1));
    }

    // Builds a clip with one straight curve on the child named "Body", plus an "AnimatorFinish"
    // event at the clip's very end that carries the clip's own name. Prepare comes last, once the
    // curves and events are in place; a test that replaces the events afterwards has to call it
    // again.
    AnimationClip* MakeClip(std::string name, float length, AnimationClip::WrapMode wrap, std::string property,
                            float v0, float v1) {
        auto* clip = DataObject::Create<AnimationClip>(name);
        clip->length = length;
        clip->wrapMode = wrap;
        AnimationClip::Curve curve;
        curve.path = "Body";
        curve.property = std::move(property);
        curve.curve = AnimationCurve::Linear(0, v0, length, v1);
        clip->curves.push_back(std::move(curve));
        clip->events.push_back({length, "AnimatorFinish", name});
        clip->Prepare();
        return clip;
    }
    Vector3 Position() const { return body->GetTransform().LocalPosition(); }
};

TEST_F(ClipPlayerTest, AClipPosesItsObjectAlongItsCurves) {
    ASSERT_TRUE(player->Play("Show"));
    std::vector<float> xs;
    // The fourth step reaches the end at one second. The fifth shows that a finished Once clip
    // leaves the body at its last pose, x = 2, rather than putting it back.
    for (int i = 0; i < 5; ++i) {
        runtime.Step(0.25f);
        xs.push_back(Position().x);
    }
    // Exact comparison works here because these quarter-second times and the positions they give
    // have exact float values.
    EXPECT_EQ(xs, (std::vector<float>{0.5f, 1.0f, 1.5f, 2.0f, 2.0f}));
    EXPECT_FALSE(player->IsPlaying("Show"));
}

TEST_F(ClipPlayerTest, TheEndEventOfAOnceClipIsCalledOnce) {
    player->Play("Hide");
    // Eight steps make two seconds, twice the clip's length, so an event that fired again after
    // the end would show up.
    for (int i = 0; i < 8; ++i)
        runtime.Step(0.25f);
    EXPECT_EQ(window->calls, std::vector<std::string>{"AnimatorFinish(Hide)"});
    EXPECT_FLOAT_EQ(body->GetTransform().LocalScale().x, 0.0f);
}

TEST_F(ClipPlayerTest, ALoopsEventFiresOncePerLoop) {
    player->Play("Spin");
    for (int i = 0; i < 8; ++i)  // two seconds: four loops of half a second
        runtime.Step(0.25f);
    EXPECT_EQ(window->calls.size(), 4u);
    EXPECT_TRUE(player->IsPlaying("Spin"));
    // Normalised time keeps counting through the loops instead of wrapping to 0..1: two seconds
    // over a length of 0.5 gives 4.
    EXPECT_FLOAT_EQ(player->GetState("Spin")->NormalizedTime(), 4.0f);
}

TEST_F(ClipPlayerTest, AHandlerThatReplaysTakesOverFromTheNextEvent) {
    int finishes = 0;
    // Replays on the first finish only; otherwise Show's own end event would start Show again.
    // Hide takes one second and Show another, so the three seconds stepped below cover both.
    window->onFinish = [&](ClipWindow&) {
        if (++finishes == 1) player->Play("Show");
    };
    player->Play("Hide");
    for (int i = 0; i < 12; ++i)
        runtime.Step(0.25f);
    EXPECT_EQ(window->calls, (std::vector<std::string>{"AnimatorFinish(Hide)", "AnimatorFinish(Show)"}));
    EXPECT_FLOAT_EQ(Position().x, 2.0f);
}

TEST_F(ClipPlayerTest, AStoppedClipFiresNothing) {
    player->Play("Hide");
    runtime.Step(0.5f);
    player->Stop("Hide");
    // Without the Stop this step would carry Hide from 0.5 to 1.5, past its event at 1.
    runtime.Step(1.0f);
    EXPECT_TRUE(window->calls.empty());
}

TEST_F(ClipPlayerTest, CrossFadingStopsTheOthers) {
    player->Play("Show");
    runtime.Step(0.5f);
    ASSERT_TRUE(player->CrossFade("Spin", 0.5f));
    // Halfway through the half-second fade, the outgoing and incoming clips weigh 0.5 each, and
    // Show still counts as playing until the fade is over.
    runtime.Step(0.25f);
    EXPECT_TRUE(player->IsPlaying("Show"));
    EXPECT_NEAR(player->GetState("Show")->Weight(), 0.5f, 1e-5f);
    EXPECT_NEAR(player->GetState("Spin")->Weight(), 0.5f, 1e-5f);
    runtime.Step(0.25f);
    // The fade's full half second has been stepped by now; this sliver takes the clock just past
    // its end.
    runtime.Step(0.01f);
    EXPECT_FALSE(player->IsPlaying("Show"));
    EXPECT_TRUE(player->IsPlaying("Spin"));
    EXPECT_FLOAT_EQ(player->GetState("Spin")->Weight(), 1.0f);
}

TEST_F(ClipPlayerTest, AStatesTimeAndNormalisedSpeedTakeEffect) {
    player->Play("Show");
    ClipPlayer::State* show = player->GetState("Show");
    // With a length of one second, normalised 0.5 is time 0.5 and normalised speed 0.5 is speed
    // 0.5. Half a second of stepping adds 0.25, giving time 0.75 and x = 2 * 0.75 = 1.5.
    show->SetNormalizedTime(0.5f);
    show->SetNormalizedSpeed(0.5f);  // half a length per second
    EXPECT_FLOAT_EQ(show->Speed(), 0.5f);
    runtime.Step(0.5f);
    EXPECT_FLOAT_EQ(show->Time(), 0.75f);
    EXPECT_FLOAT_EQ(Position().x, 1.5f);
    show->SetTime(0.0f);
    // At speed zero the step adds no time but still poses the body, so the time written above
    // takes effect and x returns to 0.
    show->SetSpeed(0.0f);
    runtime.Step(0.5f);
    EXPECT_FLOAT_EQ(Position().x, 0.0f);
}

TEST_F(ClipPlayerTest, AStatesWrittenLengthIsWhereTheClipEndsOrWrapsAndWhatItsNormalisedValuesCount) {
    player->Play("Show");  // x 0..2 over its one second, its end event at 1
    ClipPlayer::State* show = player->GetState("Show");
    EXPECT_FLOAT_EQ(show->Length(), 1.0f);
    // Doubling the length moves the end of the clip to two seconds without stretching its curve.
    // Normalised speed is then measured against the new length: 0.5 * 2 gives a speed of 1.
    show->SetLength(2.0f);
    show->SetNormalizedSpeed(0.5f);  // one length in two seconds
    EXPECT_FLOAT_EQ(show->Speed(), 1.0f);
    runtime.Step(1.0f);
    EXPECT_FLOAT_EQ(show->NormalizedTime(), 0.5f);
    EXPECT_TRUE(player->IsPlaying("Show"));
    EXPECT_EQ(window->calls, std::vector<std::string>{"AnimatorFinish(Show)"});  // the keys keep their times
    // At 1.75 seconds the curve is past its last key and holds x = 2, yet the clip plays on until
    // the written length of 2 is reached.
    runtime.Step(0.75f);
    EXPECT_TRUE(player->IsPlaying("Show"));
    EXPECT_FLOAT_EQ(Position().x, 2.0f);
    runtime.Step(0.25f);
    EXPECT_FALSE(player->IsPlaying("Show"));

    player->Play("Spin");  // y 0..1 over half a second, looping
    ClipPlayer::State* spin = player->GetState("Spin");
    spin->SetLength(0.25f);
    // With a length of 0.25, 0.375 seconds is one and a half laps. The wrapped time of 0.125 on a
    // curve that takes 0.5 seconds to climb to 1 gives y = 0.25.
    runtime.Step(0.375f);
    EXPECT_FLOAT_EQ(Position().y, 0.25f);  // wrapped at a quarter: 0.125 s into the curve
    EXPECT_FLOAT_EQ(spin->NormalizedTime(), 1.5f);

    player->AddClip(spin->Clip(), "Spin");  // a clip given again starts from its own length
    EXPECT_FLOAT_EQ(player->GetState("Spin")->Length(), 0.5f);
}

TEST_F(ClipPlayerTest, PlayedBackwardsEventsFireEachTimeThePlayheadReachesThemInTheOrderItMeetsThem) {
    struct Case {
        AnimationClip::WrapMode wrap;
        float start;
        std::vector<float> steps;
        std::vector<std::string> calls;
    };
    // Worked for Loop: the first step goes from 0.9 to -0.1, past b at 0.75 and a at 0.25; the
    // second goes on to -0.6, which wraps to 0.4, and meets b again. For PingPong, time 1.9 lies
    // on the return leg, so a is met at 1.75 and b at 1.25, then b at 0.75 and a at 0.25 on the
    // outward leg, and a once more at -0.25. Once and ClampForever have nothing left to meet below
    // zero.
    const std::vector<Case> cases = {
        {AnimationClip::WrapMode::Loop, 0.9f, {1.0f, 0.5f}, {"b", "a", "b"}},
        {AnimationClip::WrapMode::PingPong, 1.9f, {1.0f, 1.0f, 0.5f}, {"a", "b", "b", "a", "a"}},
        {AnimationClip::WrapMode::Once, 0.9f, {1.0f, 0.5f}, {"b", "a"}},
        {AnimationClip::WrapMode::ClampForever, 0.9f, {1.0f, 0.5f}, {"b", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.wrap));
        window->calls.clear();
        AnimationClip* sway = MakeClip("Sway", 1.0f, c.wrap, "localPosition.x", 0, 1);
        // The events replace the one MakeClip added and are listed out of time order, so the
        // expected calls must follow the playhead, not the list.
        sway->events = {{0.75f, "AnimatorFinish", "b"}, {0.25f, "AnimatorFinish", "a"}};
        sway->Prepare();
        player->AddClip(*sway);
        player->Play("Sway");
        // Fetched in each round, after AddClip has put a new clip under the same name.
        ClipPlayer::State* state = player->GetState("Sway");
        state->SetTime(c.start);
        state->SetSpeed(-1.0f);
        for (float step : c.steps)
            runtime.Step(step);
        std::vector<std::string> expected;
        for (const std::string& name : c.calls)
            expected.push_back("AnimatorFinish(" + name + ")");
        EXPECT_EQ(window->calls, expected);
    }
}

}  // namespace
