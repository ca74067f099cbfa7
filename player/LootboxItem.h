#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Trackable.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Expression.h"
#include "foundation/ItemData.h"
#include "player/Item.h"
#include "player/ItemDynamic.h"
#include "scripting/tasks/TaskData.h"

// One kind of lootbox in the catalogue: the box item the player owns and opens, its price, and the task
// generator that fills it. Its price and contents are formulas over the farm economy, so both grow with the
// town. Trackable, so that the box open on screen is held by a handle that reads as none once the catalogue
// is gone.
class LootboxItem : public engine::Trackable {
public:
    static constexpr size_t ArgsCount = 5;
    static constexpr size_t UniversalArgsCount = 3;

    // ---- authored ----
    engine::Ref<ItemData> _targetItem;
    // The price of one box; its count is a formula over ExpressionArgs.
    ItemDynamic _sourceItem;
    // The size of a box, "SIZE" of the contents' formulas.
    int32_t _receivedItemsCount = 0;
    engine::Ref<TaskData> _generator;
    // The chest shown while the box opens.
    engine::Ref<engine::Object> _chestVisualPrefab;

    // ---- per player ----
    // Boxes of this kind bought so far; saved in the custom data.
    int32_t purchasedCount = 0;

    ItemData* ItemTarget() const { return _targetItem.Get(); }
    // A slot the catalogue keeps only to hold its four kinds: nothing of it is authored.
    bool IsUnused() const { return !_targetItem && _sourceItem.id() < 0 && !_generator; }
    // The price now.
    Item ItemSource();
    int32_t PurchasedCount() const { return purchasedCount; }
    void PurchasedCount(int32_t value) { purchasedCount = value; }
    engine::Object* ChestVisualPrefab() const { return _chestVisualPrefab.Get(); }

    // "FP", "FD", "FS", "FT", "SIZE".
    std::array<Expression::Arg, ArgsCount> ExpressionArgs() const;
    // "FD", "FS", "FT": the farm economy alone.
    static std::array<Expression::Arg, UniversalArgsCount> UniversalExpressionArgs();

    // The contents of one box: the task items of a quest of the generator, then its reward items. With premades
    // the quest is added to the current player's task quests (a premade one first) and completed at once,
    // silently; otherwise it is only generated. Empty, with an error line, without a generator or task quests.
    std::vector<Item> GetItemsReceived(bool includePremades);

    static void Describe(engine::ClassBuilder<LootboxItem>& c) {
        c.Field("_targetItem", &LootboxItem::_targetItem)
            .Field("_sourceItem", &LootboxItem::_sourceItem)
            .Field("_receivedItemsCount", &LootboxItem::_receivedItemsCount)
            .Field("_generator", &LootboxItem::_generator)
            .Field("_chestVisualPrefab", &LootboxItem::_chestVisualPrefab);
    }
};
