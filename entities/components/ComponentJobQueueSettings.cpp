#include "entities/components/ComponentJobQueueSettings.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(ComponentJobQueueSettings, ComponentSettingsBase)

const ItemCraftData* ComponentJobQueueSettings::GetRecipe(int32_t itemId) const {
    for (const ItemCraftData& recipe : RecipeList) {
        if (recipe.Item.id() == itemId) return &recipe;
    }
    return nullptr;
}
