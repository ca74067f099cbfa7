/*
 * Checks the tutorial sequencer: a controller begins its stages in turn, moves on when the current
 * one completes, and stops when the list runs out or a jump leaves it. Branches are stages with
 * lists of their own, run in order or in parallel, that complete towards their owner. Stages write
 * their begin and end to a journal, which the tests compare together with the notices and the
 * registry's state. Scene tutorials register with Tutorials while they play, whereas plain
 * controllers are found in TutorialBase::Active.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "TutorialFixture.h"
#include "engine/core/Runtime.h"
#include "entities/EntityBase.h"
#include "scripting/tutorial/RootTable.h"
#include "scripting/tutorial/TutorialActionPause.h"
#include "scripting/tutorial/TutorialBase.h"
#include "scripting/tutorial/TutorialParallel.h"
#include "scripting/tutorial/TutorialPrefab.h"
#include "scripting/tutorial/Tutorials.h"

namespace {

using Lines = std::vector<std::string>;

class TutorialControllerTest : public TutorialFixture {
protected:
    // Counts the stop and release notices of a controller.
    struct Notices {
        int stops = 0;
        int releases = 0;
    };
    // Returns a counter that both subscriptions write to by reference, so it has to outlive the
    // controller's notices.
    Notices& Watch(TutorialBase* controller) {
        Notices& n = notices.emplace_back();
        controller->OnStopEvent().Subscribe([&n](ITutorialStageController*) { ++n.stops; });
        controller->OnReleaseEvent().Subscribe([&n](ITutorialStageController*) { ++n.releases; });
        return n;
    }
    // A deque keeps references to its elements valid when more are added at the end; a vector
    // could move them and leave the subscriptions of Watch dangling.
    std::deque<Notices> notices;
};

// Runs each script through one way of advancing and compares the exact journal. In the first case
// C has begun and ended before "B:after" is written, so later stages can run while an earlier one
// is still busy.
TEST_F(TutorialControllerTest, TheCasesOfTheSequencerRunAsAuthored) {
    struct Case {
        std::string name;
        std::string script;
        std::function<void(TutorialControllerTest&, Tutorial*)> play;
        Lines journal;
        bool playing;
    };
    auto complete = [](Tutorial* t, const char* path) { TutorialFixture::StageAt(t, path)->Complete(); };
    const std::vector<Case> cases = {
        {"every stage completes inside Begin", "AtOnce", [](auto&, Tutorial* t) { t->Begin(); },
         Lines{"A:begin", "A:end", "B:begin", "B:end", "C:begin", "C:end", "B:after"}, false},
        {"a jump backwards runs the target and the later stages again", "Waits",
         [&](auto&, Tutorial* t) {
             t->Begin();
             complete(t, "A");
             complete(t, "B");
             t->StateChange(StageAt(t, "A"));
             // B had completed before the jump; going back to A clears that, or the sequence would
             // pass over B the second time.
             EXPECT_FALSE(StageAt(t, "B")->IsComplete());
             complete(t, "A");
         },
         Lines{"A:begin", "A:end", "B:begin", "B:end", "C:begin", "C:end", "A:begin", "A:end", "B:begin"}, true},
        {"a jump out of the list resets every stage and stops", "Waits",
         [&](auto&, Tutorial* t) {
             t->Begin();
             complete(t, "A");
             // The stage belongs to another script, so it is not begun here: the journal stops at
             // the end of B.
             t->StateChange(StageAt(Script("Mixed"), "C"));
             EXPECT_FALSE(StageAt(t, "A")->IsComplete());
         },
         Lines{"A:begin", "A:end", "B:begin", "B:end"}, false},
        {"a linear branch runs out and its owner moves on", "Linear",
         [&](auto&, Tutorial* t) {
             t->Begin();
             complete(t, "Branch/A");
             complete(t, "Branch/B");
             complete(t, "Branch/C");
         },
         Lines{"A:begin", "A:end", "B:begin", "B:end", "C:begin", "C:end", "D:begin"}, true},
        {"a linear branch passes over a stage already complete", "Linear",
         [&](auto&, Tutorial* t) {
             t->Begin();
             // B completes ahead of its turn and so writes neither begin nor end; when A is done
             // the branch goes straight to C.
             complete(t, "Branch/B");
             complete(t, "Branch/A");
         },
         Lines{"A:begin", "A:end", "C:begin"}, true},
        {"a branch whose last answers Stop waits at its end until resumed", "Holding",
         [&](auto&, Tutorial* t) {
             t->Begin();
             auto* branch = StageAt<TutorialPrefab>(t, "Branch");
             // The owner still has the branch as its current stage, so D cannot begin until
             // TryContinue lets the branch complete.
             EXPECT_TRUE(branch->paused);
             EXPECT_FALSE(branch->IsComplete());
             EXPECT_EQ(t->currentStage(), branch);
             branch->TryContinue();
         },
         Lines{"A:begin", "A:end", "D:begin"}, true},
        {"a parallel branch completes with its last child", "Parallel",
         [&](auto&, Tutorial* t) {
             t->Begin();
             // The children complete out of order, B before A, and the branch stays current until
             // C is done as well.
             complete(t, "Par/P2/B");
             complete(t, "Par/P1/A");
             EXPECT_EQ(t->currentStage(), StageAt(t, "Par"));
             complete(t, "Par/P3/C");
         },
         Lines{"A:begin", "B:begin", "C:begin", "B:end", "A:end", "C:end", "D:begin"}, true},
        {"with AnyIsFine the first complete child completes it and the others end", "AnyParallel",
         [&](auto&, Tutorial* t) {
             t->Begin();
             complete(t, "Par/P2/B");
         },
         Lines{"A:begin", "B:begin", "C:begin", "B:end", "A:end", "C:end", "D:begin"}, true},
        {"an empty parallel branch completes in its Begin", "EmptyParallel", [&](auto&, Tutorial* t) { t->Begin(); },
         Lines{"D:begin"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal().clear();
        Tutorial* script = Script(c.script);
        // Several cases share a script, and completed stages are passed over, so marks left by an
        // earlier case would change the journal.
        for (TutorialStage* stage : script->GetStages())
            stage->ResetComplete();  // down the branches: the script runs as new
        c.play(*this, script);
        EXPECT_EQ(Journal(), c.journal);
        EXPECT_EQ(script->IsPlaying(), c.playing);
        // Comes after the comparisons, because stopping a script that still plays ends its current
        // stage and would add to the journal.
        script->Stop();
    }
}

// Swaps the waiting stage of the first child for one that completes in its own begin. B and C then
// get an end without a begin, so ending a stage has to work on one that was not started.
TEST_F(TutorialControllerTest, AParallelBranchStartsNoFurtherChildOnceItIsComplete) {
    Tutorial* any = Script("AnyParallel");
    auto* first = StageAt<TutorialPrefab>(any, "Par/P1");
    first->RemoveStage(0);
    auto* done = first->AddStage<FixtureConditionTrue>();
    ASSERT_NE(done, nullptr);
    // The journal prints this name, so it must be set before Begin.
    done->customName = "Now";
    any->Begin();
    // P1 completes at once with its only stage, which completes the branch: P2 and P3 never begin, but end.
    EXPECT_EQ(Journal(), (Lines{"Now:begin", "Now:end", "B:end", "C:end", "D:begin"}));
}

// Stages added during a run last as long as that run. The pause goes to the end of the list and
// the second addition to index 1, behind A, which is running; leaving the branch destroys both and
// restores the authored list.
TEST_F(TutorialControllerTest, ALinearBranchDestroysTheStagesItAddedAndGetsItsAuthoredListBack) {
    Tutorial* linear = Script("Linear");
    auto* branch = StageAt<TutorialPrefab>(linear, "Branch");
    // Copied before Begin, since the branch's own list changes while it runs.
    const std::vector<engine::Ref<TutorialStage>> authored = branch->Stages;
    EXPECT_EQ(branch->GetCost(), 3);
    linear->Begin();
    engine::Ref<TutorialStage> pause = branch->AddPause();
    engine::Ref<TutorialStage> added = branch->AddStage("FixtureCondition", 1);
    ASSERT_TRUE(pause && added);
    EXPECT_EQ(pause->GetOwner(), branch);
    EXPECT_EQ(branch->Stages[1], added);
    EXPECT_EQ(branch->LastStage(), pause.Get());
    EXPECT_EQ(branch->GetCost(), 4);  // the authored stages while it runs

    linear->StateChange(StageAt(linear, "D"));  // the owner leaves the branch
    EXPECT_EQ(pause, nullptr);
    EXPECT_EQ(added, nullptr);
    EXPECT_EQ(branch->Stages, authored);
    // The stored authored list is given up once it has been put back, and an index of -1 marks a
    // branch that is not running.
    EXPECT_FALSE(branch->sourceStages.has_value());
    EXPECT_EQ(branch->stageIndex, -1);
}

TEST_F(TutorialControllerTest, AnEmptyLinearBranchCostsTwoAndCompletesAtOnce) {
    Tutorial* linear = Script("Linear");
    auto* branch = StageAt<TutorialPrefab>(linear, "Branch");
    // Removing index 0 shortens the list by one, so the loop ends when the branch is empty.
    while (!branch->Stages.empty())
        branch->RemoveStage(0);
    branch->RemoveStage(5);  // outside: nothing
    EXPECT_EQ(branch->GetCost(), 2);
    linear->Begin();
    EXPECT_EQ(Journal(), (Lines{"D:begin"}));
}

TEST_F(TutorialControllerTest, RefreshingABranchDropsItsMissingStagesWithAWarning) {
    Tutorial* linear = Script("Linear");
    auto* branch = StageAt<TutorialPrefab>(linear, "Branch");
    // Destroying B leaves a null entry at index 1 of A, B, C. RefreshLinks removes it, which
    // leaves two stages and one warning naming that position.
    engine::DestroyNow(StageAt(linear, "Branch/B"));
    engine::LogCapture log;
    branch->RefreshLinks();
    EXPECT_EQ(log.Warnings(), (Lines{"Removing NULL stage for Branch at position 1"}));
    EXPECT_EQ(branch->Stages.size(), 2u);
}

// A stop notice does not prove that a controller has ended: after the refused Begin the tutorial
// still plays and A is still current, begun once. The release notice is the one that stays silent.
TEST_F(TutorialControllerTest, TheBeginOfARunningSceneTutorialIsRefusedWithItsStopNoticeOnly) {
    Tutorial* waits = Script("Waits");
    Notices& n = Watch(waits);
    waits->Begin();
    waits->Begin();
    EXPECT_EQ(n.stops, 1);
    EXPECT_EQ(n.releases, 0);
    EXPECT_TRUE(waits->IsPlaying());
    EXPECT_EQ(waits->currentStage(), StageAt(waits, "A"));
    EXPECT_EQ(Journal(), (Lines{"A:begin"}));
}

// Entity targets can still be read after Stop and are cleared by the next Begin, whereas the
// button put into the interface list survives both.
TEST_F(TutorialControllerTest, TargetsStayAfterAStopUntilTheNextBeginAndInterfaceTargetsStay) {
    Tutorial* waits = Script("Waits");
    waits->Begin();
    engine::Object* button = engine::Object::Create("button");
    StageAt(waits, "A")->UITargets()->emplace_back(button);
    auto* entity = engine::DataObject::Create<EntityBase>("entity");
    StageAt(waits, "A")->Targets()->emplace_back(entity);
    EXPECT_EQ(StageAt(waits, "B")->GetTarget<EntityBase>(), entity);  // later stages share the lists
    waits->Stop();
    EXPECT_EQ(waits->targets.size(), 1u);
    waits->Begin();
    EXPECT_TRUE(waits->targets.empty());
    EXPECT_EQ(waits->uiTargets.size(), 1u);
}

// Every Stop that runs releases once, after the stop of the controller itself; a refused Begin releases nothing.
TEST_F(TutorialControllerTest, EveryWayAControllerStopsReleasesItOnce) {
    struct Case {
        std::string name;
        // Receives the running controller, its first stage and a stage from another script, which
        // serves as the way out of the list.
        std::function<void(TutorialBase*, TutorialStage* a, TutorialStage* outsider)> stop;
    };
    const std::vector<Case> cases = {
        {"the list runs out",
         [](TutorialBase* c, TutorialStage*, TutorialStage*) {
             for (auto& stage : c->GetStages())
                 stage->Complete();
         }},
        {"a jump out of the list", [](TutorialBase* c, TutorialStage*, TutorialStage* o) { c->StateChange(o); }},
        {"an outside Stop", [](TutorialBase* c, TutorialStage*, TutorialStage*) { c->Stop(); }},
        {"the registry's stop before another profile's load",
         [this](TutorialBase*, TutorialStage*, TutorialStage*) {
             Extensions::Execute(Player::OnBeforeLoad, own, false);
         }},
        {"a Stop after a Break",
         [](TutorialBase* c, TutorialStage*, TutorialStage*) {
             // Break followed by Stop must still add up to one release.
             c->Break();
             c->Stop();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tutorial* waits = Script("Waits");
        // Each case gets a new counter, so subscriptions made for earlier cases on the same script
        // cannot add to it.
        Notices& n = Watch(waits);
        waits->Begin();
        c.stop(waits, StageAt(waits, "A"), StageAt(Script("Mixed"), "C"));
        EXPECT_FALSE(waits->IsPlaying());
        EXPECT_EQ(n.releases, 1);
        EXPECT_EQ(n.stops, 0);  // a scene tutorial's end is the registry's to announce
    }
}

// With a null first stage Begin stops again at once, and the valid second stage is not tried: the
// journal shows a single begin, from the second run. Destroying the running controller ends its
// stage and releases it a second time.
TEST_F(TutorialControllerTest, AControllerWhoseFirstStageIsMissingOrThatIsDestroyedReleases) {
    engine::Object* object = engine::Object::Create("Step");
    auto* step = object->AddComponent<TutorialBase>();
    Notices& n = Watch(step);
    auto* stage = engine::Object::Create("stage", object)->AddComponent<FixtureCondition>();
    step->Stages = {nullptr, stage};
    step->Begin();
    EXPECT_FALSE(step->IsPlaying());
    EXPECT_EQ(n.releases, 1);
    EXPECT_EQ(n.stops, 1);  // a controller that is no scene tutorial raises its stop notice at each stop

    step->Stages = {stage};
    step->Begin();
    EXPECT_EQ(TutorialBase::Active().back(), step);
    // Taken before Destroy, so the test can see the object go without touching a dead pointer.
    engine::Ref<engine::Object> gone = object;
    step->Destroy();
    EXPECT_EQ(gone, nullptr);
    EXPECT_EQ(n.releases, 2);
    EXPECT_EQ(n.stops, 1);  // Destroy drops the stop subscribers first
    EXPECT_EQ(Journal(), (Lines{"FixtureWait:begin", "FixtureWait:end"}));
}

// Completing the single stage moves the index to 1, past the end of the list, so "continue 1" is
// heard before "stop".
TEST_F(TutorialControllerTest, AControllerIsActiveFromItsStartToItsStopAndRaisesTheGlobalNotices) {
    engine::Object* object = engine::Object::Create("Step");
    auto* step = object->AddComponent<TutorialBase>();
    auto* stage = engine::Object::Create("stage", object)->AddComponent<FixtureCondition>();
    step->Stages = {stage};
    step->RefreshLinks();
    Lines heard;
    auto a = TutorialBase::OnGlobalStartEvent.Subscribe([&](TutorialBase*) { heard.push_back("start"); });
    auto b = TutorialBase::OnGlobalStopEvent.Subscribe([&](TutorialBase*) { heard.push_back("stop"); });
    auto c = TutorialBase::OnGlobalStageBegin.Subscribe(
        [&](TutorialBase*, TutorialStage*) { heard.push_back("stage begin"); });
    auto d =
        TutorialBase::OnGlobalStageEnd.Subscribe([&](TutorialBase*, TutorialStage*) { heard.push_back("stage end"); });
    auto e = TutorialBase::OnGlobalContinueEvent.Subscribe(
        [&](TutorialBase*, int32_t at) { heard.push_back("continue " + std::to_string(at)); });
    step->Begin();
    EXPECT_EQ(TutorialBase::Active().size(), 1u);
    stage->Complete();
    EXPECT_TRUE(TutorialBase::Active().empty());
    EXPECT_EQ(heard, (Lines{"start", "stage begin", "stage end", "continue 1", "stop"}));
    // These events are static and the handlers write to the local list, so they must be removed
    // before the test returns.
    TutorialBase::OnGlobalStartEvent.Unsubscribe(a);
    TutorialBase::OnGlobalStopEvent.Unsubscribe(b);
    TutorialBase::OnGlobalStageBegin.Unsubscribe(c);
    TutorialBase::OnGlobalStageEnd.Unsubscribe(d);
    TutorialBase::OnGlobalContinueEvent.Unsubscribe(e);
}

// Playing is decided by the registry for a scene tutorial: Break leaves it registered and so still
// playing, and Stop takes it out. The begin and end notices carry the key "waits", one of each.
TEST_F(TutorialControllerTest, ASceneTutorialRegistersWhileItPlaysAndNeverEntersActive) {
    Tutorial* waits = Script("Waits");
    Lines heard;
    auto a =
        Tutorial::OnGlobalTutorialBegin.Subscribe([&](const std::string& key) { heard.push_back("begin " + key); });
    auto b = Tutorial::OnGlobalTutorialEnd.Subscribe([&](const std::string& key) { heard.push_back("end " + key); });
    waits->Begin();
    EXPECT_TRUE(Tutorials::IsPlaying(waits));
    EXPECT_TRUE(TutorialBase::Active().empty());
    waits->Break();  // still registered, so still playing
    EXPECT_TRUE(waits->IsPlaying());
    waits->Stop();
    EXPECT_FALSE(Tutorials::IsPlaying(waits));
    EXPECT_EQ(heard, (Lines{"begin waits", "end waits"}));
    // Static events again, with handlers that refer to a local list.
    Tutorial::OnGlobalTutorialBegin.Unsubscribe(a);
    Tutorial::OnGlobalTutorialEnd.Unsubscribe(b);
}

// The count goes from 1 at Begin to 0 when the play turns weak and back to 1 at Stop. Setting weak
// twice must not take away a second play, which would leave -1.
TEST_F(TutorialControllerTest, AWeakPlayIsNotCountedUntilItEnds) {
    Tutorial* waits = Script("Waits");
    waits->Begin();
    EXPECT_EQ(Tutorials::PlayCount(waits), 1);
    waits->SetIsWeak(true);
    EXPECT_EQ(Tutorials::PlayCount(waits), 0);
    waits->SetIsWeak(true);
    EXPECT_EQ(Tutorials::PlayCount(waits), 0);
    waits->Stop();
    EXPECT_EQ(Tutorials::PlayCount(waits), 1);
}

// Once starts with a play count of 0 but not with 1, EveryTime starts even with 4, and None does
// not start with 0. The rule must answer alike after a profile load and through TryBegin.
TEST_F(TutorialControllerTest, ASceneTutorialStartsAfterALoadOfTheOwnProfileByItsRule) {
    struct Case {
        Tutorial::AutoStartType rule;
        int32_t count;
        bool starts;
    };
    Tutorial* waits = Script("Waits");
    for (const Case& c :
         {Case{Tutorial::AutoStartType::None, 0, false}, Case{Tutorial::AutoStartType::Once, 0, true},
          Case{Tutorial::AutoStartType::Once, 1, false}, Case{Tutorial::AutoStartType::EveryTime, 4, true}}) {
        waits->AutoStart = c.rule;
        Tutorials::PlayeCountSet(waits, c.count);
        Extensions::Execute(Player::OnAfterLoaded, own, false);
        EXPECT_EQ(waits->IsPlaying(), c.starts);
        waits->Stop();
        // The play just stopped may have raised the count; without this reset Once would see 1 and
        // TryBegin would refuse.
        Tutorials::PlayeCountSet(waits, c.count);
        waits->TryBegin();
        EXPECT_EQ(waits->IsPlaying(), c.starts);
        waits->Stop();
    }
}

// At creates an entry with its stop subscription on first use and returns the same value
// afterwards, so 1 plus 1 is undone once as 2. The undo also removes the subscription, which is
// why a second run of the same root undoes nothing.
TEST_F(TutorialControllerTest, ARootTableUndoesOncePerRootWhenTheRootStops) {
    Lines undone;
    RootTable<int> table([&](ITutorialStageController* root, int& value) {
        // The question mark would show that the root handed to the undo is not a TutorialBase.
        undone.push_back(std::to_string(value) + (dynamic_cast<TutorialBase*>(root) ? "" : "?"));
        EXPECT_FALSE(table.Contains(root));  // out of the table before its undo
    });
    auto* step = engine::Object::Create("Step")->AddComponent<TutorialBase>();
    auto* stage = engine::Object::Create("stage", &step->Owner())->AddComponent<FixtureCondition>();
    step->Stages = {stage};
    step->RefreshLinks();
    step->Begin();
    table.At(stage->Root()) = 1;
    table.At(stage->Root()) += 1;                // the same entry, one subscription
    EXPECT_EQ(step->OnStopEvent().Count(), 2u);  // the controller's own and the table's
    step->Stop();
    EXPECT_EQ(undone, (Lines{"2"}));
    EXPECT_EQ(step->OnStopEvent().Count(), 1u);
    step->Begin();
    step->Stop();
    EXPECT_EQ(undone, (Lines{"2"}));
}

// A table bound to the stop notice keeps the entry of a scene tutorial past its normal end;
// passing true binds the undo to the release, which does come. Destroying the root then empties
// the first table with the undo count still at 1.
TEST_F(TutorialControllerTest, ARootTableCanUndoOnReleaseAndDropsADeadRootWithoutUndo) {
    int undos = 0;
    RootTable<int> onStop([&](ITutorialStageController*, int&) { ++undos; });
    RootTable<int> onRelease([&](ITutorialStageController*, int&) { ++undos; }, true);
    Tutorial* waits = Script("Waits");
    waits->Begin();
    onStop.At(waits) = 1;
    onRelease.At(waits) = 1;
    waits->Stop();  // a scene tutorial's normal end raises no stop notice
    EXPECT_EQ(undos, 1);
    EXPECT_TRUE(onStop.Contains(waits));
    EXPECT_FALSE(onRelease.Contains(waits));

    engine::DestroyNow(&waits->Owner());
    EXPECT_EQ(onStop.Size(), 0u);
    EXPECT_EQ(undos, 1);
}

// Until it asks for private storage, a branch hands out its owner's lists by the same pointer, so
// stages inside and outside it work on one set of targets. Weakness set on the branch likewise
// shows on the owner.
TEST_F(TutorialControllerTest, ABranchSharesItsOwnersFlagsAndKeepsPrivateTargetsWhenAsked) {
    Tutorial* linear = Script("Linear");
    auto* branch = StageAt<TutorialPrefab>(linear, "Branch");
    EXPECT_EQ(branch->Root(), linear);
    EXPECT_EQ(branch->Targets(), &linear->targets);
    EXPECT_EQ(branch->Conditions(), linear->Conditions());
    EXPECT_EQ(branch->GetNode(), &branch->GetTransform());
    linear->Begin();
    branch->SetIsWeak(true);
    EXPECT_TRUE(linear->IsWeak());
    EXPECT_EQ(branch->instanceName(), "Line_Linear");

    branch->privateTargetStorage = true;
    // Switched off and on after setting the flag; from then on the branch has a target list of its
    // own, and its stages use that list instead of the owner's.
    branch->SetEnabled(false);
    branch->SetEnabled(true);
    EXPECT_NE(branch->Targets(), &linear->targets);
    EXPECT_EQ(StageAt(linear, "Branch/A")->Targets(), branch->Targets());
}

}  // namespace
