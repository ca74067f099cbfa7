/*
 * Prices, sells and saves the levels of an upgradeable number. TryUpgrade takes the price of the
 * current level from the tiers and hands it to Payment, and the level rises only in the success
 * callback.
 */
#include "foundation/UpgradeableValue.h"

#include <algorithm>
#include <limits>

#include "foundation/Extensions.h"
#include "foundation/InvariantNumber.h"
#include "foundation/JSONHelper.h"
#include "player/Payment.h"
#include "player/PlayerItems.h"

std::string UpgradeableValue::ToString() const {
    return InvariantNumber::Format(Value());
}

std::optional<std::vector<Item>> UpgradeableValue::UpgradePrice(int32_t fromLevel) const {
    if (UpgradeItems.empty()) return std::nullopt;
    std::vector<Item> price;
    int32_t bound = std::numeric_limits<int32_t>::max();
    bool highest = true;
    for (auto tier = UpgradeItems.rbegin(); tier != UpgradeItems.rend(); ++tier) {
        // Walks from the highest tier down. With inherited tiers at 0 and 5, level 7 pays the
        // upper cost 3 times (7 + 1 - 5) and the lower one 5 times (4 + 1 - 0). A lower tier that
        // is not inherited adds nothing once a higher one has applied.
        if (fromLevel >= tier->Level && (tier->Inherited || highest)) {
            // Widened before adding 1, which would overflow at the largest level.
            const int64_t levels = static_cast<int64_t>(std::min(bound, fromLevel)) + 1 - tier->Level;
            if (levels > 0) {
                for (const ItemLight& cost : tier->UpgradeItems) {
                    Item each(cost.id(), cost.Count() * static_cast<double>(levels));
                    PlayerItems::AddItemsToListWithoutDuplicates(&each, price);
                }
                highest = false;
            }
        }
        bound = tier->Level - 1;
    }
    return price;
}

void UpgradeableValue::TryUpgrade(engine::Object* source, std::function<void()> onUpgrade,
                                  std::function<void()> onDecline, bool showDialog) {
    const std::optional<std::vector<Item>> price = UpgradePrice();
    Payment::Pay(
        price ? &*price : nullptr,
        [this, onUpgrade = std::move(onUpgrade)] {
            // Raised first, so OnUpgrade listeners already see the new Value().
            ++level;
            Extensions::Execute(OnUpgrade, level);
            if (onUpgrade) onUpgrade();
        },
        std::move(onDecline), source, showDialog);
}

JsonObjectPtr UpgradeableValue::Serialize() const {
    auto json = std::make_shared<JsonObject>();
    json->Set("l", AnyValue(level));
    return json;
}

void UpgradeableValue::Deserialize(const JsonObjectPtr& data) {
    level = JSONHelper::Get<int32_t>(data, "l", 0);
}
