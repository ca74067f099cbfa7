/*
 * Drives an Animator through a small scene built in memory and checks the states, times,
 * parameters, events and poses it reports. The shared fixture supplies a machine whose clips move
 * the local x of one child, so a single number shows the pose. Tests change the animator by calls
 * and advance it with runtime steps or a direct evaluation; the expected normalised times are the
 * elapsed seconds, times the speed, divided by the state's length. The last test compares two
 * nearly equal machines instead of fixed numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/DataObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"

using namespace engine;
using Ctrl = AnimatorController;

namespace {

// Saves the machine's parameter and state on disable and restores them on enable, the way a resetter does; placed
// before or after the animator on its object.
class Keeper : public Behaviour {
public:
    // Set by the test once both components exist; while it is null, enabling and disabling do
    // nothing here.
    Ref<Animator> animator;
    bool saved = false;
    int count = 0;
    int32_t state = 0;
    float time = 0.0f;

protected:
    void OnEnable() override {
        // The first enabling has nothing saved yet, and restoring then would overwrite the machine
        // with zeros.
        if (!saved || !animator) return;
        animator->SetInteger("count", count);
        // The time is passed explicitly, so the state resumes at the saved point and not at its
        // beginning.
        animator->Play(state, 0, time);
    }
    void OnDisable() override {
        // An animator disabled just before this one still counts as initialised until the frame
        // ends, so its values can be read in either order of components.
        if (!animator || !animator->IsInitialized()) return;
        saved = true;
        count = animator->GetInteger("count");
        state = animator->CurrentState(0).shortNameHash;
        time = animator->CurrentState(0).normalizedTime;
    }
};

// Receives clip events: an event carries the name of an operation, and Describe publishes Count
// under that name.
class EventCounter : public Behaviour {
public:
    int count = 0;
    void Count() { ++count; }
    static void Describe(ClassBuilder<EventCounter>& c) { c.Operation("Count", &EventCounter::Count); }
};

}  // namespace

REGISTER_CLASS(EventCounter, engine::Behaviour)

namespace {

// Members are initialised in the order they are declared, so the runtime exists before the
// objects, and the figure before the child that is attached to it.
class AnimatorTest : public ::testing::Test {
protected:
    Runtime runtime;
    Object* figure = Object::Create("Figure");
    Object* body = Object::Create("Body", figure);

    // Builds a clip that moves the child named Body along x in a straight line from x0 at time 0
    // to x1 at the clip's end. With a length of 1 and values 0 and 1, x equals the time in
    // seconds; equal values hold x still.
    AnimationClip* Clip(std::string name, float length, AnimationClip::WrapMode wrap, float x0, float x1) {
        auto* clip = DataObject::Create<AnimationClip>(name);
        clip->length = length;
        clip->wrapMode = wrap;
        AnimationClip::Curve curve;
        curve.path = "Body";
        curve.property = "localPosition.x";
        curve.curve = AnimationCurve::Linear(0, x0, length, x1);
        clip->curves.push_back(std::move(curve));
        // Comes after the fields and the curve are filled in, so that it works on the finished
        // clip.
        clip->Prepare();
        return clip;
    }

    // Idle (loops x 0..1 over a second) goes to Wave (a bare two seconds) on the trigger "switch"; Wave goes back
    // at its end; any state goes to Open (x held at 5) while "open" is on, and Open back to Idle when it is off.
    // Hold (x held at 5) is left only by code.
    Ctrl* Controller() {
        auto* c = DataObject::Create<Ctrl>("figure");
        // The third value is the float default and the fourth the integer default, so "count"
        // starts at 7 and "pace" at 1. The tests that reset the machine look for that 7.
        c->parameters = {{"switch", Ctrl::ParameterType::Trigger},
                         {"open", Ctrl::ParameterType::Bool},
                         {"count", Ctrl::ParameterType::Integer, 0, 7},
                         {"pace", Ctrl::ParameterType::Float, 1.0f}};
        Ctrl::Layer layer;
        layer.name = "Base";
        layer.defaultState = "Idle";
        // The event tests reach Idle and Hold by their indexes 0 and 3, so the order of the states
        // must stay.
        layer.states.resize(4);
        layer.states[0].name = "Idle";
        layer.states[0].tag = "calm";
        layer.states[0].clip = Clip("idle", 1.0f, AnimationClip::WrapMode::Loop, 0, 1);
        layer.states[0].speedParameter = "pace";
        layer.states[1].name = "Wave";
        // Without a clip the length alone gives the state its duration, and nothing animates x
        // while it plays.
        layer.states[1].length = 2.0f;
        layer.states[2].name = "Open";
        layer.states[2].clip = Clip("open", 1.0f, AnimationClip::WrapMode::Once, 5, 5);
        layer.states[3].name = "Hold";
        layer.states[3].clip = Clip("hold", 1.0f, AnimationClip::WrapMode::Once, 5, 5);
        Ctrl::Transition toWave{"Idle", "Wave", {{"switch", Ctrl::ConditionMode::If}}};
        // It has no condition, only an exit time of 1.0 in normalised time, which is two seconds
        // into Wave.
        Ctrl::Transition back{"Wave", "Idle", {}, true, 1.0f};
        Ctrl::Transition open{"", "Open", {{"open", Ctrl::ConditionMode::If}}};
        Ctrl::Transition close{"Open", "Idle", {{"open", Ctrl::ConditionMode::IfNot}}};
        // None of these is given a blend time, and the tests expect the new state after a single
        // step.
        layer.transitions = {toWave, back, open, close};
        c->layers.push_back(std::move(layer));
        c->Prepare();
        return c;
    }

    // The machine is ready as soon as the controller is set; several tests call Play before the
    // first step.
    Animator* Make() {
        auto* a = figure->AddComponent<Animator>();
        a->SetController(Controller());
        return a;
    }
    bool In(Animator* a, std::string_view state) { return a->CurrentState(0).IsName(state); }
    float X() const { return body->GetTransform().LocalPosition().x; }
};

TEST_F(AnimatorTest, ATriggerTakesItsTransitionAndIsConsumed) {
    Animator* a = Make();
    EXPECT_TRUE(a->IsInitialized());
    runtime.Step(0.25f);
    EXPECT_TRUE(In(a, "Idle"));
    a->SetTrigger("switch");
    runtime.Step(0.25f);
    EXPECT_TRUE(In(a, "Wave"));
    // The same name would read true while the trigger was still waiting.
    EXPECT_FALSE(a->GetBool("switch"));
}

// Wave is left by time alone and Open by its parameter alone, so the two kinds of transition are
// checked apart.
TEST_F(AnimatorTest, ABooleanConditionAndAnExitTimeEachTakeTheirs) {
    Animator* a = Make();
    a->SetTrigger("switch");
    runtime.Step(0.1f);
    ASSERT_TRUE(In(a, "Wave"));
    // At most 1.6 of Wave's 2 seconds have passed, so the exit time is not reached.
    runtime.Step(1.5f);
    EXPECT_TRUE(In(a, "Wave"));
    runtime.Step(0.5f);  // two seconds: the end of Wave
    EXPECT_TRUE(In(a, "Idle"));

    a->SetBool("open", true);
    runtime.Step(0.1f);
    EXPECT_TRUE(In(a, "Open"));
    runtime.Step(0.1f);
    // Open holds 5 from start to end, so the value does not depend on how far the clip has played.
    EXPECT_FLOAT_EQ(X(), 5.0f);
    a->SetBool("open", false);
    runtime.Step(0.1f);
    EXPECT_TRUE(In(a, "Idle"));
}

TEST_F(AnimatorTest, PlayAtANormalisedTimeReportsItAndTimeCountsWholeLoops) {
    Animator* a = Make();
    a->Play("Wave", 0, 0.25f);
    EXPECT_TRUE(In(a, "Wave"));
    EXPECT_FLOAT_EQ(a->CurrentState(0).normalizedTime, 0.25f);
    EXPECT_FLOAT_EQ(a->CurrentState(0).length, 2.0f);

    a->Play(NameHash::Of("Idle"));
    // Ten steps of 0.25 make 2.5 seconds of a one-second loop: the normalised time keeps the two
    // whole loops, while the pose uses the fraction and gives x = 0.5.
    for (int i = 0; i < 10; ++i)
        runtime.Step(0.25f);
    const Animator::StateInfo info = a->CurrentState(0);
    EXPECT_FLOAT_EQ(info.normalizedTime, 2.5f);
    EXPECT_TRUE(info.loop);
    EXPECT_TRUE(info.IsTag("calm"));
    EXPECT_FLOAT_EQ(X(), 0.5f);

    a->SetFloat("pace", 2.0f);  // the state's speed parameter
    // At double pace the step of 0.25 adds 0.5, which takes 2.5 to 3.0.
    runtime.Step(0.25f);
    EXPECT_FLOAT_EQ(a->CurrentState(0).normalizedTime, 3.0f);
    EXPECT_FLOAT_EQ(a->CurrentState(0).speed, 2.0f);
}

TEST_F(AnimatorTest, PlayWithoutATimeLetsAStateAlreadyPlayingGoOn) {
    Animator* a = Make();
    a->Play("Wave");  // two seconds long
    runtime.Step(0.5f);
    a->Play("Wave");  // named again on every step, as a walk is while moving
    runtime.Step(0.5f);
    // Both steps count: 1 second of 2 is 0.5. A restart by the second Play would have left 0.25.
    EXPECT_FLOAT_EQ(a->CurrentState(0).normalizedTime, 0.5f);
    a->Play("Wave", 0, 0.0f);  // a time given restarts it
    EXPECT_FLOAT_EQ(a->CurrentState(0).normalizedTime, 0.0f);

    a->CrossFadeInFixedTime("Hold", 1.0f);
    // A quarter of the one-second blend, so Play meets a blend still under way.
    runtime.Step(0.25f);
    a->Play("Hold");  // the state being blended into: taken at once, where it is
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_TRUE(In(a, "Hold"));
    // Above zero because Hold has advanced during the blend and is not restarted.
    EXPECT_GT(a->CurrentState(0).normalizedTime, 0.0f);
    a->Play("Idle");  // any other state starts from its beginning
    EXPECT_TRUE(In(a, "Idle"));
    EXPECT_FLOAT_EQ(a->CurrentState(0).normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, TheCurrentStateHashMovesWhatALayerPlaysToAnotherTime) {
    Animator* a = Make();
    a->Play("Wave", 0, 0.25f);
    // The special hash stands for whatever the layer plays, so the caller needs no state name to
    // move the time.
    a->Play(Animator::kCurrentState, 0, 0.75f);
    EXPECT_TRUE(In(a, "Wave"));
    EXPECT_FLOAT_EQ(a->CurrentState(0).normalizedTime, 0.75f);
    // The call is ignored, and layer 0 keeps the 0.75 it had.
    a->Play(Animator::kCurrentState, 5, 0.5f);  // no such layer
    EXPECT_FLOAT_EQ(a->CurrentState(0).normalizedTime, 0.75f);
}

TEST_F(AnimatorTest, ACrossFadeInFixedSecondsReportsTheNextStateUntilItEnds) {
    Animator* a = Make();
    runtime.Step(0.5f);  // Idle at x = 0.5
    a->CrossFadeInFixedTime("Hold", 0.5f);
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(a->NextState(0).IsName("Hold"));
    runtime.Step(0.25f);
    EXPECT_TRUE(a->IsInTransition(0));
    // During a blend the current state is still the one being left; the target shows only through
    // NextState.
    EXPECT_TRUE(In(a, "Idle"));
    // Both states advance during the blend, so Idle gives 0.75 and not the 0.5 it had at the
    // start; the sum is 2.875.
    EXPECT_FLOAT_EQ(X(), 0.5f * 0.75f + 0.5f * 5.0f);  // half way: Idle at 0.75 and Hold at 5
    runtime.Step(0.25f);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_TRUE(In(a, "Hold"));
    // A hash of 0 means that no next state exists.
    EXPECT_EQ(a->NextState(0).shortNameHash, 0);
}

TEST_F(AnimatorTest, RebindKeepsStatesAndParametersAndTakesTheRestPoseAgain) {
    Animator* a = Make();
    body->GetTransform().SetLocalScale({2, 2, 2});
    a->Play("Wave", 0, 0.5f);  // a state without a clip: the rest pose shows
    a->SetInteger("count", 4);
    runtime.Step(0.1f);
    a->Rebind();
    EXPECT_TRUE(In(a, "Wave"));
    // The step of 0.1 adds 0.1 / 2 to the starting 0.5, and Rebind leaves that time alone.
    EXPECT_FLOAT_EQ(a->CurrentState(0).normalizedTime, 0.55f);
    EXPECT_EQ(a->GetInteger("count"), 4);
    body->GetTransform().SetLocalPosition({7, 0, 0});
    // Reads the position just set as the rest value; the evaluation below then writes it because
    // Wave animates nothing.
    a->Rebind();
    a->Evaluate(0.0f);
    EXPECT_FLOAT_EQ(X(), 7.0f);  // the new rest value, written back where nothing animates it
}

TEST_F(AnimatorTest, ANormalisedCrossFadeTakesLengthsOfTheCurrentState) {
    Animator* a = Make();
    a->Play("Wave");              // two seconds long
    a->CrossFade("Hold", 0.25f);  // half a second
    // Hold lasts one second, so a blend measured by the target's length would end at 0.25 and
    // already be over here.
    runtime.Step(0.4f);
    EXPECT_TRUE(a->IsInTransition(0));
    runtime.Step(0.1f);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_TRUE(In(a, "Hold"));
}

TEST_F(AnimatorTest, AStatesClipEventsCallTheirOperations) {
    Animator* a = Make();
    // Controller() creates new clips on each call, so the added event stays with this test's
    // machine.
    auto* hold = const_cast<AnimationClip*>(a->Controller()->layers[0].states[3].clip.Get());
    hold->events.push_back({0.5f, "Count"});
    // Placed on the animator's own object, where the event finds its operation.
    auto* counter = figure->AddComponent<EventCounter>();
    a->Play("Hold");
    runtime.Step(0.25f);
    EXPECT_EQ(counter->count, 0);
    runtime.Step(0.25f);
    // The event is checked at 0.75, past its time of 0.5, so it does not matter whether it fires
    // on reaching that time or on leaving it. A count of 1 also shows that it fires once.
    runtime.Step(0.25f);
    EXPECT_EQ(counter->count, 1);
}

TEST_F(AnimatorTest, AStatePlayedBackwardsFiresItsEventsAsThePlayheadPassesThem) {
    Animator* a = Make();
    auto* idle = const_cast<AnimationClip*>(a->Controller()->layers[0].states[0].clip.Get());
    idle->events.push_back({0.5f, "Count"});  // Idle loops every second
    auto* counter = figure->AddComponent<EventCounter>();
    a->SetFloat("pace", -1.0f);
    for (int i = 0; i < 6; ++i)  // from 0 back to -1.5: past -0.5 and -1.5
        runtime.Step(0.25f);
    // The last step lands on -1.5 itself, so playing backwards the event must fire on arrival.
    EXPECT_EQ(counter->count, 2);
    // A time of -1.5 wraps to 0.5 within the loop, which is also the value of x there.
    EXPECT_NEAR(X(), 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, AZeroStepEvaluationAppliesThePose) {
    Animator* a = Make();
    a->Play("Idle", 0, 0.75f);
    // Play alone changes the state and its time but does not write the pose.
    EXPECT_FLOAT_EQ(X(), 0.0f);
    a->Evaluate(0.0f);
    EXPECT_FLOAT_EQ(X(), 0.75f);
}

TEST_F(AnimatorTest, DisableAndEnableStartAgainFromTheDefaultState) {
    Animator* a = Make();
    a->Play("Wave", 0, 0.5f);
    a->SetInteger("count", 3);
    a->SetEnabled(false);
    EXPECT_TRUE(a->IsInitialized());  // for the rest of the frame
    // Ends the frame in which the animator was disabled, after which it no longer counts as
    // initialised.
    runtime.Step(0.1f);
    EXPECT_FALSE(a->IsInitialized());
    // Still readable until the next run.
    EXPECT_TRUE(In(a, "Wave"));
    EXPECT_EQ(a->GetInteger("count"), 3);
    a->SetEnabled(true);
    EXPECT_TRUE(a->IsInitialized());
    // Enabling drops both Wave and the value 3 for the controller's defaults.
    EXPECT_TRUE(In(a, "Idle"));
    EXPECT_EQ(a->GetInteger("count"), 7);
}

// Enabling resets the animator to its defaults, while the keeper restores saved values in the same
// activation. The restored values must win whether the keeper is enabled before or after the
// animator, so both orders are run.
TEST_F(AnimatorTest, WhatAnotherBehaviourRestoresWhileEnablingIsKeptWhateverTheOrder) {
    for (bool keeperFirst : {true, false}) {
        Object* o = Object::Create("Saver");
        // The clips look for a child of this name under the animator's own object, so the
        // fixture's child does not serve here.
        Object::Create("Body", o);
        Keeper* keeper = keeperFirst ? o->AddComponent<Keeper>() : nullptr;
        auto* a = o->AddComponent<Animator>();
        a->SetController(Controller());
        if (!keeper) keeper = o->AddComponent<Keeper>();
        keeper->animator = a;
        a->Play("Wave", 0, 0.5f);
        a->SetInteger("count", 3);
        // No step runs in between, so saving and restoring happen within one frame.
        o->SetActive(false);
        o->SetActive(true);
        // The streamed flag tells in a failure message which order was being tried.
        EXPECT_TRUE(a->CurrentState(0).IsName("Wave")) << keeperFirst;
        EXPECT_FLOAT_EQ(a->CurrentState(0).normalizedTime, 0.5f) << keeperFirst;
        EXPECT_EQ(a->GetInteger("count"), 3) << keeperFirst;
    }
}

TEST_F(AnimatorTest, SwappingAndRemovingTheController) {
    Animator* a = Make();
    a->SetInteger("count", 1);
    a->Play("Wave");
    // The new controller has equal contents, yet the swap still resets the state and the
    // parameters; nothing is carried over by name.
    a->SetController(Controller());
    EXPECT_TRUE(In(a, "Idle"));
    EXPECT_EQ(a->GetInteger("count"), 7);

    a->SetController(nullptr);
    EXPECT_FALSE(a->HasController());
    EXPECT_FALSE(a->IsInitialized());
    EXPECT_EQ(a->LayerCount(), 0);
    EXPECT_TRUE(a->Parameters().empty());
}

TEST_F(AnimatorTest, TheParameterListHasTheTypeNumbers) {
    Animator* a = Make();
    std::vector<std::pair<std::string, int>> types;
    for (const auto& p : a->Parameters()) {
        types.emplace_back(p.name, static_cast<int>(p.type));
        EXPECT_EQ(p.nameHash, NameHash::Of(p.name));
    }
    // The list follows the controller's order, and the plain numbers make the test fail if an
    // enumerator changes its value.
    EXPECT_EQ(types, (std::vector<std::pair<std::string, int>>{{"switch", 9}, {"open", 4}, {"count", 3}, {"pace", 1}}));
    EXPECT_TRUE(a->HasParameter("pace"));
    EXPECT_FALSE(a->HasParameter("nothing"));
    EXPECT_TRUE(a->HasState(0, NameHash::Of("Open")));
    // The state exists, but the machine has no layer 1.
    EXPECT_FALSE(a->HasState(1, NameHash::Of("Open")));
}

TEST_F(AnimatorTest, WithoutAControllerPlayDoesNothingSilentlyAndParametersReadBack) {
    // Starts capturing before the animator is added, so a message from any later call would be
    // caught.
    LogCapture log;
    auto* a = figure->AddComponent<Animator>();
    a->Play("Idle");
    a->CrossFade("Idle", 0.5f);
    a->Evaluate(1.0f);
    runtime.Step(0.25f);
    EXPECT_FALSE(a->HasState(0, NameHash::Of("Idle")));
    EXPECT_FALSE(a->IsInitialized());
    // With no controller to declare them, parameters come into being when they are set and keep
    // the type they were set with.
    a->SetBool("IsHungry", true);
    a->SetFloat("speed", 0.5f);
    a->SetTrigger("go");
    EXPECT_TRUE(a->GetBool("IsHungry"));
    EXPECT_FLOAT_EQ(a->GetFloat("speed"), 0.5f);
    EXPECT_TRUE(a->GetBool("go"));
    EXPECT_TRUE(a->HasParameter("speed"));
    EXPECT_TRUE(log.Lines().empty());

    a->SetController(Controller());
    // The controller's own defaults apply after it is attached.
    EXPECT_FALSE(a->GetBool("open"));
    EXPECT_EQ(a->GetInteger("count"), 7);
}

// A machine whose states have no clips and no transitions rests in the animation stage and is caught up when it is
// asked or changed. Its twin has one transition that can never fire, so it is stepped every frame: whatever the
// script does between the questions, both answer the same to the last bit.
TEST_F(AnimatorTest, AStillMachineRestsYetAnswersAsIfSteppedEveryFrame) {
    // Builds both machines by the same code; apart from the names, the single transition is the
    // only difference, so a mismatch must come from resting.
    auto make = [&](bool still) {
        auto* c = DataObject::Create<Ctrl>(still ? "still" : "twin");
        c->parameters = {{"hurry", Ctrl::ParameterType::Float, 1.0f}};
        Ctrl::Layer layer;
        layer.defaultState = "Stand";
        layer.states.resize(3);
        layer.states[0].name = "Stand";
        layer.states[0].loop = true;
        layer.states[1].name = "Idle";
        layer.states[1].length = 2.0f;
        layer.states[2].name = "Work";
        layer.states[2].length = 0.5f;
        layer.states[2].speedParameter = "hurry";
        if (!still) layer.transitions = {Ctrl::Transition{"Stand", "Idle"}};  // no condition, no exit time
        c->layers.push_back(std::move(layer));
        c->Prepare();
        auto* a = Object::Create(still ? "Still" : "Twin")->AddComponent<Animator>();
        a->SetController(c);
        return a;
    };
    Animator* still = make(true);
    Animator* twin = make(false);
    auto same = [&](const char* when) {
        SCOPED_TRACE(when);
        // Asking for the state is what makes the resting machine catch up with the frames it
        // skipped.
        const Animator::StateInfo a = still->CurrentState(0), b = twin->CurrentState(0);
        EXPECT_EQ(a.shortNameHash, b.shortNameHash);
        EXPECT_EQ(a.normalizedTime, b.normalizedTime);  // exact: the same additions in the same order
        EXPECT_EQ(a.speed, b.speed);
        EXPECT_EQ(still->IsInTransition(0), twin->IsInTransition(0));
        EXPECT_EQ(still->NextState(0).normalizedTime, twin->NextState(0).normalizedTime);
    };
    // Makes the same change to both between the same two frames, so their histories stay equal.
    auto both = [&](auto&& change) {
        change(*still);
        change(*twin);
    };
    // The step varies by up to 6 percent in a cycle of seven, for example from 0.0167 to about
    // 0.0177. Catching up by multiplying one step by a count would therefore not match the twin.
    auto frames = [&](int count, float delta) {
        for (int i = 0; i < count; ++i)
            runtime.Step(delta * (1.0f + 0.01f * static_cast<float>(i % 7)));
    };

    frames(3, 0.0167f);
    EXPECT_TRUE(runtime.Animation().IsResting(*still));
    EXPECT_FALSE(runtime.Animation().IsResting(*twin));
    same("three frames");
    frames(700, 0.0167f);  // longer than the stage keeps its log
    same("seven hundred frames");
    both([](Animator& a) { a.SetSpeed(1.5f); });
    frames(40, 0.02f);
    both([](Animator& a) { a.Play("Work", 0, 0.25f); });
    frames(10, 0.02f);
    // The frames before this call must be caught up with the old value of 1 and the later ones
    // with 3, so the change itself has to bring the resting machine up to date.
    both([](Animator& a) { a.SetFloat("hurry", 3.0f); });
    frames(25, 0.02f);
    same("a speed, a state and its speed parameter changed");
    both([](Animator& a) { a.CrossFadeInFixedTime("Idle", 0.3f); });
    // About 0.1 seconds, or 0.15 at the raised speed, so the blend of 0.3 is still running.
    frames(5, 0.02f);
    same("in a blend");
    frames(30, 0.02f);
    same("after the blend");
    runtime.Time().SetTimeScale(0.5f);
    // The frames at half time scale are followed by a change of scale, so catching up has to use
    // the scale each frame had.
    frames(300, 0.0167f);
    runtime.Time().SetTimeScale(1.0f);
    both([](Animator& a) { a.SetEnabled(false); });
    same("disabled: the last states stay readable");
    frames(20, 0.02f);
    same("frames while disabled do not move it");
    both([](Animator& a) { a.SetEnabled(true); });
    frames(50, 0.02f);
    same("enabled again");

    // A clip given to a still machine's state wakes it, so it poses from the next frame on.
    AnimationClip* clip = Clip("wave", 1.0f, AnimationClip::WrapMode::Loop, 0, 1);
    Ctrl* c = still->Controller();
    c->layers[0].states[0].clip = clip;
    // The clip was put into the controller directly, and preparing it again is what lets the
    // machine notice.
    c->Prepare();
    EXPECT_FALSE(runtime.Animation().IsResting(*still));
    // This machine's object had no such child, so it is added now and Rebind looks for the clip's
    // target again.
    Object::Create("Body", &still->Owner());
    still->Rebind();
    still->Play("Stand", 0, 0.0f);
    runtime.Step(0.25f);
    // The speed of 1.5 set earlier has survived disabling and enabling, so a step of 0.25 moves x
    // to 0.375.
    EXPECT_FLOAT_EQ(still->Owner().Find("Body")->GetTransform().LocalPosition().x, 0.25f * 1.5f);  // its speed
}

}  // namespace
