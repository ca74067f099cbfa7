/*
 * Scans the registry entries that share the entity's definition and returns the first match, or
 * null when the entity or its registry is missing.
 */
#include "entities/buildings/ComponentJobQueueDataHelper.h"

#include "entities/EntitiesController.h"
#include "entities/EntityBase.h"
#include "entities/components/ComponentJobQueueData.h"

EntityBase* ComponentJobQueueDataHelper::GetNextByKind(EntityBase* entity, bool mustHaveJob) {
    EntitiesController* registry = entity ? entity->Controller.Get() : nullptr;
    if (!registry) return nullptr;
    for (const engine::Ref<EntityBase>& other : registry->GetEntities(entity->GetEntityData())) {
        EntityBase* candidate = other.Get();
        if (!candidate || candidate == entity) continue;
        const auto* queue = candidate->GetData<ComponentJobQueueData>();
        // A candidate without a queue is passed over even when mustHaveJob is false: no queue does
        // not count as an idle one.
        if (queue && queue->GotJob() == mustHaveJob) return candidate;
    }
    return nullptr;
}
