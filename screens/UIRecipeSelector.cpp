#include "screens/UIRecipeSelector.h"

#include "entities/farms/EntityFarm.h"

UIRecipeSelector* UIRecipeSelector::instance() {
    static UIRecipeSelector chooser;
    return &chooser;
}

void UIRecipeSelector::Open(EntityBase* entity) {
    auto* farm = dynamic_cast<EntityFarm*>(entity);
    if (!farm) return;
    farm_ = farm;
    open_ = true;
    ++openCount_;
}

void UIRecipeSelector::Close() {
    open_ = false;
}

void UIRecipeSelector::Choose(int32_t itemId) {
    EntityFarm* farm = farm_.Get();
    Close();
    if (farm && farm->Buy()) farm->SetRecipe(itemId);
}

void UIRecipeSelector::ResetForTests() {
    farm_ = nullptr;
    open_ = false;
    openCount_ = 0;
}
