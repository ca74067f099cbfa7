#pragma once

#include <cstdint>
#include <vector>

#include "engine/reflect/ClassBuilder.h"
#include "entities/components/ComponentSettingsBase.h"
#include "player/ItemCraftData.h"

// What a production building makes: its recipes. The rest of the queue's settings come with the queue itself.
class ComponentJobQueueSettings : public ComponentSettingsBase {
public:
    std::vector<ItemCraftData> RecipeList;

    // The first recipe whose product has that item id, or none.
    const ItemCraftData* GetRecipe(int32_t itemId) const;
    bool GotRecipe(int32_t itemId) const { return GetRecipe(itemId) != nullptr; }

    static void Describe(engine::ClassBuilder<ComponentJobQueueSettings>& c) {
        c.Field("RecipeList", &ComponentJobQueueSettings::RecipeList);
    }
};
