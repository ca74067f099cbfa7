/*
 * Stores an objective's level in a small JSON record and reads it back.
 */
#include "scripting/quests/Objective.h"

#include "engine/reflect/ClassRegistry.h"
#include "foundation/JSONHelper.h"

REGISTER_ROOT_CLASS(Objective)

void Objective::Describe(engine::ClassBuilder<Objective>& c) {
    c.Field("Level", &Objective::Level);
}

JsonObjectPtr Objective::Serialize() {
    auto json = std::make_shared<JsonObject>();
    json->Set("l", AnyValue(Level));
    return json;
}

void Objective::Deserialize(const JsonObjectPtr& data) {
    // The current level is not kept: without a record even the starting 1 becomes 0.
    Level = JSONHelper::Get<int32_t>(data, "l", 0);
}
