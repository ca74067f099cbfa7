/*
 * Shows queued rewards one at a time and hands each over when its window closes. Show adds an
 * entry and asks for the window; Open draws the front entry, and a click or the timer closes it.
 * OnClose then runs the stored drop function, which removes that entry, passes its item to the
 * player's items, runs its callback and calls Show again for the next one. The entry on screen
 * therefore stays at the front of the queue until the close.
 */
#include "screens/hud/ItemDropInterface.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "engine/routine/Wait.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "entities/EntityBase.h"
#include "foundation/Extensions.h"
#include "gui/GUIManager.h"
#include "player/Payment.h"
#include "player/Player.h"
#include "player/PlayerItems.h"
#include "world/GameCamera.h"

REGISTER_CLASS(ItemDropInterface, WindowBase)

void ItemDropInterface::Describe(engine::ClassBuilder<ItemDropInterface>& c) {
    c.Field("itemImage", &ItemDropInterface::itemImage)
        .Field("text", &ItemDropInterface::text)
        .Field("time", &ItemDropInterface::time);
}

void ItemDropInterface::Awake() {
    WindowBase::Awake();
    instance_ = engine::Ref<ItemDropInterface>(this);
}

void ItemDropInterface::Show(const ::Item* item, bool isNew, std::string sprite, std::string text,
                             std::function<void()> onDrop) {
    if (ItemDropInterface* popup = instance()) {
        popup->Enqueue(item, isNew, std::move(sprite), std::move(text), std::move(onDrop));
        return;
    }
    // With no popup to wait for, the reward's callback runs at once instead of being lost.
    if (onDrop) onDrop();
}

void ItemDropInterface::Enqueue(const ::Item* item, bool isNew, std::string sprite, std::string text,
                                std::function<void()> onDrop) {
    // A gem payment has just been made: whatever it bought is not to be held behind a popup.
    if (Payment::DidPaid()) {
        drop = nullptr;
        queue.clear();
        Extensions::Execute(dropClear);
        return;
    }
    if (isNew) {
        // Only entries with an item can match, by id; the one already waiting is left as it is.
        // Rewards without an item each get their own entry.
        const bool merged = item && std::any_of(queue.begin(), queue.end(), [item](const ItemDropQueue& entry) {
                                return entry.Item && entry.Item->id() == item->id();
                            });
        if (!merged) {
            ItemDropQueue entry;
            if (item) entry.Item = *item;
            entry.Sprite = std::move(sprite);
            entry.Text = std::move(text);
            entry.Drop = std::move(onDrop);
            queue.push_back(std::move(entry));
        }
    }
    engine::Ref<ItemDropInterface> self(this);
    drop = [self] {
        if (ItemDropInterface* popup = self.Get()) popup->Drop();
    };
    GUIManager::OpenWindowQueued<ItemDropInterface>(nullptr);
}

bool ItemDropInterface::HaveItems() {
    const ItemDropInterface* popup = instance();
    return popup && !popup->queue.empty();
}

void ItemDropInterface::Drop() {
    if (queue.empty()) {
        Extensions::Execute(dropClear);
        return;
    }
    // The entry leaves the list before anything it runs can queue another reward.
    ItemDropQueue first = std::move(queue.front());
    queue.erase(queue.begin());
    if (first.Item) {
        Player* player = Player::Current();
        if (PlayerItems* items = player ? player->Items.Get() : nullptr) {
            auto stack = std::make_shared<PlayerItems::EffectStack>();
            // The popup's picture is the source the drop is shown to come from; null without a
            // picture.
            engine::Object* source = itemImage ? &itemImage->Owner() : nullptr;
            stack->Stack.push_back(
                {first.Item->id(), first.Item->Count(), engine::Ref<engine::Object>(source), DisplayType::Drop, false});
            items->EffectDelayExecute(stack);
        }
    }
    if (first.Drop) first.Drop();
    if (!queue.empty()) {
        const ItemDropQueue& next = queue.front();
        // Passing false adds no entry: this one is already queued, and the call sets drop again
        // and asks for the window. With A and B queued, closing A leaves B at the front and
        // reopens the window for it.
        Show(next.Item ? &*next.Item : nullptr, false, next.Sprite, next.Text, nullptr);
    }
}

bool ItemDropInterface::Open(EntityBase* entity) {
    // Without a front entry there is nothing to draw, so opening is refused before the base class
    // acts.
    if (queue.empty()) return false;
    const ItemDropQueue& first = queue.front();
    if (engine::UIImage* image = itemImage.Get()) {
        const std::string& picture = first.Item ? first.Item->Icon() : first.Sprite;
        image->SetSprite(picture.empty() ? nullptr : engine::RenderAssets::SpriteAt(picture));
    }
    if (engine::Text* label = text.Get()) label->SetText(first.Item ? std::string() : first.Text);
    return WindowBase::Open(entity);
}

void ItemDropInterface::OnOpen() {
    WindowBase::OnOpen();
    // Releasing the earlier token first keeps a second opening, with no close between, from
    // leaving two handlers subscribed.
    GameCamera::PreClick.Unsubscribe(preClickToken_);
    engine::Ref<ItemDropInterface> self(this);
    preClickToken_ = GameCamera::PreClick.Subscribe([self] {
        if (ItemDropInterface* popup = self.Get()) popup->OnPreClick();
    });
    StopRoutine(closeTimer_);
    closeTimer_ = StartRoutine(CloseTimer());
}

engine::Routine ItemDropInterface::CloseTimer() {
    co_await engine::Wait::Seconds(time);
    Close();
}

void ItemDropInterface::OnClose() {
    WindowBase::OnClose();
    GameCamera::PreClick.Unsubscribe(preClickToken_);
    preClickToken_ = {};
    // A timer left running would close the next entry early once it reopens the window.
    StopRoutine(closeTimer_);
    closeTimer_ = {};
    // Runs after the click handler and timer are released, because it can ask for the next window;
    // releasing them afterwards could undo what that opening had set up.
    if (drop) drop();
    if (queue.empty()) Extensions::Execute(dropClear);
}

void ItemDropInterface::OnPreClick() {
    StopRoutine(closeTimer_);
    Close();
}

void ItemDropInterface::OnPointerClick(engine::PointerEventData&) {
    Close();
}
