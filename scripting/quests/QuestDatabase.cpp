#include "scripting/quests/QuestDatabase.h"

#include "engine/reflect/ClassRegistry.h"
#include "scripting/quests/QuestData.h"

REGISTER_CLASS(QuestDatabase, Database<>)
REGISTER_CLASS(QuestDatabase::CategorySettings, Database<>::Settings)
