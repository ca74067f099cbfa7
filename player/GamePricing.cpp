/*
 * Turns an amount into gems in stages: the amount selects a row in a table of the registered
 * object, the row yields a fixed or computed price, and the subscribed handlers then receive that
 * price by reference. Goods take the coin route, with their worth in coins looked up in the coin
 * table, while quests can put a formula on top of the time price. The handlers are static rather
 * than held by the object, so they also run when no object is enabled, starting from 0.
 */
#include "player/GamePricing.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/ClassRegistry.h"
#include "foundation/Extensions.h"
#include "foundation/ItemData.h"
#include "player/Player.h"

REGISTER_CLASS(GamePricing, engine::Behaviour)

void GamePricing::Describe(engine::ClassBuilder<GamePricing>& c) {
    c.Field("TimeToGems", &GamePricing::TimeToGems)
        .Field("CoinToGems", &GamePricing::CoinToGems)
        .Field("QuestFormula", &GamePricing::QuestFormula)
        .Field("MassDiscountDefault", &GamePricing::MassDiscountDefault)
        .Field("CategoryFormula", &GamePricing::CategoryFormula)
        .Field("CategoryMassDiscount", &GamePricing::CategoryMassDiscount);
}

namespace {

// An entry authored with an empty text is no formula, saved arguments included.
void NormalizeFormulas(std::vector<ExpressionSavedArgs>& formulas) {
    for (ExpressionSavedArgs& formula : formulas)
        if (formula.Formula().empty()) formula = ExpressionSavedArgs();
}

bool IsCurrency(const ItemData* data) {
    const auto settings = data ? data->Settings() : nullptr;
    return settings && settings->IsCurrency;
}

}  // namespace

// The object enabled last supplies the tables. The formula lists are normalized here, before
// prices are asked for, so that the later IsDefined check can tell a real formula from an empty
// entry.
void GamePricing::OnEnable() {
    instance_ = this;
    NormalizeFormulas(CategoryFormula);
    NormalizeFormulas(CategoryMassDiscount);
    NormalizeFormulas(QuestFormula);
}

void GamePricing::OnDisable() {
    // Another object may have registered since; clearing only its own registration keeps that one
    // in use.
    if (instance_.Get() == this) instance_ = nullptr;
}

double GamePricing::ValuePrice::GetFinalPrice(double amount) {
    if (!Expression.IsDefined()) return Price;
    const Player* player = Player::Current();
    const double level = player ? player->level() : Player::LevelDefault;
    // The amount is passed on as it came, not limited to the row's bound, so a formula in the last
    // row still sees how far the amount goes beyond it.
    return Expression.Evaluate({{"L", level}, {"V", amount}});
}

double GamePricing::FindValue(std::vector<ValuePrice>& table, double amount) {
    // Also catches an amount that is not a number.
    if (!(amount > 0.0) || table.empty()) return 0.0;
    // The search stops at the first match, which is why the rows must rise. With bounds 60 and
    // 300, an amount of 60 takes the first row, 61 the second, and 1000 falls through to the
    // second as the last.
    for (ValuePrice& row : table)
        if (row.Value >= amount) return row.GetFinalPrice(amount);
    return table.back().GetFinalPrice(amount);
}

void GamePricing::Adjust(const SpeedUpPriceDelegate& hook, double& price) {
    Extensions::Execute(hook, price);
}

GamePricing::SpeedUpPriceDelegate::Token GamePricing::AddTimePriceCalculate(SpeedUpPriceDelegate::Function handler) {
    const auto token = timePriceCalculate_.Subscribe(std::move(handler));
    // Raised after subscribing, so a listener that recomputes prices at once already gets the new
    // handler's effect.
    Extensions::Execute(PriceCalculationModified);
    return token;
}

void GamePricing::RemoveTimePriceCalculate(SpeedUpPriceDelegate::Token token) {
    timePriceCalculate_.Unsubscribe(token);
    Extensions::Execute(PriceCalculationModified);
}

GamePricing::SpeedUpPriceDelegate::Token GamePricing::AddCoinPriceCalculate(SpeedUpPriceDelegate::Function handler) {
    const auto token = coinPriceCalculate_.Subscribe(std::move(handler));
    Extensions::Execute(PriceCalculationModified);
    return token;
}

void GamePricing::RemoveCoinPriceCalculate(SpeedUpPriceDelegate::Token token) {
    coinPriceCalculate_.Unsubscribe(token);
    Extensions::Execute(PriceCalculationModified);
}

double GamePricing::SpeedUpPrice(int64_t seconds) {
    GamePricing* pricing = instance();
    double price = pricing ? FindValue(pricing->TimeToGems, static_cast<double>(seconds)) : 0.0;
    Adjust(timePriceCalculate_, price);
    return price;
}

double GamePricing::SpeedUpPrice(int64_t seconds, QuestType kind) {
    double price = SpeedUpPrice(seconds);
    GamePricing* pricing = instance();
    // A negative kind would turn into a huge index, so the single size check below covers both
    // ends of the range.
    const auto index = static_cast<size_t>(kind);
    // A kind the table does not reach has no formula of its own.
    if (pricing && index < pricing->QuestFormula.size() && pricing->QuestFormula[index].IsDefined())
        price = pricing->QuestFormula[index].EvaluateToInt({{"X", price}});
    Adjust(timePriceCalculate_, price);
    return price;
}

double GamePricing::CoinPrice(double coins) {
    GamePricing* pricing = instance();
    double price = pricing ? FindValue(pricing->CoinToGems, coins) : 0.0;
    Adjust(coinPriceCalculate_, price);
    return price;
}

double GamePricing::ItemPrice(const Item* item) {
    const ItemData* data = item ? item->Data() : nullptr;
    if (!data) return 0.0;
    const double base = CoinPrice(item->count * data->BasicPrice);
    // An item without settings counts as a good. Five units whose coin worth converts to 2 gems
    // cost 5, while a currency in the same case stays at 2.
    const double floor = IsCurrency(data) ? 0.0 : item->count;
    return std::max(base, floor);
}

double GamePricing::ItemPrice(const std::vector<Item>* items) {
    if (!items) return 0.0;
    double sum = 0.0;
    // Each entry is converted on its own, so two entries of the same good are looked up separately
    // and each gets its own floor.
    for (const Item& item : *items)
        sum += ItemPrice(&item);
    return sum;
}
