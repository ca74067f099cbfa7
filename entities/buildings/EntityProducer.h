#pragma once

#include <vector>

#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "entities/EntityBase.h"
#include "entities/components/ComponentJobQueueData.h"
#include "foundation/Callback.h"
#include "player/PlayerItems.h"

class ComponentAnimatorData;
class ComponentMapObjectData;
class ItemCraftData;
class ItemData;

// A production building: it starts jobs by paying for their recipes and collects the finished goods into the
// player's items, showing them a moment later as flying from the bubble that showed them. Its state is its
// queue's: idle (no job, no drop), working (a job), ready (drops waiting); working and ready can hold at once.
class EntityProducer : public EntityBase {
public:
    // Collecting is allowed with no handler, or when any handler answers true.
    static inline Callback<bool(EntityProducer*)> OnTryCollect;
    static inline Callback<void(EntityProducer*)> OnReady;
    static inline Callback<void(EntityProducer*)> OnCollect;
    static inline Callback<void(EntityProducer*)> OnIdle;
    static inline Callback<void(EntityProducer*)> OnStart;
    static inline Callback<void(EntityProducer*)> OnBonusEnd;

    // The entity's own data, set by Init.
    ComponentJobQueueData* jobs = nullptr;
    ComponentMapObjectData* map = nullptr;
    ComponentAnimatorData* anim = nullptr;
    // Drive the animator states "start" and "end" from the queue; a definition may turn it off.
    bool UseAnimator = true;

    void Init() override;
    void OnViewEnable() override;

    virtual bool CanStart(const ItemCraftData* recipe);
    // Takes the components, or hands a shortage to the payment, whose accept queues the job later.
    virtual bool StartJob(const ItemCraftData* recipe);
    virtual bool StartJob(ItemData* item);
    virtual bool IsIdle();
    virtual bool DropIsFull();
    // Claims the drop with every other drop of its item, or, with none, every drop when all of them fit.
    virtual bool TryCollect(EntityDrop* drop);
    virtual engine::Routine WaitAndDrop(PlayerItems::EffectStackPtr stack);

    // The first recipe of the building.
    bool StartJob();
    bool IsReady() const;
    bool IsWorking() const;
    ComponentJobQueueData::DropList GetDrop() const;

    static void Describe(engine::ClassBuilder<EntityProducer>& c) {
        c.Field("UseAnimator", &EntityProducer::UseAnimator);
    }

private:
    PlayerItems* OwnItems() const;
    void Bounce() const;
    void SwitchAnimator(const char* state) const;
    // Points each update of the stack at the first active icon bubble showing its item, else at the node.
    static void PointAtBubbles(PlayerItems::EffectStack& stack, engine::Object& node);
};
