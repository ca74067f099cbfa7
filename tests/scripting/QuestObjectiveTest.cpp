/*
 * Tests quest objectives that count production jobs, from the choice of a target to saved records
 * and displayed rows. A test builds an inactive script through the fixture, and Play activates its
 * root, which binds the objective to the job callbacks, before it begins the script. StartJob then
 * puts jobs into building queues, the objective counts those that match, and the fixture's
 * counters tell whether the quest began or ended. The callbacks are static, so scripts that play
 * at the same time in one test hear the same jobs. A saved record goes in before Play, because
 * beginning chooses a target where none was restored.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QuestObjectiveFixture.h"
#include "engine/log/Log.h"
#include "entities/buildings/EntityBuilder.h"
#include "foundation/Extensions.h"
#include "player/PlayerItems.h"
#include "tests/support/SoaringTextProbe.h"

namespace {

using Kind = QuestLogicDoJob::SelectionKind;
using Job = QuestLogicDoJob::JobKind;

// SawmillJobs and UseRecipe return scripts that are still inactive, so a test can restore, change
// or copy the objective before it starts to listen.
class QuestObjectiveTest : public QuestObjectiveFixture {
protected:
    // These are item ids, handed both to Def and to AddJob, so they must match the items of the
    // loaded test content.
    static constexpr int32_t kPlank = 7, kBooster = 10, kCrate = 11, kSeed = 5, kGem = 1;

    // Jobs begun at the sawmill, one variant for every level: a target of exactly `count`.
    Script SawmillJobs(int32_t count, bool waitFirst = false) {
        // The lambda runs inside Make, before the objective joins the step's lists, and takes
        // count by value.
        return Make<QuestLogicDoJob>(
            [count](QuestLogicDoJob& o) {
                // BeginJob counts a job when it is queued, so StartJob alone moves the progress
                // and no production time has to pass.
                o.Job = Job::BeginJob;
                o.Entities.List = {Named("sawmill")};
                // With a factor of 0 the number of owned sawmills adds nothing, and equal ends
                // leave one possible draw, so the target does not depend on the random source.
                AddVariant(o, Variant(1, 0.0f, count, count));
            },
            waitFirst);
    }
    // The script must hold this kind of objective, because the result of the cast is dereferenced
    // without a check.
    static QuestLogicDoJob& DoJob(const Script& script) { return *dynamic_cast<QuestLogicDoJob*>(script.objective); }
    static QuestLogicUseRecipe& Recipe(const Script& script) {
        return *dynamic_cast<QuestLogicUseRecipe*>(script.objective);
    }
    // Item and count are set directly, so this kind has no variants to choose and no target to
    // draw.
    Script UseRecipe(int32_t itemId, int32_t count) {
        return Make<QuestLogicUseRecipe>([itemId, count](QuestLogicUseRecipe& o) {
            o.Item = Def(itemId);
            o.Count = count;
        });
    }
};

TEST_F(QuestObjectiveTest, TheVariantIsTheFirstThatFitsCountingFromTheEndOfTheList) {
    Script script = Make<QuestLogicDoJob>([](QuestLogicDoJob& o) {
        // The unsorted order tells a scan from the end apart from a search for the best fit: at
        // level 7 the best fit would be 5, but the scan meets 3 first.
        for (int32_t level : {1, 5, 3})
            AddVariant(o, Variant(level, 0.0f, 1, 1));
    });
    QuestLogicDoJob& objective = DoJob(script);
    // At level 4 the last entry, 3, fits at once. At level 2 both 3 and 5 are too high, so the
    // scan goes on to the front and gives 1.
    const struct {
        int32_t level;
        int32_t chosen;
    } cases[] = {{4, 3}, {2, 1}, {7, 3}, {1, 1}};
    for (const auto& c : cases) {
        auto variant = objective.GenerateQuest(c.level);
        ASSERT_TRUE(variant) << c.level;
        EXPECT_EQ(variant->Level, c.chosen) << c.level;
    }
    // Below the lowest variant there is no fallback to the nearest one, so callers must expect
    // null.
    EXPECT_EQ(objective.GenerateQuest(0), nullptr);

    // Capturing starts after the lookups above, so the exact comparison covers just what the
    // emptied list logs.
    engine::LogCapture log;
    objective.Objectives.clear();
    EXPECT_EQ(objective.GenerateQuest(5), nullptr);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Quests Branch/Linear does not have any objectives!"}));
}

// Each whole number of MinAdd..MaxAdd is drawn in turn; three sawmills are owned.
TEST_F(QuestObjectiveTest, EveryTargetOfARangeIsReachable) {
    EntityBase::Create(Named("sawmill"), {6, 0, 6});
    EntityBase::Create(Named("sawmill"), {9, 0, 9});
    ASSERT_EQ(Own().GetEntities(Named("sawmill")).size(), 3u);
    // With a factor of 0.5 three sawmills give 1.5, which counts as 2, so draws of 1, 2 and 3 make
    // 3, 4 and 5. With a factor of 0 the draw is the whole target, and a draw of 0 is raised to 1
    // so that there is something to do.
    const struct {
        float koef;
        int32_t minAdd, maxAdd;
        std::vector<int32_t> targets;
    } cases[] = {{0.5f, 1, 3, {3, 4, 5}}, {0.0f, 1, 3, {1, 2, 3}}, {0.0f, 0, 0, {1}}};
    for (const auto& c : cases) {
        for (size_t i = 0; i < c.targets.size(); ++i) {
            QuestLogicDoJob_Objective variant = Variant(1, c.koef, c.minAdd, c.maxAdd);
            // The number has to be queued before Generate, which takes it as its draw.
            random.QueueInt(c.minAdd + static_cast<int32_t>(i));
            variant.Generate(Named("sawmill"));
            EXPECT_EQ(variant.Count, c.targets[i]) << c.koef << " " << c.minAdd << " draw " << i;
            EXPECT_EQ(variant.EntityType.Get(), Named("sawmill"));
            // Both ends are inside the draw.
            ASSERT_FALSE(random.IntDraws().empty());
            EXPECT_EQ(random.IntDraws().back().a, c.minAdd);
            // The upper bound handed to the random source is exclusive, so the range 1 to 3 is
            // requested as 1 and 4.
            EXPECT_EQ(random.IntDraws().back().b, c.maxAdd + 1);
        }
    }
    QuestLogicDoJob_Objective kept = Variant(1, 0.0f, 1, 3);
    kept.Count = 9;
    // Without a building type there is nothing to count, so Generate leaves the earlier target of
    // 9 alone and just clears the type.
    kept.Generate(nullptr);
    EXPECT_EQ(kept.Count, 9);
    EXPECT_EQ(kept.EntityType.Get(), nullptr);
}

TEST_F(QuestObjectiveTest, AByTypeObjectiveCountsOnlyJobsAtItsBuildingType) {
    Script script = SawmillJobs(2);
    Play(script);
    EXPECT_EQ(questBegun, 1);
    ASSERT_TRUE(DoJob(script).obj);
    EXPECT_EQ(DoJob(script).obj->Count, 2);

    int updates = 0;
    // Subscribed after Play, so a notice sent while the script begins would not be in the count.
    auto heard = QuestLogic::OnGlobalProgressUpdate.Subscribe([&updates](QuestLogic*) { ++updates; });
    // The workshop is not in the objective's list, so this job must leave both the progress and
    // the number of updates as they are.
    StartJob(Workshop(), kBooster);
    EXPECT_EQ(DoJob(script).obj->Progress, 0);
    StartJob(Placed(kOwner), kPlank);
    EXPECT_EQ(DoJob(script).obj->Progress, 1);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(questCompleted, 0);
    // The second matching job reaches the target of 2, and the objective and its quest complete
    // within this call.
    StartJob(Placed(kOwner), kPlank);
    EXPECT_TRUE(script.objective->IsComplete());
    EXPECT_EQ(questCompleted, 1);
    // The callback is static and the lambda refers to a local variable, so it has to be removed
    // before the test returns.
    QuestLogic::OnGlobalProgressUpdate.Unsubscribe(heard);
}

TEST_F(QuestObjectiveTest, ARestoredByCategoryObjectiveCountsEveryJobAndShowsNoRow) {
    Script script = Make<QuestLogicDoJob>([](QuestLogicDoJob& o) {
        o.QuestKind = Kind::ByCategory;
        o.Job = Job::BeginJob;
        AddVariant(o, Variant(1, 0.0f, 1, 3));
    });
    // The record gives a target of 2 with nothing done and names no building type. For this kind
    // the target comes from the record, not from the range 1 to 3 of the variant.
    script.objective->Deserialize(JsonObject::FromJson(R"({"obj": {"l": 1, "c": 2, "p": 0}})"));
    Play(script);
    EXPECT_FALSE(script.objective->GetObjectivesInfo());
    // Two jobs of different items at different buildings both count, which together reach the
    // saved target.
    StartJob(Workshop(), kBooster);
    StartJob(Placed(kOwner), kPlank);
    EXPECT_EQ(questCompleted, 1);
}

TEST_F(QuestObjectiveTest, AByCategoryObjectiveWithoutASavedTargetAbandonsItsQuest) {
    Script script = Make<QuestLogicDoJob>([](QuestLogicDoJob& o) {
        o.QuestKind = Kind::ByCategory;
        AddVariant(o, Variant(1, 0.0f, 1, 3));
    });
    // Nothing was restored, so beginning finds no target. The script then ends at once instead of
    // leaving the player with a step that cannot be finished.
    Play(script);
    EXPECT_TRUE(script.order->IsComplete);
    EXPECT_EQ(questCompleted, 1);
    EXPECT_TRUE(script.objective->IsComplete());
}

TEST_F(QuestObjectiveTest, WithRequireBonusActiveOnlyHarvestsDuringABonusCount) {
    Script script = Make<QuestLogicDoJob>([](QuestLogicDoJob& o) {
        o.Job = Job::CollectDrop;
        o.RequireBonusActive = true;
        o.Entities.List = {Named("workshop")};
        AddVariant(o, Variant(1, 0.0f, 2, 2));
    });
    // Owned, so that the workshop is a candidate below its level.
    ComponentJobQueueData* queue = QueueOf(Workshop());
    Play(script);
    // If the quest had already ended for lack of a candidate building, the unchanged progress
    // below would prove nothing.
    ASSERT_FALSE(script.order->IsComplete);
    queue->BonusActive = false;
    // The claim callback is raised directly, so no job has to be produced and harvested. What
    // matters is the queue's flag at the moment of the call.
    Extensions::Execute(ComponentJobQueueData::OnGlobalDropsClaimed, queue);
    EXPECT_EQ(DoJob(script).obj->Progress, 0);
    queue->BonusActive = true;
    Extensions::Execute(ComponentJobQueueData::OnGlobalDropsClaimed, queue);
    EXPECT_EQ(DoJob(script).obj->Progress, 1);

    // Without the flag every harvest counts.
    DoJob(script).RequireBonusActive = false;
    // The requirement is read at each harvest, so lifting it during play takes effect at once and
    // this harvest brings the progress from 1 to the target of 2.
    queue->BonusActive = false;
    Extensions::Execute(ComponentJobQueueData::OnGlobalDropsClaimed, queue);
    EXPECT_EQ(questCompleted, 1);
}

TEST_F(QuestObjectiveTest, JobsBeforeItsTurnCountAndItCompletesAtOnceWhenItsTurnComes) {
    Script script = SawmillJobs(2, true);
    // Activation binds the objective even though the pause before it is the current stage, which
    // is why the jobs below are heard early.
    Play(script);
    ASSERT_EQ(script.step->currentStage(), script.before);
    StartJob(Placed(kOwner), kPlank);
    StartJob(Placed(kOwner), kPlank);
    // The target is reached, but an objective that is not the current stage must not end the step,
    // so the quest is still open.
    EXPECT_EQ(DoJob(script).obj->Progress, 2);
    EXPECT_EQ(questCompleted, 0);
    // Completing the pause makes the objective current. It finds its target already met and
    // finishes inside this same call.
    script.before->Complete();
    EXPECT_EQ(questCompleted, 1);
    EXPECT_FALSE(script.order->Active());
}

TEST_F(QuestObjectiveTest, ARestoredTargetStaysWhenTheLevelNowSelectsAnotherVariant) {
    Script script = Make<QuestLogicDoJob>([](QuestLogicDoJob& o) {
        o.Job = Job::BeginJob;
        o.Entities.List = {Named("workshop"), Named("sawmill")};
        AddVariant(o, Variant(1, 0.0f, 1, 1));
        AddVariant(o, Variant(3, 0.0f, 5, 5));
    });
    Player::Current()->level(3);
    // At level 3 a fresh choice would take the second variant with a target of 5, but the saved 7
    // wins. The value under "e" is the id of the building type, not a position in the list:
    // position 0 is the workshop, yet the sawmill comes back.
    script.objective->Deserialize(JsonObject::FromJson(R"({"obj": {"l": 1, "c": 7, "p": 2, "e": 0}})"));
    Play(script);
    const auto& obj = DoJob(script).obj;
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->Count, 7);
    EXPECT_EQ(obj->Progress, 2);
    EXPECT_EQ(obj->EntityType.Get(), Named("sawmill"));
    EXPECT_TRUE(script.objective->IsLoaded);
}

TEST_F(QuestObjectiveTest, WithoutAFittingVariantTheObjectiveWaitsForTheNextLevelUp) {
    Script script = Make<QuestLogicDoJob>([](QuestLogicDoJob& o) {
        o.Job = Job::BeginJob;
        o.Entities.List = {Named("sawmill")};
        AddVariant(o, Variant(2, 0.0f, 1, 1));
    });
    // The message is logged while the script begins, so the capture has to exist before Play.
    engine::LogCapture log;
    Play(script);
    EXPECT_FALSE(DoJob(script).obj);
    EXPECT_TRUE(log.Contains("Objective in DoJob is Null for DoJob"));
    EXPECT_EQ(script.step->currentStage(), script.objective);
    // Setting the level is enough to make the waiting objective choose again; the script is not
    // begun a second time.
    Player::Current()->level(2);
    ASSERT_TRUE(DoJob(script).obj);
    StartJob(Placed(kOwner), kPlank);
    EXPECT_EQ(questCompleted, 1);
}

TEST_F(QuestObjectiveTest, TheRecordsOfTheObjectivesReadBackInAFreshCopy) {
    Script jobs = SawmillJobs(3);
    Play(jobs);
    StartJob(Placed(kOwner), kPlank);
    EXPECT_EQ(jobs.objective->Serialize()->ToJson(), R"({"obj":{"l":1,"c":3,"p":1,"e":0}})");
    jobs.objective->IsSkipped = true;
    // The skip mark is written just when it is set, which keeps ordinary records short.
    EXPECT_EQ(jobs.objective->Serialize()->ToJson(), R"({"skp":true,"obj":{"l":1,"c":3,"p":1,"e":0}})");

    // The fresh copy is authored with a target of 1, so equal texts show that the 3 came from the
    // record.
    Script fresh = SawmillJobs(1);
    fresh.objective->Deserialize(jobs.objective->Serialize());
    EXPECT_EQ(fresh.objective->Serialize()->ToJson(), jobs.objective->Serialize()->ToJson());
    EXPECT_TRUE(fresh.objective->IsSkipped);

    Script recipe = UseRecipe(kPlank, 2);
    Play(recipe);
    // The first script is still playing and listens to the same callback, so its record is not
    // compared after this point.
    StartJob(Placed(kOwner), kPlank);
    EXPECT_EQ(recipe.objective->Serialize()->ToJson(), R"({"p":1})");
    Script again = UseRecipe(kPlank, 2);
    again.objective->Deserialize(recipe.objective->Serialize());
    EXPECT_EQ(Recipe(again).progress, 1);
    // A null record is a reset: the progress returns to 0 and the objective does not count as
    // loaded.
    again.objective->Deserialize(nullptr);
    EXPECT_EQ(Recipe(again).progress, 0);
    EXPECT_FALSE(again.objective->IsLoaded);
}

TEST_F(QuestObjectiveTest, AMissingTypeOrCountInAVariantRecordFallsBack) {
    QuestLogicDoJob_Objective variant = Variant(4, 0.0f, 1, 1);
    variant.Count = 6;
    variant.Progress = 2;
    variant.EntityType = Named("sawmill");
    // The fallbacks differ by field: a missing level becomes 0, a missing count keeps the 6
    // already there, and an id that names no building clears the type. A cleared type is then left
    // out when the record is written.
    variant.Deserialize(JsonObject::FromJson(R"({"p": 3, "e": 99})"));
    EXPECT_EQ(variant.Level, 0);
    EXPECT_EQ(variant.Count, 6);
    EXPECT_EQ(variant.Progress, 3);
    EXPECT_EQ(variant.EntityType.Get(), nullptr);
    EXPECT_EQ(variant.Serialize()->ToJson(), R"({"l":0,"c":6,"p":3})");
}

TEST_F(QuestObjectiveTest, ACopyPlaysTheTemplatesVariantAndOutlivesNothingOfIt) {
    Script templ = SawmillJobs(2);
    // The variant is chosen while the template is still inactive, so the copy has something to
    // take over.
    templ.objective->InitObjectives(true);
    auto chosen = DoJob(templ).obj;
    ASSERT_TRUE(chosen);
    // Taken before the copy exists, this is the number of listeners that must be left once the
    // copy is gone.
    const size_t listeners = ComponentJobQueueData::OnGlobalProduceEnqueue.Count();

    QuestActionsOrder* copy = templ.order->Instantiate();
    ASSERT_NE(copy, nullptr);
    auto* copied = dynamic_cast<QuestLogicDoJob*>(copy->Acts.at(0)->logic.at(0).Get());
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, &DoJob(templ));
    // Template and copy share one record rather than equal ones, so progress made by the copy
    // shows up in the template's objective.
    EXPECT_EQ(copied->obj, chosen);
    copy->Owner().SetActive(true);
    copy->Begin();
    StartJob(Placed(kOwner), kPlank);
    EXPECT_EQ(chosen->Progress, 1);

    // The copy goes while it plays: its handlers go with it, and the template's record stays.
    engine::DestroyNow(&copy->Owner());
    EXPECT_EQ(ComponentJobQueueData::OnGlobalProduceEnqueue.Count(), listeners);
    // A handler left behind by the copy would raise the shared progress to 2 here.
    StartJob(Placed(kOwner), kPlank);
    EXPECT_EQ(DoJob(templ).obj, chosen);
    EXPECT_EQ(chosen->Progress, 1);
    EXPECT_EQ(chosen->Count, 2);
}

TEST_F(QuestObjectiveTest, TheRecipeObjectiveIsReadyWhenInputsProducerAndLevelAllow) {
    Script script = UseRecipe(kPlank, 2);
    Play(script);
    QuestLogicUseRecipe& objective = Recipe(script);
    EXPECT_EQ(objective.producer.Get(), Named("sawmill"));
    ASSERT_TRUE(objective.recipeComponents);
    EXPECT_TRUE(objective.gotProducer);
    EXPECT_FALSE(objective.IsProgressReady());
    std::vector<bool> flags;
    // Heard from after Play on, so the expected flags hold one notice for becoming ready and one
    // for ceasing to be.
    auto heard =
        QuestLogic::OnGlobalProgressReady.Subscribe([&flags](QuestLogic*, bool ready) { flags.push_back(ready); });
    OwnItems().AddItem(kSeed, 1.0);
    EXPECT_TRUE(objective.IsProgressReady());
    OwnItems().RemoveItem(kSeed, 1.0);
    EXPECT_FALSE(objective.IsProgressReady());
    EXPECT_EQ(flags, (std::vector<bool>{true, false}));
    QuestLogic::OnGlobalProgressReady.Unsubscribe(heard);
}

TEST_F(QuestObjectiveTest, TheRecipeObjectiveWaitsForItsProducerToBeBuilt) {
    Placed(kOwner)->Destroy(false, true);
    Frames(1);
    ASSERT_EQ(Own().GetEntity(Named("sawmill")), nullptr);
    // The input is in place before the script begins, so the missing producer is what holds
    // readiness back.
    OwnItems().AddItem(kSeed, 1.0);
    Script script = UseRecipe(kPlank, 2);
    Play(script);
    QuestLogicUseRecipe& objective = Recipe(script);
    EXPECT_FALSE(objective.gotProducer);
    EXPECT_FALSE(objective.IsProgressReady());

    // Creating the building does not inform the objective; it waits for the builder's notice.
    EntityBase* sawmill = EntityBase::Create(Named("sawmill"), {3, 0, 3});
    // A declined payment builds nothing.
    Extensions::Execute(EntityBuilder::OnGlobalBuilt, sawmill, false);
    EXPECT_FALSE(objective.IsProgressReady());
    // A successful notice for another placed building is not enough, since the built type is
    // compared with the producer.
    Extensions::Execute(EntityBuilder::OnGlobalBuilt, Placed(kFromVersion), true);
    EXPECT_FALSE(objective.IsProgressReady());
    Extensions::Execute(EntityBuilder::OnGlobalBuilt, sawmill, true);
    EXPECT_TRUE(objective.gotProducer);
    EXPECT_TRUE(objective.IsProgressReady());
}

TEST_F(QuestObjectiveTest, TheRecipeObjectiveIsNotReadyBelowItsItemsLevel) {
    OwnItems().AddItem(kPlank, 4.0);
    Script script = UseRecipe(kCrate, 1);
    Play(script);
    EXPECT_FALSE(Recipe(script).IsProgressReady());
    Player::Current()->level(4);
    // The level rises before the inventory changes, so both conditions have been updated when
    // readiness is read.
    OwnItems().AddItem(kPlank, 1.0);
    EXPECT_TRUE(Recipe(script).IsProgressReady());
}

TEST_F(QuestObjectiveTest, OnlyJobsOfTheRecipesProductCount) {
    Script script = UseRecipe(kPlank, 2);
    Play(script);
    StartJob(Workshop(), kBooster);
    // The crate is started at the very building that makes planks, which shows that the product
    // decides and not the place.
    StartJob(Placed(kOwner), kCrate);
    EXPECT_EQ(Recipe(script).progress, 0);
    StartJob(Placed(kOwner), kPlank);
    EXPECT_EQ(Recipe(script).progress, 1);
    StartJob(Placed(kOwner), kPlank);
    EXPECT_EQ(questCompleted, 1);
}

TEST_F(QuestObjectiveTest, ARecipeObjectiveWithoutProducerFloatsItsMessageForASecond) {
    testsupport::SoaringTextProbe soaring;
    Script script = UseRecipe(kGem, 1);
    Play(script);
    EXPECT_EQ(Recipe(script).producer.Get(), nullptr);
    // An item that no building makes has nothing to wait for, so the flag is set although the
    // producer is null.
    EXPECT_TRUE(Recipe(script).gotProducer);
    script.step->Show();
    // Both sides would agree on the placeholder for a missing key, so the next check is needed to
    // prove that the text exists.
    EXPECT_EQ(soaring.Shown(), Extensions::Localize("QuestProducerNotFound"));
    EXPECT_EQ(soaring.Shown()->find("#!#"), std::string::npos) << "the text is in the table";
    EXPECT_EQ(soaring.Duration(), 1.0f);
}

TEST_F(QuestObjectiveTest, TheRowsNameTheWorkAndWhereItIsDone) {
    Script jobs = SawmillJobs(3);
    Play(jobs);
    auto row = jobs.objective->GetObjectivesInfo();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Text, Extensions::Localize("QuestDoJob_BeginJob", {Extensions::CapitalLocalize("sawmill")}));
    for (const std::string& text : {row->Text, *row->Hint})
        EXPECT_EQ(text.find("#!#"), std::string::npos) << text;
    EXPECT_EQ(row->Hint, Extensions::Localize("sawmill_info"));
    EXPECT_EQ(row->MaxProgress, 3);
    EXPECT_EQ(row->icon, "art/icons/sawmill");

    Script recipe = UseRecipe(kPlank, 2);
    Play(recipe);
    row = recipe.objective->GetObjectivesInfo();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Text, Extensions::Localize("QuestUseRecipe") + ": " + Extensions::CapitalLocalize("plank"));
    EXPECT_EQ(row->Hint, Extensions::Localize("made_by") + " " + Extensions::CapitalLocalize("sawmill"));
    EXPECT_EQ(QuestLogic::GetItemHint(Def(kGem)), Extensions::Localize("gem_info"));
    EXPECT_EQ(QuestLogic::GetItemHint(nullptr), std::nullopt);
    EXPECT_EQ(recipe.objective->Autoname(), "Use Recipe: plank");
}

TEST_F(QuestObjectiveTest, TheAuthoringCheckListsMissingAndTooHighBuildings) {
    Script script = Make<QuestLogicDoJob>([](QuestLogicDoJob& o) {
        o.Entities.List = {Named("sawmill"), nullptr, Named("workshop")};
        AddVariant(o, Variant(1, 0.0f, 1, 1));
    });
    script.order->Owner().SetActive(true);
    // The report runs from the end of the list, so the workshop at position 2 comes before the
    // empty entry at position 1, counted from 0. The sawmill passes and is not mentioned.
    EXPECT_EQ(script.objective->GetObjectivesCorrect(),
              "Entity workshop got level 3 while quest got level 1\nEntity at position 1 is not specified!\n");
    DoJob(script).Entities.List.clear();
    EXPECT_EQ(script.objective->GetObjectivesCorrect(), "Entities are not specified!");
    DoJob(script).QuestKind = Kind::ByCategory;
    // By category the objective uses no building list, so an empty one is no longer reported.
    EXPECT_EQ(script.objective->GetObjectivesCorrect(), std::nullopt);
}

}  // namespace
