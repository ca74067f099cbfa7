#pragma once

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"

// Marks the root of a quest's script template: the quest manager makes a copy of that object for each run of the
// quest, and the script's stages are the objects under it.
class QuestActionsOrder : public engine::Behaviour {
public:
    static void Describe(engine::ClassBuilder<QuestActionsOrder>&) {}
};
