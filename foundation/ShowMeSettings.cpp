/*
 * Gathers authored item hints into one static table and answers which entity definitions an item
 * points to. Awake files each row under its item id, so a hint object's rows can be found only
 * after it wakes. The overloads taking an item pass its id on, and those taking kinds look the
 * definitions up again on each call.
 */
#include "foundation/ShowMeSettings.h"

#include "engine/reflect/ClassRegistry.h"
#include "foundation/EntityData.h"
#include "foundation/EntityDatabase.h"
#include "foundation/ItemData.h"

REGISTER_CLASS(ShowMeSettings, engine::Behaviour)

EntityData* ShowMeSettings::EntityMark::Target() const {
    const EntityDatabase* entities = EntityDatabase::instance();
    return entities ? (*entities)[target] : nullptr;
}

void ShowMeSettings::Awake() {
    for (const ItemSetting& row : settings)
        marks[row.Item].push_back(row.Mark);
}

const std::vector<ShowMeSettings::EntityMark>& ShowMeSettings::GetMarks(const ItemData* item) {
    return item ? GetMarks(item->id) : nullList;
}

const std::vector<ShowMeSettings::EntityMark>& ShowMeSettings::GetMarks(int32_t itemId) {
    auto found = marks.find(itemId);
    return found == marks.end() ? nullList : found->second;
}

std::vector<EntityData*> ShowMeSettings::GetMarks(const ItemData* item, ProducerType kinds) {
    return item ? GetMarks(item->id, kinds) : nullEntList;
}

std::vector<EntityData*> ShowMeSettings::GetMarks(int32_t itemId, ProducerType kinds) {
    auto found = marks.find(itemId);
    if (found == marks.end()) return nullEntList;
    std::vector<EntityData*> targets;
    targets.reserve(found->second.size());
    for (const EntityMark& mark : found->second) {
        // The kinds combine as bits: a mark of 6 asked for 2 gives 2 and is kept, asked for 1
        // gives 0 and is skipped. A null target is still added, so callers must check the
        // elements.
        if (static_cast<int32_t>(mark.Mark & kinds) > 0) targets.push_back(mark.Target());
    }
    return targets;
}
