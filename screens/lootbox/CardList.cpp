/*
 * Deals cards from a pool in which _count is the next place to hand out. InstanceCard copies the
 * template only where that place has no living card, and Clear rewinds the count while keeping the
 * copies.
 */
#include "screens/lootbox/CardList.h"

#include "engine/core/Object.h"

CardList::CardList(UILootboxCardFlipable* cardTemplate, int32_t capacity) : _template(cardTemplate) {
    if (capacity > 0) _list.reserve(static_cast<size_t>(capacity));
}

UILootboxCardFlipable* CardList::InstanceCard() {
    UILootboxCardFlipable* original = _template.Get();
    if (!original) return nullptr;
    // After three cards and a Clear the next call takes place 0 again; the fourth card of that
    // round has index 3, equal to the pool's size, and adds a copy.
    const size_t index = static_cast<size_t>(_count++);
    // A pooled copy destroyed by someone else is made again in its place.
    if (index >= _list.size() || !_list[index]) {
        engine::Object* copy = engine::Object::Instantiate(original->Owner());
        copy->SetName(original->Owner().Name());
        auto* card = copy->GetComponent<UILootboxCardFlipable>();
        if (index >= _list.size())
            _list.emplace_back(card);
        else
            _list[index] = card;
    }
    UILootboxCardFlipable* card = _list[index].Get();
    card->Owner().SetActive(true);
    return card;
}

void CardList::Clear() {
    _count = 0;
    for (const auto& card : _list) {
        if (UILootboxCardFlipable* pooled = card.Get()) pooled->Owner().SetActive(false);
    }
}
