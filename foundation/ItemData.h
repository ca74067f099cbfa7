#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/DatabaseEntry.h"
#include "foundation/EnumInfo.h"
#include "foundation/ItemDatabase.h"
#include "foundation/ItemDescription.h"
#include "scripting/quests/QuestData.h"

class EntityBase;
class EntityData;
class ItemCraftData;
class Player;
class iComponentData;

// An item definition: coins, gems, seeds, goods, boosters. Per-player state stores only its id and a count.
class ItemData : public DatabaseEntry<ItemDatabase, ItemCategorySettings> {
public:
    // How Level was set while authoring; not read at run time.
    enum class LevelCalculationMode : int32_t { Automatic = 0, Manual = 1, Minimal = 2, Unreachable = 3 };

    // The value in units of the basic currency.
    double BasicPrice = 0.0;
    // Base production time in seconds.
    int32_t BasicTime = 0;
    // Experience granted per unit when claimed.
    double ExpOnUse = 0.0;
    // One per description type, at the type's number.
    std::vector<ItemDescription> ItemDescriptions;
    // The player level from which it can be produced.
    int32_t Level = 0;
    LevelCalculationMode Mode = LevelCalculationMode::Automatic;
    // Bit i set: the item carries tag i of the database.
    int32_t TagMask = 0;
    // Does not count against storage capacity.
    bool Weightless = false;
    // Complete or running before the item can be produced; none for no such gate.
    engine::Ref<QuestData> QuestRequired;

    ItemData();

    // The localised text and the icon of a description (empty for none). The key and a found icon are cached
    // in the description; a missing icon is an error line and is looked for again next time.
    void GetDecription(ItemDescription& description, std::string& text, std::string& icon) const;
    std::string GetDecription(ItemDescription& description) const;
    void GetDecription(ItemDescription::Type type, std::string& text, std::string& icon);
    std::string GetDecription(ItemDescription::Type type);
    // The key pattern with "{0}" filled; not cached.
    std::string GetDescriptionTag(ItemDescription::Type type) const;

    // Whether the player may produce it now: its level, then its quest, complete or running in any list.
    bool CanBeProduced(const Player* player) const;
    // The price in bank currency, rounded up; 0 with an error line without a usable bank currency.
    int32_t HardPrice() const;

    // The first recipe of the definition's job-queue settings that makes this item; none without such settings.
    const ItemCraftData* GetRecipe(const EntityData* entity) const;
    // The same through the entity's shown definition.
    const ItemCraftData* GetRecipe(const EntityBase* entity) const;
    const ItemCraftData* GetRecipe(const iComponentData* data) const;

    bool GotTag(std::string_view tag) const;
    // The names of its tags, in tag order.
    std::vector<std::string> TagList() const;

    // Authored descriptions may be short of a type; each missing one takes the category default.
    void OnAfterDeserialize();

    static void Describe(engine::ClassBuilder<ItemData>& c);

private:
    // The database the item belongs to, else the shared one.
    ItemDatabase* Items() const;
    const ItemDescription* CategoryDefault(ItemDescription::Type type) const;
    std::string ResolveTag(const ItemDescription& description, const DatabaseEntry<>* producer) const;
};

ENUM_NAMES(ItemData::LevelCalculationMode, Automatic, Manual, Minimal, Unreachable)
