#pragma once

#include <cstdint>

#include "engine/core/Ref.h"

class EntityBase;
class EntityFarm;

// The seed chooser of a farm. Until the windows arrive it is one object that remembers the farm it was opened
// for; choosing a seed closes it and, when the farm can be bought, sets that seed.
class UIRecipeSelector {
public:
    // The one chooser.
    static UIRecipeSelector* instance();

    // Opens the chooser for the farm; an entity that is no farm leaves it closed.
    void Open(EntityBase* entity);
    void Close();
    bool IsOpen() const { return open_; }
    EntityFarm* Farm() const { return farm_.Get(); }
    // How many times the chooser was opened.
    int32_t OpenCount() const { return openCount_; }

    // The player picks the seed with that item id: the chooser closes, and when the farm's purchase succeeds
    // the farm takes the seed.
    void Choose(int32_t itemId);

    void ResetForTests();

private:
    engine::Ref<EntityFarm> farm_;
    bool open_ = false;
    int32_t openCount_ = 0;
};
