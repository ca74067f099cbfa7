#include "scripting/quests/QuestActionsOrder.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(QuestActionsOrder, engine::Behaviour)
