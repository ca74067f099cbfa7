/*
 * Steps tutorials and single stages by hand and compares the journal, the flags and the current
 * stage after each step. Completing the current stage ends it and begins the next before Complete
 * returns, whereas completing another stage only sets its flag. A delayed completion needs frames
 * to pass and an active own player. The last tests leave the scripts aside and use bare objects,
 * to show how a stage finds its owner and how its flags change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TutorialFixture.h"
#include "engine/log/Log.h"
#include "foundation/Extensions.h"
#include "scripting/tutorial/TutorialBase.h"
#include "scripting/tutorial/TutorialPrefab.h"
#include "scripting/tutorial/Tutorials.h"

namespace {

using Lines = std::vector<std::string>;

class TutorialStageTest : public TutorialFixture {};

TEST_F(TutorialStageTest, AStageCompletingInsideBeginHasEndedAndTheNextHasBegunWhenCompleteReturns) {
    Tutorial* mixed = Script("Mixed");
    mixed->Begin();
    // A's End runs inside its Begin, and B's code after Complete runs once C is already running.
    EXPECT_EQ(Journal(), (Lines{"A:begin", "A:end", "B:begin", "B:end", "C:begin", "B:after"}));
    EXPECT_EQ(mixed->currentStage(), StageAt(mixed, "C"));
    EXPECT_TRUE(StageAt(mixed, "A")->IsComplete());
    EXPECT_FALSE(StageAt(mixed, "A")->IsPlaying());
}

// The second call finds A no longer current, so it moves nothing. Had it advanced again, B would
// have ended too and the journal would hold B:end.
TEST_F(TutorialStageTest, ACompleteTwiceAdvancesOnce) {
    Tutorial* waits = Script("Waits");
    waits->Begin();
    TutorialStage* a = StageAt(waits, "A");
    a->Complete();
    a->Complete();
    EXPECT_EQ(waits->currentStage(), StageAt(waits, "B"));
    EXPECT_EQ(Journal(), (Lines{"A:begin", "A:end", "B:begin"}));
}

TEST_F(TutorialStageTest, ACompletionOutOfTurnOnlyRecordsAndTheStageRunsAgainWhenReached) {
    Tutorial* waits = Script("Waits");
    waits->Begin();
    TutorialStage* b = StageAt(waits, "B");
    // B is not current here, so its End does not run and A keeps its turn.
    b->Complete();
    EXPECT_EQ(waits->currentStage(), StageAt(waits, "A"));
    EXPECT_TRUE(b->IsComplete());
    EXPECT_FALSE(b->IsPlaying());

    // Reaching B begins it afresh and clears the flag set early; a stage completed ahead of its
    // turn is therefore not skipped.
    StageAt(waits, "A")->Complete();
    EXPECT_EQ(waits->currentStage(), b);
    EXPECT_FALSE(b->IsComplete());
    EXPECT_TRUE(b->IsPlaying());
    EXPECT_EQ(Journal(), (Lines{"A:begin", "A:end", "B:begin"}));
}

TEST_F(TutorialStageTest, ACompletionWithNoCurrentStageMovesNothing) {
    Tutorial* waits = Script("Waits");
    TutorialStage* a = StageAt(waits, "A");
    // The flag is set without running End, which is why the journal below starts with A:begin. An
    // index of -1 means that no stage is current.
    a->Complete();  // before any Begin
    EXPECT_TRUE(a->IsComplete());
    EXPECT_FALSE(waits->IsPlaying());
    EXPECT_EQ(waits->stageIndex, -1);

    waits->Begin();
    waits->Stop();
    // Stop has already ended A, the source of A:end, and no stage is current any more, so B's
    // completion starts nothing.
    StageAt(waits, "B")->Complete();  // after a stop
    EXPECT_FALSE(waits->IsPlaying());
    EXPECT_EQ(Journal(), (Lines{"A:begin", "A:end"}));
}

TEST_F(TutorialStageTest, ADelayedCompletionReadsCompleteAtOnceAndMovesOnAfterItsWait) {
    struct Case {
        float seconds;
        int framesStill;  // frames of 0.5 s after which the stage is still current
        int framesMoved;  // ... and after which the controller has moved on
    };
    // With frames of 0.5 s, a wait of 2.5 s is still running after 4 frames (2.0 s) and over after
    // 6 (3.0 s); the frame that lands exactly on 2.5 s is left open. A negative wait moves on
    // within one frame, but not inside the call.
    for (const Case& c : {Case{-1.0f, 0, 1}, Case{2.5f, 4, 6}}) {
        SCOPED_TRACE(c.seconds);
        Journal().clear();
        Tutorial* waits = Script("Waits");
        waits->Begin();
        TutorialStage* a = StageAt(waits, "A");
        a->CompleteDelayed(c.seconds);
        // The flag is already set while the stage is still current, so IsComplete alone does not
        // tell that the controller has moved on.
        EXPECT_TRUE(a->IsComplete());
        Frames(c.framesStill, 0.5f);
        EXPECT_EQ(waits->currentStage(), a);
        Frames(c.framesMoved - c.framesStill, 0.5f);
        EXPECT_EQ(waits->currentStage(), StageAt(waits, "B"));
        // Script loads the scene once and returns the same tutorial for the next case, so it has
        // to be stopped before it can begin again.
        waits->Stop();
    }
}

TEST_F(TutorialStageTest, ADelayedCompletionWithoutAnActivePlayerLeavesTheStageUnfinished) {
    Tutorial* waits = Script("Waits");
    waits->Begin();
    own->engine::Behaviour::SetEnabled(false);  // the player itself, not its parts
    TutorialStage* a = StageAt(waits, "A");
    // The player is needed at the moment of the call. Enabling it afterwards does not revive the
    // request: a wait of -1 would have moved on after one frame, and A is still current after
    // three.
    a->CompleteDelayed(-1.0f);
    EXPECT_FALSE(a->IsComplete());
    own->engine::Behaviour::SetEnabled(true);
    Frames(3);
    EXPECT_EQ(waits->currentStage(), a);
}

TEST_F(TutorialStageTest, ADelayedCompletionWhoseStageAndBranchWentChangesNothing) {
    Tutorial* linear = Script("Linear");
    linear->Begin();
    auto* branch = StageAt<TutorialPrefab>(linear, "Branch");
    // Held as a Ref because it reads null once the stage is destroyed, where a raw pointer would
    // dangle.
    engine::Ref<TutorialStage> a = StageAt(linear, "Branch/A");
    a->CompleteDelayed(1.0f);
    engine::DestroyNow(&branch->Owner());  // the branch and its stages go during the wait
    // Two seconds, well past the wait of one. The outer tutorial stays on index 0, and A's End is
    // not written, since destroying a stage does not end it.
    Frames(4, 0.5f);
    EXPECT_EQ(a, nullptr);
    EXPECT_TRUE(linear->IsPlaying());
    EXPECT_EQ(linear->stageIndex, 0);
    EXPECT_EQ(Journal(), (Lines{"A:begin"}));
}

TEST_F(TutorialStageTest, AStageIsNamedByItsCustomNameOrTheLastPartOfItsKindsName) {
    engine::Object* object = engine::Object::Create("stages");
    struct Case {
        TutorialStage* stage;
        std::string autoname;
    };
    // "Conditions/FixtureWait" gives "FixtureWait", a name without a slash is taken whole, and a
    // kind that declares none gives an empty name. A custom name then takes precedence over each
    // of them.
    for (const Case& c :
         {Case{object->AddComponent<FixtureCondition>(), "FixtureWait"},
          Case{object->AddComponent<FixtureConditionTrue>(), "Already"},
          Case{object->AddComponent<FixtureNameless>(), ""}, Case{object->AddComponent<TutorialPrefab>(), "Linear"}}) {
        EXPECT_EQ(c.stage->Autoname(), c.autoname);
        EXPECT_EQ(c.stage->name(), c.autoname);
        c.stage->SetName("Greeting");
        EXPECT_EQ(c.stage->name(), "Greeting");
        EXPECT_EQ(c.stage->customName, "Greeting");
    }
    const engine::ClassInfo* prefab = engine::ClassRegistry::Global().Find("TutorialPrefab");
    EXPECT_EQ(Extensions::GetStaticFieldValue<std::string>(prefab, "Name"), "Branch/Linear");
    const engine::ClassInfo* base = engine::ClassRegistry::Global().Find("TutorialStage");
    EXPECT_EQ(Extensions::GetStaticFieldValue<std::string>(base, "Name"), "");
}

TEST_F(TutorialStageTest, OnlyAStageThatEnabledUpdatesGetsThemAndOnlyUntilItEnds) {
    Tutorial* updating = Script("Updating");
    updating->Begin();
    auto* u = StageAt<FixtureUpdating>(updating, "U");
    auto* n = StageAt<FixtureUpdating>(updating, "N");
    // Raises the event directly instead of running frames, so the number of updates is exact. U
    // uses up three of the five; N is current for the other two and counts none, because it did
    // not ask for updates.
    for (int i = 0; i < 5; ++i)
        Extensions::Execute(Tutorials::OnUpdate);
    EXPECT_EQ(u->updated, 3);  // it completed at its third and was taken off
    EXPECT_EQ(updating->currentStage(), n);
    EXPECT_EQ(n->updated, 0);
}

TEST_F(TutorialStageTest, WithTwoRegistryPartsEnabledAStageIsUpdatedOncePerFrame) {
    // A second registry beside the one on the own player. If each of them updated the stage, four
    // frames would count 8.
    engine::Object::Create("Friend Tutorials")->AddComponent<Tutorials>();
    Tutorial* updating = Script("Updating");
    auto* u = StageAt<FixtureUpdating>(updating, "U");
    // High enough that the stage does not complete and stop counting during the test.
    u->updates = 100;
    updating->Begin();
    Frames(4);
    EXPECT_EQ(u->updated, 4);
}

TEST_F(TutorialStageTest, AStageWithoutOwnerRecoversItFromAControllerOnItsObjectThatListsIt) {
    engine::Object* object = engine::Object::Create("Script");
    auto* stranger = object->AddComponent<TutorialBase>();
    auto* lister = object->AddComponent<TutorialBase>();
    auto* stage = object->AddComponent<FixtureCondition>();
    stage->customName = "Lost";
    lister->Stages.emplace_back(stage);  // listed after the controller linked its stages
    engine::LogCapture log;
    // The missing owner is logged first, then the controllers on the same object are searched for
    // one that lists the stage. The stranger was added earlier but has an empty list, so it is
    // passed over.
    stage->Complete();
    EXPECT_EQ(log.Errors(), (Lines{"Owner is not assigned: Lost"}));
    EXPECT_EQ(stage->GetOwner(), lister);
    EXPECT_NE(stage->GetOwner(), stranger);
    EXPECT_TRUE(stage->IsComplete());
}

TEST_F(TutorialStageTest, AStageWithoutOwnerThatNoControllerListsStaysCompleteWithTwoLines) {
    engine::Object* object = engine::Object::Create("Script");
    object->AddComponent<TutorialBase>();
    auto* stage = object->AddComponent<FixtureCondition>();
    engine::LogCapture log;
    // The only controller lists nothing, so the search fails and writes the second line. The
    // completion is kept all the same.
    stage->Complete();
    EXPECT_EQ(log.Errors(), (Lines{"Owner is not assigned: FixtureWait", "Owner not found in components!"}));
    EXPECT_EQ(stage->GetOwner(), nullptr);
    EXPECT_TRUE(stage->IsComplete());
}

TEST_F(TutorialStageTest, TheFlagsFollowTheStateTable) {
    auto* stage = engine::Object::Create("stage")->AddComponent<FixtureCondition>();
    // Reads as (playing, complete). The stage has no controller, so each change comes from the
    // call just made.
    auto state = [stage] { return std::pair(stage->IsPlaying(), stage->IsComplete()); };
    stage->StageEnd();  // from not started
    EXPECT_EQ(state(), std::pair(false, true));
    stage->StageBegin();
    EXPECT_EQ(state(), std::pair(true, false));
    // Resetting does nothing to a running stage; only after an end does it lead back to the
    // not-started state.
    stage->ResetComplete();
    EXPECT_EQ(state(), std::pair(true, false));
    stage->StageEnd();
    stage->ResetComplete();
    EXPECT_EQ(state(), std::pair(false, false));
    stage->StageBegin();
    stage->StageBegin();  // from running
    EXPECT_EQ(state(), std::pair(true, false));
}

}  // namespace
