/*
 * Checks the small records a job queue works with: productions, which tie an item id to its
 * definition and a count, and the drops and jobs made from recipes, items, end times or saved
 * JSON. Of turns any of them into one string, so id, definition and count are compared together.
 * Further tests cover the countdown of a job, the product of a farm recipe, the events raised when
 * drops are replaced, and saved jobs that must read back the same.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JobQueueFixture.h"
#include "entities/components/EntityDrop.h"
#include "entities/components/EntityJob.h"
#include "entities/components/EntityProduction.h"
#include "entities/farms/EntityFarm.h"
#include "player/ItemCraftData.h"

namespace {

class JobRecordsTest : public JobQueueFixture {
protected:
    // The definition is looked at before its name is read, so an unknown id prints "none".
    // Fractions of the count are cut off.
    static std::string Of(const EntityProduction& p) {
        return std::to_string(p.ID()) + " " + (p.AsItem() ? p.AsItem()->Name() : "none") + " x" +
               std::to_string(static_cast<int>(p.GetCount()));
    }
};

TEST_F(JobRecordsTest, AProductionKeepsItsIdAndDefinitionTogether) {
    EntityProduction production;
    EXPECT_EQ(Of(production), "-1 none x0");
    production.ID(kPlank);
    production.Count = 3;
    EXPECT_EQ(Of(production), "7 plank x3");
    // No item has the id 999, so the definition becomes null while the id and the count stay.
    production.ID(999);
    EXPECT_EQ(Of(production), "999 none x3") << "an id without a definition";
    production.AsItem(Def(kBooster));
    EXPECT_EQ(Of(production), "10 booster x3");
    // Setting a null definition also resets the id to -1, so the old id 10 does not linger.
    production.AsItem(nullptr);
    EXPECT_EQ(production.ID(), -1);
    production.AsItem(Def(kPlank));
    const ::Item item = static_cast<::Item>(production);
    EXPECT_EQ((std::vector<double>{double(item.id()), item.Count()}), (std::vector<double>{7, 3}));
}

TEST_F(JobRecordsTest, EveryWayOfMakingADropGivesItsItemAndCount) {
    ItemCraftData recipe;
    recipe.Item = ::Item(kPlank, 2);
    const EntityDrop fromRecipe(recipe);
    EXPECT_EQ(Of(EntityDrop()), "-1 none x0");
    EXPECT_EQ(Of(fromRecipe), "7 plank x2");
    // The job's constructor takes the id and then the count, unlike AddJob, where the seconds come
    // first.
    EXPECT_EQ(Of(EntityDrop(EntityJob(kBooster, 4, 0))), "10 booster x4");
    EXPECT_EQ(Of(EntityDrop(fromRecipe, 5)), "7 plank x5");
    EXPECT_EQ(Of(EntityDrop(Def(kCoin), 6)), "0 coin x6");
    EXPECT_EQ(Of(EntityDrop(JsonObject::FromJson(R"({"i":10,"c":3})"))), "10 booster x3");
    EXPECT_EQ(Of(EntityProduction(recipe)), "7 plank x2");
}

TEST_F(JobRecordsTest, AJobCountsDownToItsEndAndNeverBelowZero) {
    const int64_t now = Clocks::time;
    // A single number is the moment the job ends, not a duration; the length of 30 is worked out
    // from the current time.
    EntityJob timer(now + 30);
    EXPECT_EQ((std::vector<int64_t>{timer.ID(), timer.Length, timer.Timer()}), (std::vector<int64_t>{-1, 30, 30}));
    EXPECT_FALSE(timer.CheckJobDone());
    ItemCraftData recipe;
    recipe.Item = ::Item(kPlank, 2);
    EXPECT_EQ(Of(EntityJob(recipe, now)), "7 plank x2");
    // The job ended 15 s ago by now, and Timer gives 0 instead of -15.
    Pass(45);
    EXPECT_EQ(timer.Timer(), 0);
    EXPECT_TRUE(timer.CheckJobDone());
    const EntityJob loaded(JsonObject::FromJson(R"({"i":7,"t":1,"l":5})"));
    EXPECT_EQ(Of(loaded), "7 plank x1");
    EXPECT_EQ((std::vector<int64_t>{loaded.endingTime, loaded.Length}), (std::vector<int64_t>{1, 5}));
    // The clock stands at now + 45, so this job ended 35 s before it was made and is saved with a
    // length of -35. Unlike Timer, the length is not held at 0.
    EXPECT_EQ(EntityJob(now + 10).Serialize()->ToJson(),
              "{\"i\":-1,\"t\":" + std::to_string(now + 10) + ",\"l\":" + std::to_string(now + 10 - Clocks::time) + "}")
        << "no count, so no \"c\"";
}

TEST_F(JobRecordsTest, AFarmRecipeNamesItsProduct) {
    EXPECT_EQ(EntityFarm::Config{kApple}.ProductionItem(), Def(kApple));
    EXPECT_EQ(EntityFarm::Config{999}.ProductionItem(), nullptr);
    EXPECT_EQ(EntityFarm::Config{}.ProductionItem(), nullptr);
}

TEST_F(JobRecordsTest, ReplacingAndClearingDropsTellOnlyWhenSomethingWasThere) {
    ComponentJobQueueData* queue = NewQueue();
    int updates = 0;
    queue->OnDropUpdate.Subscribe([&](ComponentJobQueueData*) { ++updates; });
    queue->ClearDrop();
    EXPECT_EQ(updates, 0) << "nothing to clear";
    const ComponentJobQueueData::DropList drops{std::make_shared<EntityDrop>(Def(kPlank), 2)};
    queue->SetDrop(&drops);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(queue->GetDrop(), drops);
    queue->ClearDrop();
    EXPECT_EQ(updates, 2);
    EXPECT_FALSE(queue->GotDrop());
    queue->SetDrop(&drops);
    // Setting and then removing the drops raises one update each, which takes the number from 2 to
    // 4. A null list leaves the optional without a value instead of holding an empty list.
    queue->SetDrop(nullptr);
    EXPECT_EQ(updates, 4);
    EXPECT_EQ(queue->drop, std::nullopt);
}

}  // namespace

// A saved count of 0 reads as the missing count it is written as, 1, so the save of what was read reads back the
// same (the fuzz target of the entities part found "c": 0 coming back as 1 only after a save).
TEST_F(JobRecordsTest, ASavedCountOfZeroReadsAsTheMissingCount) {
    const EntityJob zero(JsonObject::FromJson(R"({"i":7,"c":0,"t":5,"l":60})"));
    EXPECT_EQ(zero.Count, 1.0);
    EntityJob copy = zero;
    const std::string written = copy.Serialize()->ToJson();
    // The count is written as 1 although 0 was read, so the text differs from the input once and
    // then stays the same on every further round.
    EXPECT_EQ(written, R"({"i":7,"c":1,"t":5,"l":60})");
    EntityJob again(JsonObject::FromJson(written));
    EXPECT_EQ(again.Serialize()->ToJson(), written);
    EXPECT_EQ(EntityJob(JsonObject::FromJson(R"({"i":7,"t":5})")).Count, 1.0);
}
