/*
 * Runs the goods tables of two buildings, the bakery and the workshop, against live job queues in
 * the main scene. A test adds jobs, lets time pass until they turn into drops, and checks which
 * icons show them and what a claim moves to the player. The workshop also has a smoke animation
 * that follows the same queue.
 */
#include <gtest/gtest.h>

#include "entities/EntityBase.h"
#include "entities/components/ComponentJobQueueData.h"
#include "gui/windows/TableItem.h"
#include "player/Player.h"
#include "player/PlayerItems.h"
#include "screens/tables/ItemTableAnimated.h"
#include "screens/tables/ItemTableController.h"
#include "tests/entities/TownFixture.h"

namespace {

// The sample town of the main scene, whose bakery (entity 21) shows its goods over its roof.
class BakeryGoodsTest : public TownFixture {
protected:
    static constexpr uint16_t kBakery = 21;

    BakeryGoodsTest() { LoadMainScene(); }
    // The calendar moves first, so that both the frame and the forced town update already see the
    // new time.
    void Pass(double seconds) {
        calendar.AdvanceSeconds(seconds);
        Frames(1);
        Own().ForceUpdate();
    }
    static double Owned(int32_t id) { return Player::Current()->Items->ItemCount(id); }
    // TableItem has an Owner member of its own that hides the component's method, so the call has
    // to name the base class.
    static bool Visible(const TableItem* icon) { return icon && icon->engine::Behaviour::Owner().ActiveSelf(); }
};

TEST_F(BakeryGoodsTest, TheGoodsSlotsEmptyAsTheQueuesDropsAreClaimed) {
    EntityBase* bakery = Own().GetEntityByID(kBakery);
    ASSERT_TRUE(bakery && bakery->ViewObject);
    auto* table = bakery->ViewObject->GetComponent<ItemTableController>();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->icons.size(), 3u);
    EXPECT_EQ(table->Animation, ItemTableController::AnimationType::Jumping);
    EXPECT_EQ(table->GrowthFrames.size(), 4u);
    ComponentJobQueueData* queue = bakery->GetData<ComponentJobQueueData>();
    // The queue is widened before the jobs are added, so that both have room.
    queue->SetSlotCount(4);
    queue->AddJob(1, kPlank, 1);
    queue->AddJob(1, kBooster, 1);
    // The jobs run one after the other and take a second each, so it takes two passes to get both
    // drops.
    Pass(1);
    Pass(1);
    ASSERT_EQ(queue->GetDrop().size(), 2u);
    TableItem* first = table->icons[0].Get();
    TableItem* second = table->icons[1].Get();
    EXPECT_TRUE(Visible(first) && Visible(second));
    EXPECT_FALSE(Visible(table->icons[2].Get()));
    EXPECT_TRUE(table->AnimRoutine.IsRunning()) << "the goods wait with a jump";

    const double planks = Owned(kPlank), boosters = Owned(kBooster);
    EXPECT_TRUE(first->TryClaim());
    EXPECT_EQ(Owned(kPlank), planks + 1);
    EXPECT_FALSE(Visible(first)) << "the claimed goods' slot empties";
    EXPECT_TRUE(Visible(second)) << "the other goods stay where they are";
    EXPECT_TRUE(second->TryClaim());
    EXPECT_EQ(Owned(kBooster), boosters + 1);
    EXPECT_FALSE(Visible(second));
    EXPECT_FALSE(queue->GotDrop());
    // The routine may be in the middle of a jump or a pause when the last goods go, so it gets
    // time to end.
    Frames(200);
    EXPECT_FALSE(table->AnimRoutine.IsRunning()) << "nothing left to wait with";
}

TEST_F(BakeryGoodsTest, TheWorkshopSplitsItsDropsAndTellsItsStagesBySmoke) {
    EntityBase* workshop = EntityBase::Create(Named("workshop"), {});
    Frames(2);
    ASSERT_TRUE(workshop && workshop->ViewObject);
    auto* table = workshop->ViewObject->GetComponent<ItemTableController>();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->SplitDrop);
    EXPECT_EQ(table->Animation, ItemTableController::AnimationType::Shaking);
    auto* smoke = workshop->ViewObject->Owner().GetComponentInChildren<ItemTableAnimated>();
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->owner, workshop->GetData<ComponentJobQueueData>());
    EXPECT_EQ(smoke->StageAnimations.size(), 3u);
    EXPECT_EQ(smoke->DropCountAnimations.size(), 3u);
    ComponentJobQueueData* queue = workshop->GetData<ComponentJobQueueData>();
    queue->AddJob(1, kBooster, 2);
    Pass(1);
    Pass(1);
    // The two boosters, then the coins of the bonus period the finished job opened.
    const auto drops = queue->GetDrop();
    ASSERT_EQ(drops.size(), 2u);
    // With SplitDrop a drop of two units fills two slots, and both point to the same drop object;
    // the coins come third.
    EXPECT_EQ(table->icons[0]->Drop(), drops[0]) << "one slot per unit";
    EXPECT_EQ(table->icons[1]->Drop(), drops[0]);
    EXPECT_EQ(table->icons[2]->Drop(), drops[1]);
    // The index follows the count of the first drop, which is two, and not the number of drops in
    // the list.
    EXPECT_EQ(smoke->indexPrevious, 2) << "two waiting boosters";
}

}  // namespace
