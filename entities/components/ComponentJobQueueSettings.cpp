/*
 * Searches RecipeList from the front and picks the collector's sprite. The recipe pointers it
 * returns aim into RecipeList itself, so they don't outlive the settings or survive a change that
 * moves the list's elements.
 */
#include "entities/components/ComponentJobQueueSettings.h"

#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "foundation/Extensions.h"
#include "foundation/ItemData.h"
#include "gui/Icons.h"

REGISTER_CLASS(ComponentJobQueueSettings, ComponentSettingsBase)

std::shared_ptr<engine::Sprite> ComponentJobQueueSettings::CollectorImage() const {
    if (CustomCollector) return engine::RenderAssets::SpriteFrom(*CustomCollector);
    return Extensions::GetSprite(Icons::basket_start);
}

const ItemCraftData* ComponentJobQueueSettings::GetRecipe(int32_t itemId) const {
    for (const ItemCraftData& recipe : RecipeList) {
        if (recipe.Item.id() == itemId) return &recipe;
    }
    return nullptr;
}

const ItemCraftData* ComponentJobQueueSettings::GetRecipe(const ItemData* item) const {
    return item ? GetRecipe(item->id) : nullptr;
}

const ItemCraftData* ComponentJobQueueSettings::GetRecipeByComponent(int32_t itemId) const {
    for (const ItemCraftData& recipe : RecipeList) {
        // The empty check must come first, because front() on an empty vector is undefined.
        if (!recipe.Components.empty() && recipe.Components.front().id() == itemId) return &recipe;
    }
    return nullptr;
}
