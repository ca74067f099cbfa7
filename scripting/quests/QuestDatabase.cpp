/*
 * Registers the quest database and its category settings, and looks up quests by id.
 */
#include "scripting/quests/QuestDatabase.h"

#include "engine/reflect/ClassRegistry.h"
#include "scripting/quests/QuestData.h"

REGISTER_CLASS(QuestDatabase, Database<>)
REGISTER_CLASS(QuestDatabase::CategorySettings, Database<>::Settings)

QuestData* QuestDatabase::Item(int32_t id) const {
    return (*this)[id];
}
