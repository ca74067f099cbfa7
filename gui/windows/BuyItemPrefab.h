#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/cells/MarkedItemPrefab.h"

class Item;

// An item cell with a button that buys what is missing of it: a good for gems, a currency in the bank.
class BuyItemPrefab : public MarkedItemPrefab {
public:
    engine::Ref<engine::Button> BuyItemButton;
    engine::Ref<engine::Text> Price;
    engine::Ref<engine::Object> ForItems;
    engine::Ref<engine::Object> ForCurrency;
    double buyCount = 0.0;
    // Where a purchase's animation starts.
    engine::Ref<engine::Object> buyObject;
    std::function<void()> onBuy;

    void Init(const DatabaseEntry<>* entry, engine::Color color, std::string_view text, bool isActive) override;
    // Needed is the item's count, owned the current player's.
    void Init(const Item* item, std::function<void()> onBuy, engine::Object* object);
    using MarkedItemPrefab::Init;
    void BuyItem();

    static void Describe(engine::ClassBuilder<BuyItemPrefab>& c);

protected:
    void Awake() override;
};
