#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "screens/cards/UILootboxCardFlipable.h"

// The dealer's cards, copied from one template as a lootbox needs more of them and never destroyed: the next box
// takes them again from the first.
class CardList {
public:
    // A capacity above 0 reserves room for that many cards. Without a template the list deals nothing.
    explicit CardList(UILootboxCardFlipable* cardTemplate, int32_t capacity = 0);

    bool HasTemplate() const { return static_cast<bool>(_template); }
    // The next card, shown: the copy made earlier for that place, else a new copy of the template at the scene
    // root named like it. None without a template.
    UILootboxCardFlipable* InstanceCard();
    // Every card hidden; dealing starts again from the first.
    void Clear();

    int32_t Count() const { return _count; }
    const std::vector<engine::Ref<UILootboxCardFlipable>>& Cards() const { return _list; }

private:
    std::vector<engine::Ref<UILootboxCardFlipable>> _list;
    engine::Ref<UILootboxCardFlipable> _template;
    // Handed out since the last Clear.
    int32_t _count = 0;
};
