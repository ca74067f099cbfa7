/*
 * Checks what it costs in gems to finish jobs early, for a single job, a queue and a list of
 * queues, and that paying the price finishes the job. Each test first builds a pricing component
 * from formulas it picks, then makes queues with a known number of seconds left and compares
 * prices with numbers worked out by hand. The price functions are static and take no pricing
 * object, so the component has to exist before the first price is asked.
 */
#include <gtest/gtest.h>

#include <vector>

#include "JobQueueFixture.h"
#include "engine/core/Object.h"
#include "player/GamePricing.h"

namespace {

// One time row prices every duration by a formula, so a queue's price is its seconds left over a divisor.
class JobPricesTest : public JobQueueFixture {
protected:
    // The component built last is the one in force: a test can call this again to change the
    // formulas for queues it already has.
    GamePricing* Pricing(const char* formula, const char* discount = "0.2") {
        auto* pricing = engine::Object::Create("Pricing")->AddComponent<GamePricing>();
        GamePricing::ValuePrice row;
        row.Value = 1'000'000;
        row.Expression.Formula(formula);
        pricing->TimeToGems = {row};
        pricing->MassDiscountDefault.Formula(discount);
        return pricing;
    }
    // A sawmill whose current job has that many seconds left.
    ComponentJobQueueData* Left(int32_t seconds) {
        ComponentJobQueueData* queue = NewQueue();
        queue->AddJob(seconds, kPlank, 1);
        return queue;
    }
};

TEST_F(JobPricesTest, AJobCostsItsSecondsLeftAndAQueueItsCurrentJob) {
    Pricing("V / 6");
    ComponentJobQueueData* queue = Left(60);
    // This waiting job alone would cost 600 / 6 = 100 gems, so a price of 10 shows that it is left
    // out.
    queue->AddJob(600, kPlank, 1);
    EXPECT_EQ(GamePricing::SpeedUpPrice(queue->GetCurrentJob()), 10);
    EXPECT_EQ(GamePricing::SpeedUpPrice(queue), 10) << "only the current job";
    EXPECT_EQ(GamePricing::SpeedUpPrice(static_cast<const EntityJob*>(nullptr)), 0);
    EXPECT_EQ(GamePricing::SpeedUpPrice(static_cast<const ComponentJobQueueData*>(nullptr)), 0);
    EXPECT_EQ(GamePricing::SpeedUpPrice(NewQueue()), 0) << "no job";
    // Setting the end back by hand makes the job overdue while it is still in the queue, since no
    // update runs in between to finish it.
    queue->GetCurrentJob()->endingTime = Clocks::time - 5;
    EXPECT_EQ(GamePricing::SpeedUpPrice(queue), 0) << "an overdue job is free";
}

TEST_F(JobPricesTest, AMassSpeedUpIsDiscountedAndFlooredAndFreeForATenthOfAGemOrLess) {
    Pricing("V / 6");
    std::vector<ComponentJobQueueData*> queues{Left(60), nullptr, Left(30)};
    // The queues cost 10 and 5 gems and the null entry adds nothing; a fifth off 15 leaves 12.
    EXPECT_EQ(GamePricing::SpeedUpPrice(queues), 12) << "floor(15 x 0.8)";
    EXPECT_FLOAT_EQ(GamePricing::MassSpeedUpDiscount(queues), 0.2f);

    Pricing("V / 6000");
    EXPECT_EQ(GamePricing::SpeedUpPrice(queues), 0) << "0.015 gems";
}

TEST_F(JobPricesTest, TheDiscountCountsEverySlotAndNothingForNoQueues) {
    Pricing("V / 6", "NUM / 10");
    // NUM takes in the null entries too, so one queue in three slots gives 3 / 10. The 10 gems
    // then come to just under 7, which is floored to 6.
    std::vector<ComponentJobQueueData*> queues{Left(60), nullptr, nullptr};
    EXPECT_FLOAT_EQ(GamePricing::MassSpeedUpDiscount(queues), 0.3f);
    EXPECT_EQ(GamePricing::SpeedUpPrice(queues), 6) << "1 - 0.3 in single precision lies just below 0.7";
    // By slots alone the second list would get 2 / 10, but a list without a single queue gets no
    // discount.
    const std::vector<ComponentJobQueueData*> none, empty{nullptr, nullptr};
    EXPECT_EQ(GamePricing::MassSpeedUpDiscount(none), 0.0f);
    EXPECT_EQ(GamePricing::MassSpeedUpDiscount(empty), 0.0f);
    EXPECT_EQ(GamePricing::SpeedUpPrice(empty), 0);
}

TEST_F(JobPricesTest, SpeedingUpPaysTheGemsAndFinishesTheJobNow) {
    Pricing("V / 6");
    ComponentJobQueueData* queue = Left(60);
    OwnItems().AddItem(kGem, 8);
    EXPECT_FALSE(queue->SpeedUp()) << "10 gems needed";
    EXPECT_EQ(Owned(kGem), 8);
    EXPECT_TRUE(queue->GotJob());
    // 8 + 7 = 15 gems now cover the price of 10 and leave 5.
    OwnItems().AddItem(kGem, 7);
    EXPECT_TRUE(queue->SpeedUp());
    EXPECT_EQ(Owned(kGem), 5);
    EXPECT_EQ(Drops(queue), std::vector<std::string>{"7 x1"});
    EXPECT_FALSE(queue->SpeedUp()) << "no job";
}

}  // namespace
