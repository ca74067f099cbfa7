#pragma once

#include <cstdint>
#include <string>

#include "engine/reflect/ClassBuilder.h"
#include "foundation/JsonObject.h"
#include "player/Item.h"
#include "scripting/tasks/QuestRewardVisibility.h"

class ItemData;

// One reward of a quest: an item with how it shows. Saved as the item's form with "v", the visibility's name.
class QuestReward : public ::Item {
public:
    QuestRewardVisibility Visibility = QuestRewardVisibility::None;

    QuestReward() = default;
    QuestReward(int32_t id, double count_, QuestRewardVisibility visibility)
        : ::Item(id, count_), Visibility(visibility) {}
    QuestReward(const ::Item& item, QuestRewardVisibility visibility)
        : ::Item(item.id(), item.Count()), Visibility(visibility) {}
    QuestReward(const ItemData* data, int32_t count_, QuestRewardVisibility visibility)
        : ::Item(data, static_cast<double>(count_)), Visibility(visibility) {}
    explicit QuestReward(const JsonObjectPtr& json) { Deserialize(json); }

    int32_t itemID() const { return _id; }
    void itemID(int32_t value) { _id = value; }
    double itemCount() const { return count; }
    void itemCount(double value) { count = value; }
    const ::Item& Item() const { return *this; }
    ::Item& Item() { return *this; }

    JsonObjectPtr Serialize() override;
    // The item's form, then "v" (default None; a name that is no member also gives None).
    void Deserialize(const JsonObjectPtr& data) override;
    // The item's text, ", " and the visibility's name.
    std::string ToString() const;

    static void Describe(engine::ClassBuilder<QuestReward>& c) {
        c.Field("_id", &QuestReward::_id)
            .Field("count", &QuestReward::count)
            .Field("Visibility", &QuestReward::Visibility);
    }
};
