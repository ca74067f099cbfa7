#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/io/Asset.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Sprite.h"
#include "entities/components/ComponentSettingsBase.h"
#include "entities/components/EntityJobCategory.h"
#include "entities/components/SettingCategoryGlobalAttribute.h"
#include "foundation/ExpressionSavedArgs.h"
#include "player/Item.h"
#include "player/ItemCraftData.h"
#include "visuals/FoldoutClassAttribute.h"

class ItemData;

// What a production building makes and how its queue works: the recipes, the slots (every building has
// queueSlotsBasic, more are bought for gems up to queueSlotsMax; a maximum of 0 keeps only the newest drop) and an
// optional bonus period that each finished job opens.
class ComponentJobQueueSettings : public ComponentSettingsBase {
public:
    EntityJobCategory CraftType = EntityJobCategory::None;
    std::vector<ItemCraftData> RecipeList;
    // Gems for a further slot; "i" is the slot's number less queueSlotsBasic.
    ExpressionSavedArgs SlotPrice{"i * 10"};
    bool UseBonusTime = false;
    // Seconds.
    int32_t BonusTime = 0;
    ::Item Bonus{-1, 0.0};
    uint8_t queueSlotsBasic = 1;
    uint8_t queueSlotsMax = 4;
    std::shared_ptr<const engine::Asset> CustomCollector;

    // The custom collector, else the bubbles' basket icon.
    std::shared_ptr<engine::Sprite> CollectorImage() const;

    // The first recipe whose product has that item id, or none.
    const ItemCraftData* GetRecipe(int32_t itemId) const;
    const ItemCraftData* GetRecipe(const ItemData* item) const;
    bool GotRecipe(int32_t itemId) const { return GetRecipe(itemId) != nullptr; }
    bool GotRecipe(const ItemData* item) const { return GetRecipe(item) != nullptr; }
    // The first recipe whose first component has that item id; a recipe without components never matches.
    const ItemCraftData* GetRecipeByComponent(int32_t itemId) const;

    static void Describe(engine::ClassBuilder<ComponentJobQueueSettings>& c) {
        c.Field("CraftType", &ComponentJobQueueSettings::CraftType)
            .Annotate(SettingCategoryGlobalAttribute{"CraftType"})
            .Field("RecipeList", &ComponentJobQueueSettings::RecipeList)
            .Field("SlotPrice", &ComponentJobQueueSettings::SlotPrice)
            .Annotate(SettingCategoryGlobalAttribute{"SlotPrice"})
            .Annotate(FoldoutClassAttribute("RecipeList", "Recipes", "$Item"))
            .Field("UseBonusTime", &ComponentJobQueueSettings::UseBonusTime)
            .Field("BonusTime", &ComponentJobQueueSettings::BonusTime)
            .Field("Bonus", &ComponentJobQueueSettings::Bonus)
            .Field("queueSlotsBasic", &ComponentJobQueueSettings::queueSlotsBasic)
            .Field("queueSlotsMax", &ComponentJobQueueSettings::queueSlotsMax)
            .Field("CustomCollector", &ComponentJobQueueSettings::CustomCollector);
    }
};
