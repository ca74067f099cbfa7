/*
 * Remembers a farm while the player picks a seed, then applies the choice to it.
 */
#include "screens/UIRecipeSelector.h"

#include "engine/reflect/ClassRegistry.h"
#include "entities/farms/EntityFarm.h"

REGISTER_CLASS(UIRecipeSelector, WindowBase)

bool UIRecipeSelector::Open(EntityBase* entity) {
    auto* farm = dynamic_cast<EntityFarm*>(entity);
    if (!farm) return false;
    farm_ = farm;
    // Only an opening that the base window accepts is counted.
    if (!Open()) return false;
    ++openCount_;
    return true;
}

void UIRecipeSelector::Choose(int32_t itemId) {
    EntityFarm* farm = farm_.Get();
    Close();
    // The purchase comes first, and the seed is set only when it succeeds; a farm that is gone is
    // skipped.
    if (farm && farm->Buy()) farm->SetRecipe(itemId);
}

void UIRecipeSelector::ResetForTests() {
    openCount_ = 0;
    if (UIRecipeSelector* chooser = instance()) {
        chooser->farm_ = nullptr;
        chooser->CloseNow();
    }
}
