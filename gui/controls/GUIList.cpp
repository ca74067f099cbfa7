/*
 * Keeps items copied from one template and hands them out by position or by condition. Clear shows
 * or hides the items already made, GetItem activates one and sets its index, and CreateItem
 * appends a copy when one is lacking. Hiding goes through HideItem, which deinitialises the item
 * so that its next Init counts as a new showing.
 */
#include "gui/controls/GUIList.h"

#include <algorithm>

#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/RectTransformUtility.h"

REGISTER_CLASS(GUIList, engine::Behaviour)

void GUIList::Describe(engine::ClassBuilder<GUIList>& c) {
    c.Field("prefab", &GUIList::prefab).Field("entries", &GUIList::entries);
}

GUIItem* GUIList::operator[](size_t position) const {
    return position < entries.size() ? entries[position].Get() : nullptr;
}

size_t GUIList::CountActive() const {
    return static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [](const engine::Ref<GUIItem>& item) {
        return item && item->Owner().ActiveSelf();
    }));
}

GUIItem* GUIList::CreateItem() {
    engine::Object* original = prefab.Get();
    if (!original) {
        engine::Log::Error("the list has no item template", this);
        return nullptr;
    }
    engine::Object* copy = engine::Object::Instantiate(*original, &Owner());
    copy->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    engine::RectTransformUtility::SetLocalPosition(*copy, {0.0f, 0.0f, 0.0f});
    auto* item = copy->GetComponent<GUIItem>();
    if (!item) {
        engine::Log::Error("the item template '" + original->Name() + "' has no list item on its root", this);
        return nullptr;
    }
    // The template may itself be inactive, so the copy is switched on explicitly.
    copy->SetActive(true);
    entries.emplace_back(item);
    return item;
}

// Creation is tried only past the end, so an empty slot gives null. New items are appended: with 3
// entries, index 7 makes entry 3 and sets its index field to 7.
GUIItem* GUIList::GetItem(int index, bool createIfNotExists) {
    if (index < 0) return nullptr;
    GUIItem* item = nullptr;
    if (static_cast<size_t>(index) < entries.size()) {
        item = entries[index].Get();
        if (item) item->Owner().SetActive(true);
    } else if (createIfNotExists) {
        item = CreateItem();
    }
    if (item) item->index = index;
    return item;
}

GUIItem* GUIList::GetItem(const Condition& condition, bool createIfNotExists) {
    GUIItem* found = nullptr;
    for (const engine::Ref<GUIItem>& entry : entries) {
        GUIItem* item = entry.Get();
        if (!item || !condition(*item)) continue;
        // Moving the item last makes reused items follow the order they are handed out in; its
        // place in entries does not change.
        item->Owner().SetAsLastSibling();
        item->Owner().SetActive(true);
        found = item;
        break;
    }
    if (!found && createIfNotExists) found = CreateItem();
    if (found) found->index = 0;
    return found;
}

GUIItem* GUIList::GetFirst() const {
    GUIItem* first = nullptr;
    for (const engine::Ref<GUIItem>& entry : entries) {
        GUIItem* item = entry.Get();
        // Sibling order can differ from the order of entries, because taking an item by condition
        // moves it, so all entries are compared.
        if (item && (!first || item->Owner().SiblingIndex() < first->Owner().SiblingIndex())) first = item;
    }
    return first;
}

void GUIList::HideItem(GUIItem* item) {
    if (!item) return;
    item->Deinit();
    item->Owner().SetActive(false);
}

void GUIList::Clear(size_t amount, bool addLacking) {
    // The count is taken before CreateItem grows the list. With 3 items made, Clear(5, true) shows
    // all three and makes two more, while Clear(2, false) hides the third.
    const size_t created = entries.size();
    const size_t shown = std::min(amount, created);
    for (size_t i = 0; i < created; ++i) {
        GUIItem* item = entries[i].Get();
        if (!item) continue;
        if (i < shown)
            item->Owner().SetActive(true);
        else
            HideItem(item);
    }
    if (addLacking) {
        for (size_t i = created; i < amount; ++i)
            CreateItem();
    }
}

std::vector<GUIItem*> GUIList::Items() const {
    std::vector<GUIItem*> items;
    for (const engine::Ref<GUIItem>& entry : entries) {
        GUIItem* item = entry.Get();
        // An item switched off without HideItem is still listed if it was initialised, since only
        // Deinit clears that flag.
        if (item && (item->Owner().ActiveSelf() || item->IsInitialized())) items.push_back(item);
    }
    return items;
}
