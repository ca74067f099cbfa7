#pragma once

#include <vector>

#include "engine/core/Ref.h"

class EntityBase;

// The tutorial stage that shows or hides entities and can keep them hidden. Until the stage kinds arrive no
// tutorial hides an entity, so refreshing an entity's visibility block has nothing to put back; the refreshes
// are recorded for tests.
class TutorialActonVisibility {
public:
    // Takes the tutorial's veto off the entity's view and puts it back while a running stage still hides it.
    static void RefreshBlocked(EntityBase* entity);

    // Oldest first.
    static const std::vector<engine::Ref<EntityBase>>& Refreshed() { return refreshed_; }
    static void Clear() { refreshed_.clear(); }

private:
    static inline std::vector<engine::Ref<EntityBase>> refreshed_;
};
