#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "foundation/Callback.h"
#include "scripting/tutorial/TutorialCondition.h"

class EntityBase;

// Waits for a tap on any of the tutorial's entity targets, letting taps through to them alone. A high-priority
// stage takes the tap of an own building before the building hears of it, so its window does not open; a
// normal one completes while the building reacts as it always does.
class TutorialStageClickEntity : public TutorialCondition {
public:
    struct Subscription {
        engine::Ref<EntityBase> entity;
        Callback<bool(bool)>::Token first;
        Callback<void(bool)>::Token second;
    };

    bool HighPriority = false;
    // The targets whose map-object data the running stage listens to.
    std::vector<Subscription> SubscribedTo;

    static void Describe(engine::ClassBuilder<TutorialStageClickEntity>& c);

protected:
    void Begin() override;
    void End() override;

private:
    void Subscribe(EntityBase& entity);
};
