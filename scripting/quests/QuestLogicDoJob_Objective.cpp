/*
 * Turns an authored range and factor into a fixed job count for one building type, and carries it
 * through saved data. Generate computes the count from what the player owns at that moment.
 * Serialize stores the result and Deserialize reads it back, so loading needs no new draw.
 */
#include "scripting/quests/QuestLogicDoJob_Objective.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/ClassRegistry.h"
#include "engine/time/Random.h"
#include "entities/EntitiesController.h"
#include "foundation/EntityData.h"
#include "foundation/EntityDatabase.h"
#include "foundation/JSONHelper.h"
#include "player/Player.h"

REGISTER_CLASS(QuestLogicDoJob_Objective, Objective)

void QuestLogicDoJob_Objective::Describe(engine::ClassBuilder<QuestLogicDoJob_Objective>& c) {
    c.Field("Koef", &QuestLogicDoJob_Objective::Koef)
        .Field("MinAdd", &QuestLogicDoJob_Objective::MinAdd)
        .Field("MaxAdd", &QuestLogicDoJob_Objective::MaxAdd);
}

void QuestLogicDoJob_Objective::Generate(EntityData* type) {
    if (!type) return;
    EntityType = type;
    // MinAdd to MaxAdd, both ends included.
    const int32_t extra = engine::Random::Range(MinAdd, MaxAdd + 1);
    int64_t target = extra;
    if (Koef > 0.0f) {
        const Player* player = Player::Current();
        const EntitiesController* registry = player ? player->Entities.Get() : nullptr;
        const size_t owned = registry ? registry->GetEntities(type).size() : 0;
        // Rounded up: with Koef 0.5, five owned buildings and an extra of 2, the target is 2 + 3 =
        // 5.
        target += static_cast<int64_t>(std::ceil(static_cast<double>(Koef) * static_cast<double>(owned)));
    }
    // At least one job is asked for, even when the range yields zero and nothing is owned; the
    // 64-bit sum is capped before it is narrowed.
    Count = static_cast<int32_t>(std::clamp<int64_t>(target, 1, INT32_MAX));
}

JsonObjectPtr QuestLogicDoJob_Objective::Serialize() {
    JsonObjectPtr json = Objective::Serialize();
    json->Set("c", AnyValue(Count));
    json->Set("p", AnyValue(Progress));
    if (EntityType) json->Set("e", AnyValue(EntityType->id));
    return json;
}

void QuestLogicDoJob_Objective::Deserialize(const JsonObjectPtr& data) {
    Objective::Deserialize(data);
    JSONHelper::Get(data, "c", Count);
    JSONHelper::Get(data, "p", Progress);
    const EntityDatabase* entities = EntityDatabase::instance();
    EntityType = entities ? (*entities)[JSONHelper::Get<int32_t>(data, "e", -1)] : nullptr;
}
