#pragma once

#include <utility>
#include <vector>

#include "entities/components/ComponentJobQueueSettings.h"
#include "foundation/EntityBuildData.h"
#include "foundation/EntityData.h"
#include "foundation/EntityDatabase.h"
#include "player/Item.h"
#include "player/ItemCraftData.h"
#include "player/PlayerExperience.h"

namespace testsupport {

// What a level brings, given by a test to a level past the sample's table: its reward row, the shop packs that
// make buildings new or raise their limit there, and recipes that open there. The loaded definitions are
// changed in place and put back when this goes.
class LevelUpContent {
public:
    LevelUpContent() = default;
    LevelUpContent(const LevelUpContent&) = delete;
    LevelUpContent& operator=(const LevelUpContent&) = delete;
    ~LevelUpContent() {
        for (auto& [definition, packs] : keptPacks_)
            if (definition) definition->shopPacks = std::move(packs);
        for (auto& [jobs, recipes] : keptRecipes_)
            jobs->RecipeList = std::move(recipes);
    }

    // The level's row of the level table holds exactly these rewards.
    static void Reward(int32_t level, std::vector<Item> reward) {
        PlayerExperience* table = PlayerExperience::instance();
        if (!table) return;
        while (static_cast<int32_t>(table->levels.size()) < level)
            table->levels.push_back({});
        table->levels[static_cast<size_t>(level - 1)].reward = std::move(reward);
    }
    // The definition's shop packs become these (level, limit) pairs; false without such a definition.
    bool Packs(const char* name, const std::vector<std::pair<int32_t, int32_t>>& levelAndLimit) {
        EntityData* definition = Named(name);
        if (!definition) return false;
        keptPacks_.emplace_back(definition, definition->shopPacks);
        definition->shopPacks.clear();
        for (const auto& [level, limit] : levelAndLimit) {
            EntityBuildData pack;
            pack.level = level;
            pack.maxSelfCount = limit;
            definition->shopPacks.push_back(pack);
        }
        return true;
    }
    // The producer gets recipes of these items at the level; false without its job queue.
    bool Recipes(const char* producer, int32_t level, const std::vector<int32_t>& items) {
        EntityData* definition = Named(producer);
        auto* jobs = definition ? definition->GetSettings<ComponentJobQueueSettings>() : nullptr;
        if (!jobs) return false;
        keptRecipes_.emplace_back(jobs, jobs->RecipeList);
        for (int32_t item : items) {
            ItemCraftData recipe;
            recipe.Item = Item(item, 1.0);
            recipe.Level = level;
            jobs->RecipeList.push_back(recipe);
        }
        return true;
    }

private:
    static EntityData* Named(const char* name) {
        EntityDatabase* database = EntityDatabase::instance();
        return database ? database->GetByName(name) : nullptr;
    }

    std::vector<std::pair<EntityData*, std::vector<EntityBuildData>>> keptPacks_;
    std::vector<std::pair<ComponentJobQueueSettings*, std::vector<ItemCraftData>>> keptRecipes_;
};

}  // namespace testsupport
