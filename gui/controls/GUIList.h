#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "gui/controls/GUIItem.h"

// A short list of identical items under its own object, filled anew each time its window opens. Items once made
// are kept and reused: a refill re-activates the first ones, hides the rest, and makes new ones only when more are
// needed. Nothing is ever destroyed.
class GUIList : public engine::Behaviour {
public:
    using Condition = std::function<bool(GUIItem&)>;

    // The item template; its root carries a GUIItem (or a kind of one).
    engine::Ref<engine::Object> prefab;
    // Every item made, in the order made.
    std::vector<engine::Ref<GUIItem>> entries;

    // None past the end.
    GUIItem* operator[](size_t position) const;
    size_t Count() const { return entries.size(); }
    size_t CountActive() const;

    // The item at the position, activated; past the end one new item (whatever the index) when asked to make
    // it. Its index becomes the one asked for.
    GUIItem* GetItem(int index, bool createIfNotExists);
    // The first item the condition takes (by default a hidden one), moved to the end of its siblings and
    // activated; a new one when none does and asked to make it. Its index becomes 0.
    GUIItem* GetItem(const Condition& condition = IsFree, bool createIfNotExists = true);
    template <class T>
    T* GetItem(int index, bool createIfNotExists) {
        return dynamic_cast<T*>(GetItem(index, createIfNotExists));
    }
    template <class T>
    T* GetItem(const Condition& condition = IsFree, bool createIfNotExists = true) {
        return dynamic_cast<T*>(GetItem(condition, createIfNotExists));
    }
    GUIItem* getElement(int index) { return GetItem(index, true); }
    // The item first among the siblings, shown or not.
    GUIItem* GetFirst() const;
    void HideItem(GUIItem* item);

    void Clear() { Clear(0, false); }
    // Shows the first `amount` items and hides the rest; with addLacking makes the items that are missing.
    void Clear(size_t amount, bool addLacking);

    // The items shown or initialised, in the order made.
    std::vector<GUIItem*> Items() const;

    static bool IsFree(GUIItem& item) { return !item.Owner().ActiveSelf(); }

    static void Describe(engine::ClassBuilder<GUIList>& c);

protected:
    void Awake() override { Clear(0, false); }

private:
    GUIItem* CreateItem();
};
