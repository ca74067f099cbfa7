#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "gui/windows/WindowBase.h"

class EntityBase;
class EntityFarm;

// The seed chooser of a farm. Until its seed list arrives it remembers the farm it was opened for; choosing a seed
// closes it and, when the farm can be bought, sets that seed.
class UIRecipeSelector : public WindowBase {
public:
    // The registered chooser, or none.
    static UIRecipeSelector* instance() { return GetElement<UIRecipeSelector>(); }

    using WindowBase::Open;
    // Opens the chooser for the farm; an entity that is no farm leaves it closed.
    bool Open(EntityBase* entity) override;
    EntityFarm* Farm() const { return farm_.Get(); }
    // How many times the chooser was opened.
    static int32_t OpenCount() { return openCount_; }

    // The player picks the seed with that item id: the chooser closes, and when the farm's purchase succeeds
    // the farm takes the seed.
    void Choose(int32_t itemId);

    static void ResetForTests();

private:
    engine::Ref<EntityFarm> farm_;
    static inline int32_t openCount_ = 0;
};
