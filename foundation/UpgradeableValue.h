#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"
#include "foundation/JsonObject.h"
#include "player/Item.h"
#include "player/ItemLight.h"

namespace engine {
class Object;
}

// A levelled whole number (a storage's capacity) with a linear value per level, an upgrade price built from price
// tiers, payment through the payment road and the saved form {"l": level}.
class UpgradeableValue {
public:
    // One price tier: from Level on, each level costs UpgradeItems. An inherited tier keeps adding its price
    // once higher tiers apply.
    struct UpgradeItemsLevel {
        int32_t Level = 0;
        bool Inherited = true;
        std::vector<ItemLight> UpgradeItems;

        static void Describe(engine::ClassBuilder<UpgradeItemsLevel>& c) {
            c.Field("Level", &UpgradeItemsLevel::Level)
                .Field("Inherited", &UpgradeItemsLevel::Inherited)
                .Field("UpgradeItems", &UpgradeItemsLevel::UpgradeItems);
        }
    };

    int32_t level = 0;
    int32_t maxLevel = 100;
    int32_t valueBase = 0;
    int32_t valueIncrement = 0;
    // Ascending by Level.
    std::vector<UpgradeItemsLevel> UpgradeItems;
    Callback<void(int32_t)> OnUpgrade;

    int32_t Level() const { return level; }
    void Level(int32_t value) { level = value; }
    int32_t MaxLevel() const { return maxLevel; }
    int32_t Value() const { return valueBase + level * valueIncrement; }
    explicit operator int32_t() const { return Value(); }
    int32_t NextValue() const { return valueBase + valueIncrement * (level + 1); }
    std::string ToString() const;
    bool CanUpgrade() const { return level < maxLevel; }

    // What upgrading from the level costs; none without tiers.
    std::optional<std::vector<Item>> UpgradePrice() const { return UpgradePrice(level); }
    std::optional<std::vector<Item>> UpgradePrice(int32_t fromLevel) const;
    // Pays the current level's price; on success the level rises, OnUpgrade gets the new level and onUpgrade
    // runs, otherwise onDecline runs. CanUpgrade is not asked.
    void TryUpgrade(engine::Object* source, std::function<void()> onUpgrade, std::function<void()> onDecline,
                    bool showDialog);

    JsonObjectPtr Serialize() const;
    // "l"; 0 for no object, a missing member or one that is no whole number.
    void Deserialize(const JsonObjectPtr& data);

    static void Describe(engine::ClassBuilder<UpgradeableValue>& c) {
        c.Field("level", &UpgradeableValue::level)
            .Field("maxLevel", &UpgradeableValue::maxLevel)
            .Field("valueBase", &UpgradeableValue::valueBase)
            .Field("valueIncrement", &UpgradeableValue::valueIncrement)
            .Field("UpgradeItems", &UpgradeableValue::UpgradeItems);
    }
};
