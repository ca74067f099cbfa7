#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "foundation/Callback.h"
#include "gui/markers/Bubble.h"
#include "player/Item.h"
#include "world/input/IClickable.h"

class Player;

// A bubble counting what the own player has of an item against what is needed, kept up to date while shown.
class ItemProgressBubble : public Bubble, public IClickable {
public:
    engine::Ref<engine::Text> CountText;
    engine::Ref<engine::SpriteRenderer> ItemImage;
    std::optional<Item> myItem;
    std::function<void()> onTap;

    void Init(const Item& item, std::function<void()> tap);
    // "have/need" in the good colour once enough is there, else in the bad one.
    void Refresh();
    void OnTap() override;

    static void Describe(engine::ClassBuilder<ItemProgressBubble>& c) {
        c.Field("CountText", &ItemProgressBubble::CountText).Field("ItemImage", &ItemProgressBubble::ItemImage);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    using Updates = Callback<void(::Player*, int32_t, double)>;
    // Only the own town's storage counts: a friend's town shown does not move the counter.
    void Subscribe();
    void Unsubscribe();

    // Shared with the handler, so that it can take itself off should the bubble be gone.
    std::shared_ptr<Updates::Token> subscription_;
};
