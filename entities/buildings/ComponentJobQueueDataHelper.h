#pragma once

class EntityBase;

// Finding the next building of the same kind.
class ComponentJobQueueDataHelper {
public:
    // The first other entity of the same definition in the entity's registry, in registry order, whose job queue
    // exists and has a job exactly when mustHaveJob is set; none otherwise.
    static EntityBase* GetNextByKind(EntityBase* entity, bool mustHaveJob);
};
