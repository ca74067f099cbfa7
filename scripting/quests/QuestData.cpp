#include "scripting/quests/QuestData.h"

#include "engine/reflect/ClassRegistry.h"
#include "scripting/quests/QuestActionsOrder.h"

REGISTER_CLASS(QuestData, DatabaseEntry<>)

void QuestData::Describe(engine::ClassBuilder<QuestData>& c) {
    c.Field("Title", &QuestData::Title).Field("order", &QuestData::order);
}
