/*
 * Shows an item's icon and a have/need count, and repeats the count whenever the player's storage
 * of that item changes. Init stores the item, subscribes to the class-wide storage event and draws
 * once; after that the event handler redraws. Enabling subscribes and disabling unsubscribes, so a
 * disabled bubble gets no updates.
 */
#include "gui/markers/ItemProgressBubble.h"

#include <utility>

#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "foundation/InvariantNumber.h"
#include "gui/controls/GUIItem.h"
#include "player/Player.h"
#include "player/PlayerItems.h"

REGISTER_CLASS(ItemProgressBubble, Bubble)

void ItemProgressBubble::Init(const Item& item, std::function<void()> tap) {
    myItem = item;
    onTap = std::move(tap);
    Subscribe();
    Refresh();
}

void ItemProgressBubble::Refresh() {
    if (!myItem) return;
    if (engine::SpriteRenderer* image = ItemImage.Get()) {
        const std::string icon = myItem->Icon();
        image->SetSprite(icon.empty() ? nullptr : engine::RenderAssets::SpriteAt(icon));
    }
    ::Player* own = ::Player::Current();
    PlayerItems* items = own ? own->Items.Get() : nullptr;
    const double have = items ? items->ItemCount(myItem->id()) : 0.0;
    const double need = myItem->Count();
    if (engine::Text* text = CountText.Get()) {
        text->SetText(InvariantNumber::Format(have) + "/" + InvariantNumber::Format(need));
        text->SetColor(have >= need ? GUIItem::GoodColor : GUIItem::BadColor);
    }
}

void ItemProgressBubble::OnTap() {
    // The copy keeps the callable alive while it runs, even if the tap replaces onTap or destroys
    // the bubble.
    if (std::function<void()> tap = onTap) tap();
}

void ItemProgressBubble::OnEnable() {
    Subscribe();
}

void ItemProgressBubble::OnDisable() {
    Unsubscribe();
}

void ItemProgressBubble::Subscribe() {
    // Init and OnEnable both come here, so the old subscription goes first and the bubble never
    // holds two.
    Unsubscribe();
    const ::Player* shown = ::Player::Active();
    if (!shown || !shown->IsCurrent()) return;
    // Subscribe returns the token only after the handler exists, so both share a holder that is
    // filled in afterwards.
    auto token = std::make_shared<Updates::Token>();
    engine::Ref<ItemProgressBubble> self(this);
    *token = PlayerItems::ItemsUpdatedEventGlobal.Subscribe([self, held = token](::Player*, int32_t id, double) {
        ItemProgressBubble* bubble = self.Get();
        if (!bubble) {
            engine::Log::Error("Event called from destroyed object...");
            PlayerItems::ItemsUpdatedEventGlobal.Unsubscribe(*held);
            return;
        }
        // The event reports changes of other items too; only a matching id redraws.
        if (bubble->myItem && bubble->myItem->id() == id) bubble->Refresh();
    });
    subscription_ = std::move(token);
}

void ItemProgressBubble::Unsubscribe() {
    if (!subscription_) return;
    PlayerItems::ItemsUpdatedEventGlobal.Unsubscribe(*subscription_);
    subscription_.reset();
}
