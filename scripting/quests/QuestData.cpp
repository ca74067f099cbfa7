/*
 * Describes the authored fields of a quest definition to the class registry and gives access to
 * its script template. Stages reads the steps straight from that template, and GetStage builds on
 * it.
 */
#include "scripting/quests/QuestData.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "scripting/quests/QuestActions.h"
#include "scripting/quests/QuestActionsOrder.h"

REGISTER_CLASS(QuestData, DatabaseEntry<>)

void QuestData::Describe(engine::ClassBuilder<QuestData>& c) {
    c.Field("Title", &QuestData::Title)
        .Field("Description", &QuestData::Description)
        .Field("GiverPrefab", &QuestData::GiverPrefab)
        .Field("Level", &QuestData::Level)
        .Field("RequiredQuests", &QuestData::RequiredQuests)
        .Field("Reward", &QuestData::Reward)
        .Field("UsePending", &QuestData::UsePending)
        .Field("LevelBinding", &QuestData::LevelBinding)
        .Field("holder", &QuestData::holder)
        .Field("order", &QuestData::order);
}

engine::Object* QuestData::Holder() const {
    return holder.Get();
}

QuestActionsOrder* QuestData::Order() const {
    return order.Get();
}

const std::vector<engine::Ref<QuestActions>>& QuestData::Stages() const {
    // Shared empty list, static because the method returns a reference that must outlive the call.
    static const std::vector<engine::Ref<QuestActions>> none;
    const QuestActionsOrder* script = order.Get();
    return script ? script->Acts : none;
}

// Null has two meanings here: the position is outside the list, or the slot is there but its step
// is gone.
QuestActions* QuestData::GetStage(int32_t position) const {
    const auto& stages = Stages();
    if (position < 0 || static_cast<size_t>(position) >= stages.size()) return nullptr;
    return stages[static_cast<size_t>(position)].Get();
}
