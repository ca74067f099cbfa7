#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "scripting/quests/Objective.h"

class EntityData;

// A variant of the job objective: how many jobs, scaled by what the player owns of the chosen building type.
class QuestLogicDoJob_Objective : public Objective {
public:
    static void Describe(engine::ClassBuilder<QuestLogicDoJob_Objective>& c);

    // Authored: the target grows by this share of the owned buildings of the type, plus MinAdd..MaxAdd.
    float Koef = 0.0f;
    int32_t MinAdd = 1;
    int32_t MaxAdd = 3;
    // Set by generation, counting and saved data.
    int32_t Count = 0;
    int32_t Progress = 0;
    engine::Ref<EntityData> EntityType;

    // None keeps the previous target and type.
    void Generate(EntityData* type);

    // The base record, "c", "p" and, with a type, "e" (its id).
    JsonObjectPtr Serialize() override;
    // Missing "c" and "p" keep their values; a missing or unknown "e" leaves no type.
    void Deserialize(const JsonObjectPtr& data) override;
};
