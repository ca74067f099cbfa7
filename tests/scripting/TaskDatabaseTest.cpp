/*
 * Checks how task templates get their settings, what the default formulas yield, and what the
 * shipped task database holds. The first test loads a small database from the fixtures folder, the
 * second works on a default-built settings object, and the third reads the shared database
 * instance. That instance outlives the test, so a counter changed there is put back at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TaskFixture.h"
#include "engine/io/ResourceLoader.h"
#include "foundation/ContentLoader.h"

namespace {

class TaskDatabaseTest : public TaskFixture {};

TEST_F(TaskDatabaseTest, ATemplateTakesTheSettingsOfItsNearestFolderElseTheDefaults) {
    engine::ResourceLoader fixtures{TOWN_FIXTURES_DIR};
    // The scope is tied to this block and refers to the loader above it, so the loader must be
    // declared first and outlive it.
    engine::ResourceScope scope{fixtures};
    ContentLoader loader;
    loader.Load(std::vector<std::string>{"databases/task_folders.json"});
    auto* database = loader.Find<TaskDatabase>("databases/task_folders");
    ASSERT_NE(database, nullptr);
    struct Case {
        int32_t id;
        const char* settings;
        const char* positions;
        const char* size;
    };
    // Templates 1 and 2 resolve to the same settings, which differ from the defaults in positions
    // but not in size. Template 3 has its own size, yet its positions formula is the default 4 and
    // not the 2 of Orders.
    for (const Case& c : {Case{0, "Default", "4", "3 + 0.5*(L^0.5)"}, Case{1, "Orders", "2", "3 + 0.5*(L^0.5)"},
                          Case{2, "Orders", "2", "3 + 0.5*(L^0.5)"}, Case{3, "Own", "4", "1"}}) {
        const auto settings = (*database)[c.id]->Settings();
        ASSERT_NE(settings, nullptr) << c.id;
        EXPECT_EQ(settings->Name, c.settings) << c.id;
        EXPECT_EQ(settings->TaskPositionsMax.Formula(), c.positions) << c.id;
        EXPECT_EQ(settings->TaskSize.Formula(), c.size) << c.id;
    }
    const auto orders = (*database)[1]->Settings();
    ASSERT_EQ(orders->CurrencyRewards.size(), 1u);
    EXPECT_EQ(orders->CurrencyRewards[0].Visibility, QuestRewardVisibility::Normal);
    EXPECT_EQ(orders->CurrencyRewards[0].PriceFormula.Formula(), "C");
}

TEST_F(TaskDatabaseTest, TheDefaultFormulasAtLevelOneWithoutChance) {
    TaskCategorySettings defaults;
    // Setting R to zero takes chance out of the results. With L at 1 the default size formula, 3 +
    // 0.5*(L^0.5), comes to 3 + 0.5 = 3.5.
    const Expression::ArgList args{{"R", 0.0}, {"L", 1.0}};
    EXPECT_DOUBLE_EQ(TaskData::Calculate(defaults.TaskPrice, {&args}), 75.0);
    EXPECT_DOUBLE_EQ(TaskData::Calculate(defaults.TaskSize, {&args}), 3.5);
    EXPECT_DOUBLE_EQ(TaskData::Calculate(defaults.TaskPositionsMax, {&args}), 4.0);
    EXPECT_DOUBLE_EQ(TaskData::Calculate(defaults.ItemDropProbability, {&args}), 0.25);
    EXPECT_DOUBLE_EQ(TaskData::Calculate(defaults.RewardSize, {&args}), 2.0);
    EXPECT_DOUBLE_EQ(TaskData::Calculate(defaults.RewardPositionsMax, {&args}), 1.0);
    EXPECT_DOUBLE_EQ(TaskData::Calculate(defaults.RewardItemCount, {&args}), 1.0);
    // These four formulas start out undefined, which is a different state from a formula that
    // evaluates to zero.
    for (const Expression* empty : {&defaults.TaskPositionPrice, &defaults.TaskWeightFormula,
                                    &defaults.RewardPositionPrice, &defaults.RewardWeightFormula})
        EXPECT_FALSE(empty->IsDefined());
    EXPECT_TRUE(defaults.CurrencyRewards.empty());
    // A fresh currency reward starts with the formula P * C and no currency chosen, whereas the
    // Orders entry in the test above uses plain C.
    const TaskCurrencyReward fresh = defaults.NewCurrency();
    EXPECT_EQ(fresh.PriceFormula.Formula(), "P * C");
    EXPECT_EQ(fresh.Visibility, QuestRewardVisibility::Normal);
    EXPECT_EQ(fresh.Type, nullptr);
}

TEST_F(TaskDatabaseTest, TheShippedTemplatesShareTheOrdersFolder) {
    TaskDatabase* database = TaskDatabase::instance();
    ASSERT_NE(database, nullptr);
    std::vector<std::string> names;
    for (TaskData* task : *database) {
        // The qualified call picks the Name of the DataObject base, whatever TaskData itself
        // declares under that name.
        names.push_back(task->engine::DataObject::Name());
        ASSERT_NE(task->Settings(), nullptr);
        EXPECT_EQ(task->Settings()->Name, "Orders");
        ASSERT_EQ(task->Settings()->CurrencyRewards.size(), 1u);
        EXPECT_EQ(task->Settings()->CurrencyRewards[0].Type.Get(), Item::Get(kCoin));
    }
    // Comparing whole vectors fixes the order of the templates as well as their names, so adding
    // or moving one in the shipped data fails here.
    EXPECT_EQ(names, (std::vector<std::string>{"lootbox_small_contents", "lootbox_free_contents", "market_order"}));
    // Only the templates whose rewards hold gems produce them.
    std::vector<std::string> producers;
    for (TaskData* task : database->GetProducers(Item::Get(kGem)))
        producers.push_back(task->engine::DataObject::Name());
    EXPECT_EQ(producers, (std::vector<std::string>{"lootbox_small_contents", "market_order"}));

    TaskData* order = (*database)[3];
    ASSERT_EQ(order->PremadeQuests.size(), 2u);
    const PremadeQuest& second = order->PremadeQuests[1];
    EXPECT_EQ(second.OwnerID, 3);
    EXPECT_EQ(second.Level, 2);
    // The two lists are separate conditions: this premade quest names 0 as previous and 1 as
    // required, and neither may end up in the other.
    EXPECT_EQ(second.PreviousQuests, (std::vector<int32_t>{0}));
    EXPECT_EQ(second.RequiredQuests, (std::vector<int32_t>{1}));
    EXPECT_EQ(second.ToString(), "Quest #1: seed_apple x 2, seed_pear x 2");
    EXPECT_EQ(order->RequestList.Limitations.size(), 1u);
    EXPECT_FALSE(order->RewardList.CheckItemLevels);
    EXPECT_EQ(order->NewPremade().ID, 2);
    EXPECT_EQ(order->premadeQuestMaxID, 2);
    // NewPremade raised the counter to 2 on the shared database. Setting it back to 1 lets a later
    // caller get id 2 again instead of 3; the checks above it are non-fatal, so this line runs
    // even when they fail.
    order->premadeQuestMaxID = 1;
}

}  // namespace
