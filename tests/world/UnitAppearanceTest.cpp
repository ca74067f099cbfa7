/*
 * Checks how the look of a walking figure drives its animator through moves, stops, pauses,
 * mirroring, spawning, waits and the idle loop. Most tests put a look on a figure that uses one
 * small hand-made state machine, call the look directly and step the runtime by fixed amounts, so
 * that state lengths turn into known frame counts. Random choices come from a scripted source:
 * queued values decide the outcome, and the recorded draws show which range was asked for. The
 * last test covers the registry of character names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
#include "engine/reflect/FillContext.h"
#include "engine/reflect/JsonDocument.h"
#include "engine/time/Random.h"
#include "world/walkers/CharacterPrefabs.h"
#include "world/walkers/UnitAppearance.h"
#include "world/walkers/UnitAppearance2D.h"
#include "world/walkers/UnitAppearance2DCar.h"

using engine::Animator;
using engine::Object;
using engine::Vector3;
using Ctrl = engine::AnimatorController;

namespace {

// Gives the same hash that the animator reports as shortNameHash, so states can be compared by
// name.
constexpr int32_t Of(const char* name) {
    return engine::NameHash::Of(name);
}

// A look whose idle list a test sets directly.
class Look : public UnitAppearance2D {
public:
    using UnitAppearance::_idleAnimationStates;
};

// A figure's machine: the walk, four idles of set lengths, the two driving states, and the look's parameters.
Ctrl* FigureController() {
    auto* c = engine::DataObject::Create<Ctrl>("figure");
    // "speed" and "Speed" are two separate parameters: OnMove() writes the first and the speed
    // property the second. Merging them would break the check that one leaves the other alone.
    c->parameters = {{"Move", Ctrl::ParameterType::Trigger},
                     {"speed", Ctrl::ParameterType::Float},
                     {"Speed", Ctrl::ParameterType::Float},
                     {"random", Ctrl::ParameterType::Float}};
    Ctrl::Layer layer;
    layer.name = "Base";
    layer.defaultState = "Idle";
    // The timing tests count on these lengths in seconds: 1 for the looping Idle, 2 for Idle1 and
    // 3 for Idle2. A change here shifts their expected frame counts.
    const struct {
        const char* name;
        float length;
        bool loop;
    } states[] = {{"Idle", 1.0f, true},   {"Move", 0.5f, true},    {"Idle1", 2.0f, false},
                  {"Idle2", 3.0f, false}, {"edet_vl", 1.0f, true}, {"edet_vp", 1.0f, true}};
    for (const auto& s : states) {
        Ctrl::State state;
        state.name = s.name;
        state.length = s.length;
        state.loop = s.loop;
        layer.states.push_back(state);
    }
    c->layers.push_back(std::move(layer));
    // Called once the parameters and the layer are complete, and before an animator receives the
    // controller.
    c->Prepare();
    return c;
}

class UnitAppearanceTest : public ::testing::Test {
protected:
    engine::Runtime runtime;
    engine::ScriptedRandom random;
    // Declared after random, which it refers to, so the scope ends before the scripted source is
    // destroyed.
    engine::RandomScope randomScope{random};
    engine::LogCapture log;
    Ctrl* controller = FigureController();

    // A look on a figure whose machine sits on a child, as authored looks have it.
    template <class T = Look>
    T* Figure(Vector3 position = Vector3::Zero()) {
        // The child and its animator come first and the look last, because the look searches for
        // an animator below it when it is created.
        Object* figure = Object::Create("Figure");
        figure->GetTransform().SetPosition(position);
        Object* body = Object::Create("Body", figure);
        body->AddComponent<Animator>()->SetController(controller);
        return figure->AddComponent<T>();
    }

    // With the default step of 0.1 s, ten frames make one second.
    void Frames(int count, float delta = 0.1f) {
        for (int i = 0; i < count; ++i)
            runtime.Step(delta);
    }

    static int32_t Current(const UnitAppearance& look) { return look.Animator->CurrentState(0).shortNameHash; }
    // Gives 0 when no cross-fade is under way.
    static int32_t Next(const UnitAppearance& look) { return look.Animator->NextState(0).shortNameHash; }
};

TEST_F(UnitAppearanceTest, CreationFindsTheAnimatorBelowAndTakesItsOwnTransform) {
    Look* look = Figure();
    ASSERT_NE(look->Animator.Get(), nullptr);
    EXPECT_EQ(look->Animator->Owner().Name(), "Body");
    // With nothing assigned beforehand, both references point to the figure itself and not to the
    // child that holds the animator.
    EXPECT_EQ(look->ScalingNode.Get(), &look->Owner());
    EXPECT_EQ(look->trans.Get(), &look->Owner());
    EXPECT_TRUE(look->IsAnimatorReady());
}

TEST_F(UnitAppearanceTest, AMoveReportClampsTheWalkingSpeed) {
    struct Case {
        float given, expected;
    };
    // The speed is held between 0.1 and 2.5: 5 becomes 2.5, 0 and -2 become 0.1, and 1.3 passes
    // unchanged. Each case takes a new figure, so no earlier move can affect it.
    for (const Case c : {Case{5.0f, 2.5f}, Case{0.0f, 0.1f}, Case{1.3f, 1.3f}, Case{-2.0f, 0.1f}}) {
        Look* look = Figure();
        look->OnMove({0, 0, 1}, c.given);
        EXPECT_TRUE(look->IsMoving);
        EXPECT_FLOAT_EQ(look->Animator->GetFloat(UnitAppearance::Hash::speed), c.expected) << "speed " << c.given;
        EXPECT_EQ(Current(*look), Of("Move"));
    }
}

TEST_F(UnitAppearanceTest, TriggerStatePlaysOnlyKnownStatesOrSetsTriggers) {
    Look* look = Figure();
    // A name the machine does not know is ignored, and the current state plays on.
    look->TriggerState(std::string_view("NoSuchState"));
    EXPECT_EQ(Current(*look), Of("Idle"));
    look->TriggerState(std::string_view("Idle1"));
    EXPECT_EQ(Current(*look), Of("Idle1"));

    // In this mode a move sets the Move trigger instead of playing the state. The machine has no
    // transition that would use the trigger up, so Idle1 stays current and the trigger stays set
    // until OnStop() clears it.
    look->CallWithTriggers = true;
    look->OnMove({0, 0, 1}, 1.0f);
    EXPECT_EQ(Current(*look), Of("Idle1"));
    EXPECT_TRUE(look->Animator->GetBool(UnitAppearance::Hash::Move));
    look->OnStop();
    EXPECT_FALSE(look->Animator->GetBool(UnitAppearance::Hash::Move));
}

TEST_F(UnitAppearanceTest, WithoutAReadyAnimatorEverythingIsSkipped) {
    Look* look = Figure();
    // The list gives OnStop() something to choose from, so the empty draw record below proves that
    // the choice was skipped and not merely impossible.
    look->_idleAnimationStates = {AnimationState("Idle1")};
    look->Animator->SetEnabled(false);
    Frames(1);
    ASSERT_FALSE(look->IsAnimatorReady());
    look->OnMove({0, 0, 1}, 5.0f);
    look->OnStop();
    EXPECT_FALSE(look->randomUpdater.IsRunning());
    EXPECT_EQ(look->CurrentAnimationTime(), 0.0f);
    EXPECT_EQ(look->CurrentAnimationTimeLeft(), 0.0f);
    EXPECT_FALSE(look->WaitForAnim(true).IsRunning());
    EXPECT_TRUE(random.IntDraws().empty());

    // The second half has no animator at all, rather than a disabled one. The calls must still be
    // harmless, and the speed property keeps its value without a parameter to write to.
    Object* bare = Object::Create("Bare");
    auto* plain = bare->AddComponent<Look>();
    EXPECT_EQ(plain->Animator.Get(), nullptr);
    plain->OnMove({0, 0, 1}, 1.0f);
    plain->OnStop();
    plain->OnPause();
    plain->speed(2.0f);
    EXPECT_EQ(plain->speed(), 2.0f);
    EXPECT_EQ(plain->CurrentAnimationTime(), 0.0f);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(UnitAppearanceTest, AStopPlaysAUniformIdleAndFeedsRandomUntilTheNextMove) {
    Look* look = Figure();
    look->_idleAnimationStates = {AnimationState("Idle1"), AnimationState("Idle2")};
    // The queued 1 picks the second of the two idles. The floats are for the "random" parameter:
    // the first is written at the stop and the next a second later.
    random.QueueInt(1);
    random.QueueFloats({0.25f, 0.5f, 0.75f});
    look->OnMove({0, 0, 1}, 1.0f);
    look->OnStop();
    EXPECT_FALSE(look->IsMoving);
    ASSERT_EQ(random.IntDraws().size(), 1u);
    // The draw runs from 0 to the size of the list, here 2.
    EXPECT_EQ(random.IntDraws()[0].a, 0);
    EXPECT_EQ(random.IntDraws()[0].b, 2);
    EXPECT_EQ(Current(*look), Of("Idle2"));
    EXPECT_FLOAT_EQ(look->Animator->GetFloat(UnitAppearance::Hash::random), 0.25f);
    EXPECT_TRUE(look->randomUpdater.IsRunning());

    Frames(10);  // one second: a new number
    EXPECT_FLOAT_EQ(look->Animator->GetFloat(UnitAppearance::Hash::random), 0.5f);

    // The third queued number, 0.75, never reaches the parameter: after the move the updater ends
    // instead of writing again, and 0.5 remains.
    look->OnMove({0, 0, 1}, 1.0f);
    Frames(11);
    EXPECT_FALSE(look->randomUpdater.IsRunning());
    EXPECT_TRUE(look->randomUpdater.Empty());
    EXPECT_FLOAT_EQ(look->Animator->GetFloat(UnitAppearance::Hash::random), 0.5f);
}

TEST_F(UnitAppearanceTest, PauseStateAndSpeedProperty) {
    Look* look = Figure();
    // No pause animation is set yet, so the first pause leaves the idle playing.
    look->OnPause();
    EXPECT_EQ(Current(*look), Of("Idle"));
    look->OnPauseAnimation = StringHashed("Idle2");
    look->OnPause();
    EXPECT_EQ(Current(*look), Of("Idle2"));

    look->speed(1.75f);
    EXPECT_FLOAT_EQ(look->speed(), 1.75f);
    EXPECT_FLOAT_EQ(look->Animator->GetFloat(UnitAppearance::Hash::Speed), 1.75f);
    EXPECT_FLOAT_EQ(look->Animator->GetFloat(UnitAppearance::Hash::speed), 0.0f);
}

TEST_F(UnitAppearanceTest, RevertedMirrorsOnlyTheSignOfX) {
    Look* look = Figure();
    look->GetTransform().SetLocalScale({2, 3, 4});
    look->Reverted(true);
    EXPECT_EQ(look->GetTransform().LocalScale(), Vector3(-2, 3, 4));
    EXPECT_TRUE(look->Reverted());
    // Asking for the same facing again must not flip the sign back: x stays at -2, and only
    // Reverted(false) restores 2.
    look->Reverted(true);
    EXPECT_EQ(look->GetTransform().LocalScale(), Vector3(-2, 3, 4));
    look->Reverted(false);
    EXPECT_EQ(look->GetTransform().LocalScale(), Vector3(2, 3, 4));
    EXPECT_FALSE(look->Reverted());
}

TEST_F(UnitAppearanceTest, AZigzaggingFigureKeepsItsFacingInsideTheDeadBand) {
    Look* look = Figure();
    look->Right = {1, 0, 0};
    // A step whose sideways part is `d` of the way: (d, 0, sqrt(1 - d²)) from the figure at the origin.
    const auto toward = [](float d) { return Vector3(d, 0, std::sqrt(1 - d * d)); };
    struct Step {
        float d;  // 2 stops the figure
        float dirSaved;
        bool reverted;
    };
    // Each dirSaved is 0.8 of the previous value plus 0.2 of d. From 0, a d of 0.4 gives 0.08;
    // then -0.4 gives 0.064 - 0.08 = -0.016. Small values keep whichever facing the figure has:
    // 0.08 occurs once unmirrored and once mirrored. 0.25376 turns it to mirrored, and -0.136
    // turns it back.
    const Step steps[] = {
        {0.4f, 0.08f, false},     {-0.4f, -0.016f, false}, {0.4f, 0.0672f, false}, {1.0f, 0.25376f, true},
        {-0.4f, 0.123008f, true}, {2, 0.0f, true},         {0.4f, 0.08f, true},    {-1.0f, -0.136f, false},
    };
    for (const Step& s : steps) {
        if (s.d > 1) {
            // A stop sets the saved direction to 0 but leaves the facing as it was.
            look->OnStop();
        } else {
            look->OnMove(toward(s.d), 1.0f);
        }
        EXPECT_NEAR(look->dirSaved, s.dirSaved, 1e-5f) << "after " << s.d;
        EXPECT_EQ(look->Reverted(), s.reverted) << "after " << s.d;
    }
    // Clears the -0.136 left by the last step, so the turn below starts from 0.
    look->OnStop();
    look->TurnToPlayer();  // toward (1, 1, 1) from the figure: 0.2 × 0.577 leaves the band on the right
    EXPECT_TRUE(look->Reverted());
}

TEST_F(UnitAppearanceTest, ACarPicksItsDrivingStateAndMirrorByScreenDirection) {
    auto* car = Figure<UnitAppearance2DCar>();
    car->Right = {1, 0, 0};
    car->Forward = Vector3(0, -1, 1).Normalized();  // a camera looking down at the town
    struct Case {
        Vector3 target;
        bool reverted;
        const char* state;
    };
    // Away or toward picks the state, and the meaning of the mirror swaps with it: going left is
    // mirrored in "edet_vp" but not in "edet_vl". The figure stands at the origin, so each target
    // is also its direction.
    const Case cases[] = {
        {{-1, 0, 1}, true, "edet_vp"},    // away from the camera, to the left
        {{1, 0, 1}, false, "edet_vp"},    // away, to the right
        {{-1, 0, -1}, false, "edet_vl"},  // toward the camera, to the left
        {{1, 0, -1}, true, "edet_vl"},    // toward, to the right
    };
    // One car goes through all the cases, so each starts from the mirror and state that the
    // previous one left.
    for (const Case& c : cases) {
        car->TurnToward(c.target);
        EXPECT_EQ(car->Reverted(), c.reverted) << c.state;
        EXPECT_EQ(Current(*car), Of(c.state));
    }
}

TEST_F(UnitAppearanceTest, TheOlderIdleNamesJoinTheListAfterLoading) {
    auto doc = engine::JsonDocument::Parse(R"({"_idleAnimationStates": [{"AnimationName": "Walk",
        "FlipState": "Right", "DurationOffset": 0.5}], "idleAnimationStates": ["Idle1", "Idle2"],
        "OnPauseAnimation": "Idle2", "CallWithTriggers": true})");
    ASSERT_TRUE(doc);
    // A plain local without an object: the class info from the registry fills its fields straight
    // from the JSON. The lists are read only after Finish().
    UnitAppearance2D look;
    const engine::ClassInfo* info = engine::ClassRegistry::Global().ClassOf<UnitAppearance2D>();
    ASSERT_NE(info, nullptr);
    engine::FillContext context("look");
    ASSERT_TRUE(info->Fill(&look, doc->Root(), context));
    context.Finish();
    const std::vector<AnimationState>& states = look.IdleAnimationStates();
    // The entry under the present name comes first, and the two older names follow in their own
    // order.
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0].Value(), "Walk");
    EXPECT_EQ(states[0].FlipState, FlipState::Right);
    EXPECT_FLOAT_EQ(states[0].DurationOffset, 0.5f);
    // The older entries are bare strings, so the flip and the offset keep their defaults, while
    // the hash must still match the name.
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(states[i].Value(), "Idle" + std::to_string(i));
        EXPECT_EQ(states[i].Hash(), engine::NameHash::Of(states[i].Value()));
        EXPECT_EQ(states[i].FlipState, FlipState::Unchanged);
        EXPECT_EQ(states[i].DurationOffset, 0.0f);
    }
    EXPECT_EQ(look.OnPauseAnimation.Hash(), Of("Idle2"));
    EXPECT_TRUE(look.CallWithTriggers);

    // Nothing older to move: the list stays as read.
    auto plain = engine::JsonDocument::Parse(R"({"_idleAnimationStates": [{}]})");
    UnitAppearance2D other;
    engine::FillContext second("look");
    ASSERT_TRUE(info->Fill(&other, plain->Root(), second));
    second.Finish();
    ASSERT_EQ(other.IdleAnimationStates().size(), 1u);
    // An entry without fields keeps the default name.
    EXPECT_EQ(other.IdleAnimationStates()[0].Value(), "Idle");
}

TEST_F(UnitAppearanceTest, AnimationStateConversions) {
    const AnimationState byDefault;
    EXPECT_EQ(byDefault.Value(), "Idle");
    EXPECT_EQ(byDefault.Hash(), UnitAppearance::Hash::Idle);
    // A plain string converts to a state without a cast. In the other direction a state gives
    // either its hash or its name, depending on the type asked for.
    const AnimationState named = std::string("Dance");
    EXPECT_EQ(static_cast<int32_t>(named), Of("Dance"));
    EXPECT_EQ(static_cast<const std::string&>(named), "Dance");
    const AnimationState timed("Dance", 1.5f);
    EXPECT_EQ(timed.FlipState, FlipState::Unchanged);
    EXPECT_FLOAT_EQ(timed.DurationOffset, 1.5f);
    EXPECT_EQ(timed.ToString(), "Dance");
}

TEST_F(UnitAppearanceTest, SpawnPopsTheCopyUpToItsOwnScale) {
    Object* node = Object::Create("appearence");
    node->GetTransform().SetPosition({5, 0, 5});
    Object* templ = Object::Create("Template");
    templ->GetTransform().SetLocalPosition({3, 3, 3});
    templ->GetTransform().SetLocalScale({2, 2, 2});
    templ->AddComponent<UnitAppearance2D>();
    templ->SetActive(false);  // as templates are kept

    UnitAppearance* look = UnitAppearance::Spawn(*node, *templ);
    ASSERT_NE(look, nullptr);
    Object& copy = look->Owner();
    EXPECT_EQ(copy.Parent(), node);
    // The template's offset of {3, 3, 3} is dropped, so the copy sits at its node. Its scale of 2
    // is kept as the size to grow to.
    EXPECT_EQ(copy.GetTransform().LocalPosition(), Vector3::Zero());
    // From 0.05 through 1.1 (half way) to 1 of its own scale, over 0.75 s.
    std::vector<float> scales;
    // Steps of 0.125 s cut the 0.75 s into six, so one sample falls on the half-way peak. With a
    // scale of 2 the smallest sample is 0.05 × 2 = 0.1 and the largest 1.1 × 2 = 2.2. Nine steps
    // run past the end, where the scale must rest at exactly 2.
    for (int i = 0; i < 9; ++i) {
        runtime.Step(0.125f);
        scales.push_back(copy.GetTransform().LocalScale().x);
    }
    EXPECT_NEAR(*std::min_element(scales.begin(), scales.end()), 0.1f, 1e-4f);
    EXPECT_NEAR(*std::max_element(scales.begin(), scales.end()), 2.2f, 1e-3f);
    EXPECT_EQ(copy.GetTransform().LocalScale(), Vector3(2, 2, 2));

    // The child count is read a frame after the call. A null look is accepted and does nothing.
    UnitAppearance::Despawn(look);
    UnitAppearance::Despawn(nullptr);
    Frames(1);
    EXPECT_EQ(node->ChildCount(), 0u);

    Object* bare = Object::Create("NoLook");
    // A template without a look gives null, yet the node has one child afterwards.
    EXPECT_EQ(UnitAppearance::Spawn(*node, *bare), nullptr);
    EXPECT_EQ(node->ChildCount(), 1u);
}

TEST_F(UnitAppearanceTest, TimeLeftUsesTheWholeNormalisedTime) {
    Look* look = Figure();
    EXPECT_FLOAT_EQ(look->CurrentAnimationTime(), 1.0f);
    EXPECT_FLOAT_EQ(look->CurrentAnimationTimeLeft(), 1.0f);
    Frames(25);  // the looping idle is two and a half cycles in
    // The time left is the length times one minus the normalised time, which goes on counting over
    // whole loops: 1 × (1 - 2.5) = -1.5. For a looping state it can therefore be negative.
    EXPECT_NEAR(look->CurrentAnimationTimeLeft(), -1.5f, 1e-3f);
}

TEST_F(UnitAppearanceTest, ThePlainWaitEndsWithTheRestOfTheCurrentState) {
    Look* look = Figure();
    look->TriggerState(std::string_view("Idle2"));  // three seconds
    // One of the three seconds has passed when the wait is asked for.
    Frames(10);
    engine::RoutineHandle wait = look->WaitForAnim(false);
    // One frame, then the two seconds left of it (counted from the second frame's routine pass).
    Frames(20);
    EXPECT_TRUE(wait.IsRunning());
    Frames(1);
    EXPECT_FALSE(wait.IsRunning());
}

TEST_F(UnitAppearanceTest, ThePreciseWaitEndsOnTheFirstFrameWhoseStateDiffers) {
    Look* look = Figure();
    engine::RoutineHandle wait = look->WaitForAnim(true);
    // Three whole loops do not count as a change, because the wait compares the state and not its
    // time.
    Frames(30);  // the idle loops: same state all along
    EXPECT_TRUE(wait.IsRunning());
    look->Animator->Play("Idle1", 0);
    // Play() switches the state at once, but the waiting routine looks again only on the next
    // frame.
    EXPECT_TRUE(wait.IsRunning());
    Frames(1);
    EXPECT_FALSE(wait.IsRunning());
}

TEST_F(UnitAppearanceTest, TheIdleLoopCrossFadesAtOnceAndFollowsAfterTheRemainingLength) {
    Look* look = Figure();
    look->_idleAnimationStates = {AnimationState("Idle1", 1.0f), AnimationState("Idle2", 1.0f)};
    Object* owner = Object::Create("Owner");
    // The loop runs on a behaviour of another object, not on the look that it animates.
    auto* host = owner->AddComponent<Look>();
    engine::RoutineHandle slot;
    // The draws choose Idle1 and then Idle2. The first state is handed in by the call, so it uses
    // up no draw.
    random.QueueInts({0, 1});
    UnitAppearance::StartAnimationLoop(look, *host, slot, StringHashed("Idle2"));
    ASSERT_TRUE(slot.IsRunning());
    EXPECT_EQ(Next(*look), Of("Idle2"));  // at once, before any frame
    EXPECT_TRUE(random.IntDraws().empty());

    // Idle2 lasts 3 s, measured from the first frame; the given first state adds no offset.
    float elapsed = 0.0f;
    // A new draw is the sign that the loop has moved on to its next state. The limit of 10 s ends
    // the search if that never happens.
    while (random.IntDraws().empty() && elapsed < 10.0f) {
        runtime.Step(0.1f);
        elapsed += 0.1f;
    }
    EXPECT_NEAR(elapsed, 3.1f, 0.05f);
    // The 0.1 s blend ends within the frame that began it.
    EXPECT_EQ(Current(*look), Of("Idle1"));
    EXPECT_EQ(Next(*look), 0);

    // Then what is left of Idle1 when the loop looks next frame, plus its offset of 1 s.
    const float fraction = look->Animator->CurrentState(0).normalizedTime;
    // Idle1 lasts 2 s, so the part still to play is 2 × (1 - fraction), and its own offset adds 1
    // s.
    const float expected = 1.0f + 2.0f * (1.0f - fraction);
    elapsed = 0.0f;
    while (random.IntDraws().size() < 2 && elapsed < 10.0f) {
        runtime.Step(0.1f);
        elapsed += 0.1f;
    }
    // Holds only if less than a quarter of Idle1 had played: at a fraction of 0.25 the sum is
    // exactly 2.5.
    EXPECT_GT(expected, 2.5f);
    EXPECT_NEAR(elapsed, expected + 0.1f, 0.11f);
    EXPECT_EQ(Current(*look), Of("Idle2"));

    // Started again with no idle list: the running loop only stops.
    look->_idleAnimationStates.clear();
    // The restart empties the slot, so a copy of the handle is needed to see that the old routine
    // has stopped.
    const engine::RoutineHandle old = slot;
    UnitAppearance::StartAnimationLoop(look, *host, slot);
    EXPECT_FALSE(old.IsRunning());
    EXPECT_TRUE(slot.Empty());
}

TEST_F(UnitAppearanceTest, CharacterRegistryNames) {
    Object* registry = Object::Create("Characters");
    // While the registry is inactive its names can be asked for, but Instance() stays null until
    // it is activated.
    registry->SetActive(false);
    auto* prefabs = registry->AddComponent<CharacterPrefabs>();
    EXPECT_EQ(prefabs->GetNamesWithNull(), std::vector<std::string>{"Default"});
    EXPECT_TRUE(prefabs->GetNames().empty());
    EXPECT_EQ(CharacterPrefabs::Instance(), nullptr);
    registry->SetActive(true);
    EXPECT_EQ(CharacterPrefabs::Instance(), prefabs);

    Object* first = Object::Create("Baker");
    Object* second = Object::Create("Baker2");
    // The repeated name is listed twice and the entry without a prefab is listed too. A lookup by
    // name gives the later "Baker" and tells upper from lower case.
    prefabs->Prefabs = {{"Baker", first}, {"Smith", nullptr}, {"Baker", second}};
    EXPECT_EQ(prefabs->GetNames(), (std::vector<std::string>{"Baker", "Smith", "Baker"}));
    EXPECT_EQ(prefabs->GetNamesWithNull(), (std::vector<std::string>{"Default", "Baker", "Smith", "Baker"}));
    EXPECT_EQ(prefabs->GetByName("Baker"), second);
    EXPECT_EQ(prefabs->GetByName("baker"), nullptr);
    EXPECT_EQ(prefabs->GetByName("Nobody"), nullptr);
    EXPECT_EQ(prefabs->Prefabs[1].ToString(), "Smith");
}

}  // namespace
