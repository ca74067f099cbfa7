/*
 * Shows how much of an item the player has against how much is needed, and offers the shortage
 * through a button. Setting up the cell compares the two counts, shows or hides the button and
 * stores the count, the callback and the start object, which a later click reads back. A currency
 * leads to the bank, anything else to a purchase that is handed the stored callback.
 */
#include "gui/windows/BuyItemPrefab.h"

#include <utility>

#include "engine/reflect/ClassRegistry.h"
#include "foundation/InvariantNumber.h"
#include "foundation/ItemData.h"
#include "foundation/ItemDatabase.h"
#include "player/GamePricing.h"
#include "player/Item.h"
#include "player/Payment.h"
#include "player/Player.h"
#include "player/PlayerItems.h"

REGISTER_CLASS(BuyItemPrefab, MarkedItemPrefab)

void BuyItemPrefab::Describe(engine::ClassBuilder<BuyItemPrefab>& c) {
    c.Field("BuyItemButton", &BuyItemPrefab::BuyItemButton)
        .Field("Price", &BuyItemPrefab::Price)
        .Field("ForItems", &BuyItemPrefab::ForItems)
        .Field("ForCurrency", &BuyItemPrefab::ForCurrency);
}

namespace {

bool IsCurrency(const ItemData* data) {
    const std::shared_ptr<ItemCategorySettings> settings = data ? data->Settings() : nullptr;
    return settings && settings->IsCurrency;
}

}  // namespace

void BuyItemPrefab::Awake() {
    MarkedItemPrefab::Awake();
    // The listener holds a Ref and checks it, so a click does nothing once the cell is gone.
    engine::Ref<BuyItemPrefab> self(this);
    if (engine::Button* button = BuyItemButton.Get())
        button->OnClick().AddListener([self] {
            if (BuyItemPrefab* cell = self.Get()) cell->BuyItem();
        });
}

void BuyItemPrefab::Init(const DatabaseEntry<>* entry, engine::Color color, std::string_view text, bool isActive) {
    // A cell set up in any form that ends here forgets the previous purchase.
    buyCount = 0.0;
    buyObject = nullptr;
    onBuy = nullptr;
    MarkedItemPrefab::Init(entry, color, text, isActive);
}

void BuyItemPrefab::Init(const Item* item, std::function<void()> onBuyAction, engine::Object* object) {
    if (!item) {
        ItemPrefab::Init(static_cast<const DatabaseEntry<>*>(nullptr), "", true);
        return;
    }
    const ItemData* data = item->Data();
    const Player* player = Player::Current();
    PlayerItems* items = player ? player->Items.Get() : nullptr;
    const double owned = items ? items->ItemCount(item->id()) : 0.0;
    const double needed = item->Count();
    // Ends in the override above, which clears the purchase fields, so they are filled only
    // afterwards.
    Init(data, needed, owned, true);
    buyObject = object;
    buyCount = needed;
    onBuy = std::move(onBuyAction);
    const bool lacking = owned < needed;
    if (BuyItemButton) BuyItemButton->Owner().SetActive(lacking);
    if (!lacking) return;
    const bool currency = IsCurrency(data);
    if (!currency && Price) {
        // With 5 needed and 2 owned, the price is that of 3.
        const Item missing(item->id(), needed - owned);
        Price->SetText(InvariantNumber::Format(GamePricing::ItemPrice(&missing)));
    }
    if (ForItems) ForItems->SetActive(!currency);
    if (ForCurrency) ForCurrency->SetActive(currency);
}

void BuyItemPrefab::BuyItem() {
    const auto* data = dynamic_cast<const ItemData*>(Entry());
    if (!data) return;
    if (IsCurrency(data)) {
        Payment::ShowBank(data->id);
        return;
    }
    const Item wanted(data, buyCount);
    // Copied, because a new Init clears onBuy while the purchase may still be pending.
    std::function<void()> accepted = onBuy;
    Payment::PurchaseShortage(
        &wanted,
        [accepted] {
            if (accepted) accepted();
        },
        nullptr, buyObject.Get(), false);
}
