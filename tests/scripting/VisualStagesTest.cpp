/*
 * Tutorial stages are run here on a real script, against walkers, animators, sprites and effects.
 * A test adds stages with Add, sets their fields, then calls Run, which hands over the targets,
 * links the stages and begins the script; after that it steps frames and looks at the stages and
 * the targets. A stage that completes inside Begin lets the next one begin in the same call, so
 * several tests step no frame after Run. A FixtureCondition added last serves as a marker: its
 * line in the shared StageJournal shows that the script got past the stages before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "TutorialKinds.h"
#include "engine/anim/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/StringHashed.h"
#include "scripting/stages/TutorialActionMove.h"
#include "scripting/stages/TutorialActionMovePath.h"
#include "scripting/stages/TutorialActionPlayAnim.h"
#include "scripting/stages/TutorialActionPlayEffect.h"
#include "scripting/stages/TutorialActionPlayFireworks.h"
#include "scripting/stages/TutorialActionPlayHeli.h"
#include "scripting/stages/TutorialActionReverseUnit.h"
#include "scripting/stages/TutorialActionSetAnimSpeed.h"
#include "scripting/stages/TutorialActionSwapMaterials.h"
#include "scripting/stages/TutorialActionWaitForAnim.h"
#include "scripting/tutorial/TutorialBase.h"
#include "tests/support/AnimatorRig.h"
#include "tests/world/walkers/WalkersFixture.h"
#include "world/walkers/BezierPath.h"

using engine::Vector2;
using engine::Vector3;

namespace {

using Lines = std::vector<std::string>;

// One controller on an object of its own, its stages in the order added, and the interface targets it begins
// with; 0.1 s frames.
class VisualStagesTest : public walkertest::WalkersFixture {
protected:
    // The journal is static and outlives a test, so it is emptied both here and in the destructor.
    // The holder is switched off before the script is added and stays off until Run, so the script
    // is first enabled when its stages and targets are in place.
    VisualStagesTest() {
        StageJournal::Lines().clear();
        holder = engine::Object::Create("Script");
        holder->SetActive(false);
        script = holder->AddComponent<TutorialBase>();
    }
    // Touches only the journal, not the holder, so a test may destroy the holder itself.
    ~VisualStagesTest() override { StageJournal::Lines().clear(); }

    // Puts each stage on a child object of the holder, so destroying the holder takes the stages
    // along. The order of the Add calls is the order in which the script plays them; the returned
    // pointer is for setting fields before Run.
    template <class T>
    T* Add(const std::string& name = "Stage") {
        T* stage = engine::Object::Create(name, holder)->AddComponent<T>();
        script->Stages.emplace_back(stage);
        return stage;
    }
    // Begins the script with the objects as its interface targets.
    void Run(const std::vector<engine::Object*>& targets) {
        // Targets are appended, not replaced. A test that calls Run a second time has to clear
        // uiTargets first, or the earlier objects are still targets, and still the first ones.
        for (engine::Object* target : targets)
            script->uiTargets.emplace_back(target);
        // This changes nothing on a second Run, because the holder is already active by then; the
        // explicit RefreshLinks below is what reaches the newly added stages.
        holder->SetActive(true);
        // Stages added after the script was enabled are linked here.
        script->RefreshLinks();
        script->Begin();
    }
    // The listener is itself a handler on the walker's events. A watched walker therefore keeps an
    // OnStop count of 1 after the stage's own handler has gone, while an unwatched one drops to 0.
    walkertest::Heard& Watch(Unit& unit) {
        walkertest::Heard& heard = watched.emplace_back();
        Listen(unit, heard);
        return heard;
    }
    // Builds a straight path of three nodes, one unit apart along x, beginning at the given point.
    // A walker that follows it ends at from + (2, 0, 0); Hop(Vector3(3, 0, 2)) ends at (5, 0, 2).
    static BezierPath* Hop(Vector3 from) {
        engine::Object* hop = engine::Object::Create("Hop");
        auto* path = hop->AddComponent<BezierPath>();
        for (Vector3 at : {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{2, 0, 0}}) {
            engine::Object* node = engine::Object::Create("Node", hop);
            node->GetTransform().SetPosition(at + from);
            path->Nodes.emplace_back(node);
        }
        return path;
    }
    // The animator sits on a child and not on the returned object, so a stage given this object
    // has to search below its target to find it.
    static engine::Object* Animated(const std::string& name, engine::Animator** animator = nullptr) {
        engine::Object* object = engine::Object::Create(name);
        engine::Object* look = engine::Object::Create("look", object);
        engine::Animator* added = testsupport::AddRigAnimator(*look);
        if (animator) *animator = added;
        return object;
    }

    engine::Object* holder = nullptr;
    TutorialBase* script = nullptr;
    // A deque, because Watch hands out references and the listeners go on writing to them: adding
    // at the end of a deque leaves earlier elements where they are, which a growing vector would
    // not.
    std::deque<walkertest::Heard> watched;
};

TEST_F(VisualStagesTest, MoveUnitSendsTheFirstWalkerOnlyOrEveryOneAndCompletesWhenTheLastOfThemHasArrived) {
    struct Case {
        bool firstOnly;
        std::vector<int> stopsExpected;
    };
    for (const Case& c : {Case{true, {1, 0, 0}}, Case{false, {1, 1, 1}}}) {
        // Only the script's list forgets the previous case's stage; its object stays below the
        // holder.
        script->Stages.clear();
        auto* move = Add<TutorialActionMove>();
        move->Target = Vector3(3, 0, 0);
        move->FirstTargetOnly = c.firstOnly;
        std::vector<engine::Object*> objects;
        std::vector<Unit*> units;
        for (float z : {0.0f, 2.0f, 4.0f}) {
            // The walker sits below the target object.
            engine::Object* target = engine::Object::Create("Target");
            units.push_back(MakeUnit(Vector3(0, 0, z), target));
            objects.push_back(target);
        }
        std::vector<walkertest::Heard*> heard;
        for (Unit* unit : units)
            heard.push_back(&Watch(*unit));
        script->uiTargets.clear();
        Run(objects);
        // The wait list holds just the walkers that were sent, and it has to be empty again before
        // the stage counts as complete.
        EXPECT_EQ(move->waitList.size(), c.firstOnly ? 1u : 3u);
        Frames(2);
        EXPECT_FALSE(move->IsComplete());
        // The second walker tells the cases apart: it stands still when only the first target is
        // sent.
        EXPECT_EQ(units[1]->IsWalking(), !c.firstOnly);
        Seconds(10.0f);
        EXPECT_TRUE(move->IsComplete()) << c.firstOnly;
        EXPECT_TRUE(move->waitList.empty());
        for (size_t i = 0; i < units.size(); ++i)
            EXPECT_EQ(heard[i]->stops, c.stopsExpected[i]) << c.firstOnly << " walker " << i;
        // Arrival is checked with a tolerance, as a walker need not stop exactly on the point.
        EXPECT_LT(Flat(units[0]->GetTransform().Position(), Vector3(3, 0, 0)), 0.6f);
        // The one handler left is the listener from Watch. A count of 2 would mean that the stage
        // stayed subscribed and would hear of later walks too.
        for (Unit* unit : units)
            EXPECT_EQ(unit->OnStop.Count(), 1u) << "the stage's handler left with the stop";
    }
}

TEST_F(VisualStagesTest, MoveUnitWithAnAreaCompletesWhenTheWalkIntoTheAreaEndsAndTheWalkerStrollsOn) {
    auto* move = Add<TutorialActionMove>();
    move->Target = Vector3(8, 0, -3);
    move->AreaSize = Vector2(4, 2);
    Unit* unit = MakeUnit();
    Run({&unit->Owner()});
    Seconds(5.0f);
    EXPECT_FALSE(move->IsComplete()) << "still on its way to the area";
    ASSERT_TRUE(unit->IsWalking());
    Seconds(10.0f);
    EXPECT_TRUE(move->IsComplete());
    // Target is the centre of the area and AreaSize its full extent, so half of each side counts:
    // x within 8 ± 2 and z within -3 ± 1. The extra 0.55 leaves room for where the walk ends and
    // for strolling since.
    EXPECT_LE(std::abs(unit->GetTransform().Position().x - 8.0f), 2.0f + 0.55f);
    EXPECT_LE(std::abs(unit->GetTransform().Position().z + 3.0f), 1.0f + 0.55f);
    EXPECT_TRUE(unit->IsWalking()) << "strolling on about the area";
    EXPECT_FALSE(script->IsPlaying());
}

TEST_F(VisualStagesTest, AWalkerAlreadyOnItsWayIsWaitedForUntilItArrivesWhereTheStageSentIt) {
    auto* move = Add<TutorialActionMove>("Move");
    move->Target = Vector3(3, 0, 0);
    auto* path = Add<TutorialActionMovePath>("Path");
    path->Path = Hop(Vector3(3, 0, 2));
    Unit* unit = MakeUnit();
    walkertest::Heard& heard = Watch(*unit);
    // This walk leads away from the stage's target. If its end were taken for the arrival, the
    // stage would complete with the walker on the wrong side, which the distance check below would
    // show.
    unit->Move(Vector3(-6, 0, 0));
    Frames(2);
    Run({&unit->Owner()});
    // Sending the walker ends its old walk and raises a stop while the script begins. The stage
    // must not count that stop as its own, hence the check two frames later that it is still
    // waiting.
    EXPECT_EQ(heard.stops, 1) << "the walk it was on ended";
    Frames(2);
    EXPECT_FALSE(move->IsComplete());
    // Steps one frame at a time and leaves the loop in the frame in which the stage completes,
    // because the path stage starts right then and would carry the walker away from the point
    // being measured. The limit of 100 frames, or 10 s, keeps a failure from hanging the test.
    for (int i = 0; i < 100 && !move->IsComplete(); ++i)
        Frames(1);
    EXPECT_LT(Flat(unit->GetTransform().Position(), Vector3(3, 0, 0)), 0.6f) << "it ended where it was sent";
    EXPECT_TRUE(path->IsPlaying()) << "on its way along the path";
    for (int i = 0; i < 200 && path->IsPlaying(); ++i)
        Frames(1);
    EXPECT_FALSE(path->IsPlaying());
    // The last node of the hop: (3, 0, 2) + (2, 0, 0).
    EXPECT_LT(Flat(unit->GetTransform().Position(), Vector3(5, 0, 2)), 0.6f);
}

TEST_F(VisualStagesTest, TheMoveKindsCompleteAtOnceWhenNoTargetHasAWalker) {
    auto* move = Add<TutorialActionMove>("Move");
    auto* path = Add<TutorialActionMovePath>("Path");
    path->Path = Hop({});
    Add<FixtureCondition>("Next");
    Run({engine::Object::Create("Plain"), engine::Object::Create("Other")});
    // No frame has been stepped, so both stages completed inside Begin. Waiting for a stop would
    // block the script for good here, since there is no walker to raise one.
    EXPECT_TRUE(move->IsComplete());
    EXPECT_TRUE(path->IsComplete());
    EXPECT_EQ(StageJournal::Lines(), Lines{"FixtureWait:begin"});
}

TEST_F(VisualStagesTest, MoveUnitPathWithoutWaitingGoesOnWhileTheWalkersWalkAndWithoutAPathSaysSo) {
    auto* path = Add<TutorialActionMovePath>("Path");
    path->Path = Hop(Vector3(5, 0, 5));
    path->WaitForComplete = false;
    path->FirstTargetOnly = false;
    auto* unpathed = Add<TutorialActionMovePath>("Unpathed");
    Add<FixtureCondition>("Next");
    Unit* first = MakeUnit(Vector3(5, 0, 5));
    Unit* second = MakeUnit(Vector3(5, 0, 6));
    walkertest::Heard& heard = Watch(*first);
    Run({&first->Owner(), &second->Owner()});
    EXPECT_TRUE(path->IsComplete());
    EXPECT_TRUE(unpathed->IsComplete());
    // One error for the stage, although it has two targets. The stage without a path still
    // completes, so the script is not held up by it.
    EXPECT_EQ(log.Errors(), Lines{"Path not specified!"});
    EXPECT_EQ(StageJournal::Lines(), Lines{"FixtureWait:begin"});
    Frames(3);
    EXPECT_TRUE(first->IsWalking());
    EXPECT_TRUE(second->IsWalking());
    Seconds(20.0f);
    // The walk outlasts the stage that started it. Its stop is heard by the listener, removes the
    // stage's handler and leaves the script where it was, so the journal gains no second line.
    EXPECT_EQ(heard.stops, 1);
    EXPECT_EQ(first->OnStop.Count(), 1u) << "the ended stage's handler left at the stop";
    EXPECT_EQ(StageJournal::Lines(), Lines{"FixtureWait:begin"}) << "a late stop moves nothing on";
}

TEST_F(VisualStagesTest, AStageThatEndedOrWentBeforeItsWalkersStoppedIsNotCalledByTheirStops) {
    // The script stops while its stage waits: the walker goes on, and its stop finds the stage ended.
    auto* move = Add<TutorialActionMove>("Move");
    move->Target = Vector3(4, 0, 0);
    Unit* unit = MakeUnit();
    Run({&unit->Owner()});
    Frames(2);
    // Ends the stage but not the walk. The handler may stay on OnStop until the walker stops,
    // which is why its count is read only after ten more seconds; the walker is not watched, so 0
    // is expected.
    script->Stop();
    EXPECT_FALSE(move->IsPlaying());
    Seconds(10.0f);
    EXPECT_EQ(unit->OnStop.Count(), 0u);
    EXPECT_FALSE(script->IsPlaying());

    // Begun again, its walker is sent afresh; a walker of the first run stopping now would not end it early.
    Unit* late = MakeUnit(Vector3(0, 0, 3));
    // Assigned anew instead of going through Run, which would append the first walker a second
    // time. The holder is active and the stage linked already, so Begin alone is enough.
    script->uiTargets = {&unit->Owner()};
    move->FirstTargetOnly = false;
    script->uiTargets.emplace_back(&late->Owner());
    script->Begin();
    Frames(1);
    // The stage goes with its script's object while both walk; their stops reach nothing.
    engine::DestroyNow(holder);
    Seconds(10.0f);
    EXPECT_FALSE(unit->IsWalking());
    EXPECT_FALSE(late->IsWalking());
    EXPECT_EQ(unit->OnStop.Count(), 0u);
    EXPECT_EQ(late->OnStop.Count(), 0u);
}

TEST_F(VisualStagesTest, WaitForAnimEndsTheRestOfTheCycleAndTheOffsetAfterTheFrameThatFollowsBegin) {
    engine::Animator* animator = nullptr;
    engine::Object* dancer = Animated("Dancer", &animator);
    // The object without an animator comes first in the targets on purpose: the stage has to pass
    // over it and time its wait by the dancer.
    auto* wait = Add<TutorialActionWaitForAnim>();
    wait->Offset = 0.5f;
    Add<FixtureCondition>("Next");
    // Quarter-second frames keep the clock exact.
    runtime.Step(0.25f);
    // A quarter through the two seconds of Idle, held there: 0.5 + 2 x 0.75 is left.
    animator->Play("Idle", 0, 0.25f);
    // With the animator frozen, its state never reaches the end of the cycle. The stage can
    // complete only by counting down the time it worked out, not by watching the animator.
    animator->SetSpeed(0.0f);
    Run({engine::Object::Create("Plain"), dancer});
    EXPECT_FALSE(wait->IsComplete());
    // This step is the frame that follows Begin and uses up none of the wait. The 2 s are counted
    // from here: seven steps make 1.75 s, and the eighth completes the stage.
    runtime.Step(0.25f);
    for (int i = 0; i < 7; ++i)
        runtime.Step(0.25f);
    EXPECT_FALSE(wait->IsComplete()) << "1.75 s after the frame that followed Begin";
    runtime.Step(0.25f);
    EXPECT_TRUE(wait->IsComplete()) << "2 s after";
    EXPECT_EQ(StageJournal::Lines(), Lines{"FixtureWait:begin"});
}

TEST_F(VisualStagesTest, WaitForAnimWithoutAnAnimatedTargetCompletesAtOnce) {
    engine::Animator* animator = nullptr;
    engine::Object* resting = Animated("Resting", &animator);
    // Interface targets count only with an animator that runs.
    animator->SetEnabled(false);
    auto* wait = Add<TutorialActionWaitForAnim>();
    Run({resting});
    EXPECT_TRUE(wait->IsComplete());
}

TEST_F(VisualStagesTest, PlayAnimPlaysAStateByItsHashedNameSetsParametersAndOnlyWarnsForWhatIsMissing) {
    engine::Animator* animator = nullptr;
    engine::Object* dancer = Animated("Dancer", &animator);
    auto* wave = Add<TutorialActionPlayAnim>("Wave");
    wave->AnimationName = "Wave";
    auto* missing = Add<TutorialActionPlayAnim>("Missing");
    missing->AnimationName = "Moonwalk";
    auto* open = Add<TutorialActionPlayAnim>("Open");
    open->AnimationName = "open";
    open->UsageMode = TutorialActionPlayAnim::Mode::Bool;
    auto* level = Add<TutorialActionPlayAnim>("Level");
    level->AnimationName = "level";
    level->UsageMode = TutorialActionPlayAnim::Mode::Float;
    level->Value = 0.75f;
    auto* speed = Add<TutorialActionSetAnimSpeed>("Speed");
    speed->Speed = 2.0f;
    Add<FixtureCondition>("Next");
    Frames(1);
    // Each of the five stages meets both targets in turn, the dancer first. The bare object thus
    // yields one warning per stage, and the dancer one more for the state it lacks, six in all and
    // in stage order. None of them stops the script.
    Run({dancer, engine::Object::Create("Bare")});

    EXPECT_EQ(StageJournal::Lines(), Lines{"FixtureWait:begin"});
    // The unknown state of the second stage left the first stage's choice in place, so Wave is
    // still current.
    EXPECT_EQ(animator->CurrentState(0).shortNameHash, StringHashed("Wave").Hash());
    EXPECT_TRUE(animator->GetBool("open"));
    EXPECT_FLOAT_EQ(animator->GetFloat("level"), 0.75f);
    EXPECT_FLOAT_EQ(animator->Speed(), 2.0f);
    EXPECT_EQ(
        log.Warnings(),
        (Lines{"Object Bare does not have an animation controller",
               "Object Dancer does not have animaion with name Moonwalk",
               "Object Bare does not have an animation controller", "Object Bare does not have an animation controller",
               "Object Bare does not have an animation controller", "Object Bare does not have animator components!"}));
    // The names are built from the current field values; a speed of 2.0 is written without
    // decimals.
    EXPECT_EQ(wave->name(), "PlayAnim: Wave");
    EXPECT_EQ(speed->name(), "SetAnimSpeed: 2");
}

TEST_F(VisualStagesTest, PlayEffectPlaysAtThePointOrTheFirstInterfaceTargetAndWithNoTargetsNothing) {
    struct Case {
        bool atTarget;
        bool withTarget;
        std::vector<Vector3> played;
    };
    const Vector3 point(1, 2, 3);
    const Vector3 spot(4, 0, 4);
    for (const Case& c : {Case{false, false, {point}}, Case{true, true, {spot}}, Case{true, false, {}}}) {
        // Everything the previous case left behind is dropped. The targets matter most: with the
        // second case's spot still in the list, the third would play an effect there instead of
        // none.
        script->Stop();
        script->Stages.clear();
        script->uiTargets.clear();
        effects.played.clear();
        auto* effect = Add<TutorialActionPlayEffect>();
        effect->atTarget = c.atTarget;
        effect->position = point;
        engine::Object* target = engine::Object::Create("Spot");
        target->GetTransform().SetPosition(spot);
        Run(c.withTarget ? std::vector<engine::Object*>{target} : std::vector<engine::Object*>{});
        EXPECT_TRUE(effect->IsComplete());
        // Asserted, not just expected, because the loop below indexes the recorded effects by the
        // expected count.
        ASSERT_EQ(effects.played.size(), c.played.size()) << c.atTarget << c.withTarget;
        for (size_t i = 0; i < c.played.size(); ++i) {
            EXPECT_EQ(effects.played[i].name, "Puff");
            EXPECT_EQ(effects.played[i].position, c.played[i]);
        }
        EXPECT_EQ(effect->name(), c.atTarget ? "PlayEffect: Puff at target" : "PlayEffect: Puff at position");
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(VisualStagesTest, FaceDirectionTurnsAMirroredLookBackAndMirrorsAPlainOne) {
    Unit* mirrored = MakeUnit();
    Look(*mirrored).Reverted(true);
    Unit* plain = MakeUnit();
    auto* back = Add<TutorialActionReverseUnit>("Back");
    back->IsReversed = false;
    Run({&mirrored->Owner()});
    EXPECT_FALSE(Look(*mirrored).Reverted());
    // The owner's own x scale must come out positive as well, so the look is not left flipped
    // through its parent.
    EXPECT_LT(0.0f, mirrored->Owner().GetTransform().LocalScale().x);

    script->Stages.clear();
    // IsReversed is left at its default here, which mirrors the look.
    Add<TutorialActionReverseUnit>("Turn");
    script->uiTargets.clear();
    Run({&plain->Owner()});
    EXPECT_TRUE(Look(*plain).Reverted());
}

TEST_F(VisualStagesTest, SwapMaterialGivesEverySpriteBelowTheTargetsTheMaterialInactiveOnesIncluded) {
    engine::Object* house = engine::Object::Create("House");
    auto* roof = engine::Object::Create("roof", house)->AddComponent<engine::SpriteRenderer>();
    engine::Object* hidden = engine::Object::Create("hidden", house);
    hidden->SetActive(false);
    auto* door = hidden->AddComponent<engine::SpriteRenderer>();
    auto* swap = Add<TutorialActionSwapMaterials>();
    swap->Material = std::make_shared<engine::Material>("grey");
    Run({house});
    // Compares the pointers, so each renderer has to hold the very same material and not an equal
    // copy.
    EXPECT_EQ(roof->SharedMaterial(), swap->Material);
    EXPECT_EQ(door->SharedMaterial(), swap->Material);
}

TEST_F(VisualStagesTest, PlayHeliAndFireworksCompleteAtOnceTheFireworksSayingSoWithoutAShow) {
    auto* heli = Add<TutorialActionPlayHeli>("Heli");
    auto* fireworks = Add<TutorialActionPlayFireworks>("Fireworks");
    Add<FixtureCondition>("Next");
    // Neither stage needs a target. Nothing sets up a show for the fireworks, so that stage logs
    // an error, completes all the same and lets the marker begin.
    Run({});
    EXPECT_TRUE(heli->IsComplete());
    EXPECT_TRUE(fireworks->IsComplete());
    EXPECT_EQ(heli->name(), "PlayHeli");
    EXPECT_EQ(log.Errors(), Lines{"Fireworks is null"});
    EXPECT_EQ(StageJournal::Lines(), Lines{"FixtureWait:begin"});
}

}  // namespace
