/*
 * Opens over a farm and deals a card for each entry of its ItemsProduced. The window has to open
 * first, because OnOpen empties the list that SetRecipeList then fills. Cards of unlocked seeds
 * get a listener that closes the window, buys the farm and sets the recipe.
 */
#include "screens/cards/UIRecipeSelector.h"

#include <typeinfo>

#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Button.h"
#include "entities/farms/EntityFarm.h"
#include "entities/farms/EntityFarmSettings.h"
#include "screens/cards/UIRecipeCard.h"

REGISTER_CLASS(UIRecipeSelector, WindowBase)

void UIRecipeSelector::Describe(engine::ClassBuilder<UIRecipeSelector>& c) {
    c.Field("RecipeList", &UIRecipeSelector::RecipeList);
}

bool UIRecipeSelector::Open(EntityBase* entity) {
    // The exact type is compared, so a class derived from EntityFarm is refused, and the cast
    // below is valid.
    if (!entity || typeid(*entity) != typeid(EntityFarm)) return false;
    auto* farm = static_cast<EntityFarm*>(entity);
    if (!Open()) return false;
    SetRecipeList(farm);
    return true;
}

void UIRecipeSelector::OnOpen() {
    WindowBase::OnOpen();
    if (RecipeList) RecipeList->Clear();
}

void UIRecipeSelector::SetRecipeList(EntityFarm* farm) {
    if (!farm || !RecipeList) return;
    // The listeners outlive this call, so they hold references and test them again at the press.
    const engine::Ref<EntityFarm> owner(farm);
    const engine::Ref<UIRecipeSelector> self(this);
    for (size_t i = 0; i < farm->ItemsProduced.size(); ++i) {
        const EntityFarm::Config& config = farm->ItemsProduced[i];
        ItemData* seed = config.ProductionItem();
        auto* card = RecipeList->GetItem<UIRecipeCard>();
        if (!card) continue;
        card->index = static_cast<int32_t>(i);
        card->Init(seed, farm);
        engine::Object& object = card->Owner();
        auto* button = object.GetComponent<engine::Button>();
        if (!button) button = object.AddComponent<engine::Button>();
        // Comes before the lock test, so a reused card that is now locked also loses the listener
        // of its former seed.
        button->OnClick().RemoveAllListeners();
        if (!EntityFarmSettings::IsSeedUnlocked(seed, farm)) continue;
        // Copied by value, since `config` refers into the farm's own list.
        const int32_t production = config.Production;
        button->OnClick().AddListener([self, owner, production] {
            if (UIRecipeSelector* chooser = self.Get()) chooser->Close();
            EntityFarm* target = owner.Get();
            if (target && target->Buy()) target->SetRecipe(production);
        });
    }
}

void UIRecipeSelector::ResetForTests() {
    if (UIRecipeSelector* chooser = instance()) chooser->CloseNow();
}
