#pragma once

#include <cstdint>

#include "engine/reflect/ClassBuilder.h"
#include "foundation/JsonObject.h"
#include "player/Item.h"

class ItemData;

// One item a task quest asks for: an item id and a count, saved in the item's own form.
class QuestTask : public ::Item {
public:
    QuestTask() = default;
    QuestTask(int32_t id, double count_) : ::Item(id, count_) {}
    explicit QuestTask(const ::Item& item) : ::Item(item.id(), item.Count()) {}
    QuestTask(const ItemData* data, int32_t count_) : ::Item(data, static_cast<double>(count_)) {}
    explicit QuestTask(const JsonObjectPtr& json) { Deserialize(json); }

    int32_t itemID() const { return _id; }
    void itemID(int32_t value) { _id = value; }
    double itemCount() const { return count; }
    void itemCount(double value) { count = value; }
    // The record itself as an item.
    const ::Item& Item() const { return *this; }
    ::Item& Item() { return *this; }

    static void Describe(engine::ClassBuilder<QuestTask>& c) {
        c.Field("_id", &QuestTask::_id).Field("count", &QuestTask::count);
    }
};
