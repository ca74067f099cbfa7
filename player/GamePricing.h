#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"
#include "foundation/ExpressionSavedArgs.h"
#include "player/Item.h"
#include "scripting/tasks/QuestType.h"

class EntityJob;
class ComponentJobQueueData;

// Prices in gems: of skipping a duration, of an amount of coins and of goods, from the authored tables of the
// one enabled pricing object. Every operation is static; without an enabled object every price is 0.
class GamePricing : public engine::Behaviour {
public:
    // One row of a price table.
    struct ValuePrice {
        // The largest amount this row prices.
        int32_t Value = 0;
        // The price when the row has no formula.
        int32_t Price = 0;
        // "L" is the own player's level, "V" the amount.
        ExpressionSavedArgs Expression;

        // Not rounded.
        double GetFinalPrice(double amount);

        static void Describe(engine::ClassBuilder<ValuePrice>& c) {
            c.Field("Value", &ValuePrice::Value)
                .Field("Price", &ValuePrice::Price)
                .Field("Expression", &ValuePrice::Expression);
        }
    };

    // Receives a computed price and may change it.
    using SpeedUpPriceDelegate = Callback<void(double&)>;

    // Seconds to gems and coins to gems, rows in rising bounds.
    std::vector<ValuePrice> TimeToGems;
    std::vector<ValuePrice> CoinToGems;
    // By the QuestType's number; "X" is the time price. An empty text is no formula.
    std::vector<ExpressionSavedArgs> QuestFormula;
    // The fraction a mass speed-up saves; "NUM" is the number of queues.
    ExpressionSavedArgs MassDiscountDefault{"0.2"};
    // Authored per category; nothing prices by them yet.
    std::vector<ExpressionSavedArgs> CategoryFormula;
    std::vector<ExpressionSavedArgs> CategoryMassDiscount;

    static GamePricing* instance() { return instance_.Get(); }

    // Raised whenever a handler joins or leaves one of the two adjustment hooks, so shown prices can refresh.
    static inline Callback<void()> PriceCalculationModified;
    static SpeedUpPriceDelegate::Token AddTimePriceCalculate(SpeedUpPriceDelegate::Function handler);
    static void RemoveTimePriceCalculate(SpeedUpPriceDelegate::Token token);
    static SpeedUpPriceDelegate::Token AddCoinPriceCalculate(SpeedUpPriceDelegate::Function handler);
    static void RemoveCoinPriceCalculate(SpeedUpPriceDelegate::Token token);
    static const SpeedUpPriceDelegate& TimePriceCalculate() { return timePriceCalculate_; }
    static const SpeedUpPriceDelegate& CoinPriceCalculate() { return coinPriceCalculate_; }

    // Gems to skip that many seconds.
    static double SpeedUpPrice(int64_t seconds);
    // Any whole number of seconds; keeps a literal 0 from reading as "no job".
    template <std::integral I>
    static double SpeedUpPrice(I seconds) {
        return SpeedUpPrice(static_cast<int64_t>(seconds));
    }
    // Gems to skip a duration of a quest of that kind, through the kind's formula when it has one.
    static double SpeedUpPrice(int64_t seconds, QuestType kind);
    // Gems to finish the job now; 0 for none.
    static double SpeedUpPrice(const EntityJob* job);
    // Gems to finish the queue's current job; 0 for none.
    static double SpeedUpPrice(const ComponentJobQueueData* queue);
    // Gems to finish the current jobs of all the queues at once, with the mass discount; floored.
    static double SpeedUpPrice(std::span<ComponentJobQueueData* const> queues);
    // The fraction a mass speed-up of these queues saves.
    static float MassSpeedUpDiscount(std::span<ComponentJobQueueData* const> queues);
    // Gems worth that many coins.
    static double CoinPrice(double coins);
    // Gems worth the entry: a good costs at least one gem per unit, a currency has no floor. 0 for none.
    static double ItemPrice(const Item* item);
    static double ItemPrice(const std::vector<Item>* items);
    // The first row whose bound reaches the amount prices it, the last row when none does; 0 for an amount of 0
    // or less and for an empty table.
    static double FindValue(std::vector<ValuePrice>& table, double amount);

    static void Describe(engine::ClassBuilder<GamePricing>& c);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void Adjust(const SpeedUpPriceDelegate& hook, double& price);

    static inline engine::Ref<GamePricing> instance_;
    static inline SpeedUpPriceDelegate timePriceCalculate_;
    static inline SpeedUpPriceDelegate coinPriceCalculate_;
};
