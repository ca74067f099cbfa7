/*
 * Holds a tutorial step until a listed entity is tapped. Begin admits the targets through
 * GameCamera and hooks one select callback on each target that has map-object data; the first hook
 * to fire completes the stage. Completion can run End before it returns, and End withdraws both
 * the camera permission and the hooks.
 */
#include "scripting/tutorial/TutorialStageClickEntity.h"

#include <memory>

#include "engine/reflect/ClassRegistry.h"
#include "entities/EntityBase.h"
#include "entities/components/ComponentMapObjectData.h"
#include "world/GameCamera.h"

REGISTER_CLASS(TutorialStageClickEntity, TutorialCondition)

void TutorialStageClickEntity::Describe(engine::ClassBuilder<TutorialStageClickEntity>& c) {
    c.Constant("Name", "Conditions/OnEntityClick")
        .Constant("Description", "Waits for a tap on one of the entity targets.")
        .Field("HighPriority", &TutorialStageClickEntity::HighPriority);
}

void TutorialStageClickEntity::Begin() {
    EntityList* targets = Targets();
    // Without targets no tap could ever come, so the stage completes before it registers anything.
    if (!targets || targets->empty()) {
        Complete();
        return;
    }
    GameCamera::Allow(this, GameCamera::Restrictions::None, std::make_shared<GameCamera::EntityList>(*targets));
    // A copy: a completing tap ends the stage, and a later stage may change the list.
    const EntityList listened = *targets;
    for (const engine::Ref<EntityBase>& target : listened) {
        if (EntityBase* entity = target.Get()) Subscribe(*entity);
    }
}

void TutorialStageClickEntity::Subscribe(EntityBase& entity) {
    auto* data = entity.GetData<ComponentMapObjectData>();
    if (!data) return;
    engine::Ref<TutorialStageClickEntity> self(this);
    Subscription& subscription = SubscribedTo.emplace_back();
    subscription.entity = &entity;
    if (HighPriority) {
        subscription.first = data->OnSelectFirst.Subscribe([self](bool isCurrent) {
            // Complete can run End inside this callback and empty SubscribedTo, so nothing of the
            // stage is touched afterwards.
            if (TutorialStageClickEntity* stage = self.Get()) stage->Complete();
            return isCurrent;
        });
    } else {
        subscription.second = data->OnSelectSecond.Subscribe([self](bool) {
            if (TutorialStageClickEntity* stage = self.Get()) stage->Complete();
        });
    }
}

void TutorialStageClickEntity::End() {
    GameCamera::Disallow(this);
    for (const Subscription& subscription : SubscribedTo) {
        EntityBase* entity = subscription.entity.Get();
        // The entity or its data may have gone since Begin, so both are looked up again. Passing
        // both tokens below spares End from relying on HighPriority.
        auto* data = entity ? entity->GetData<ComponentMapObjectData>() : nullptr;
        if (!data) continue;
        data->OnSelectFirst.Unsubscribe(subscription.first);
        data->OnSelectSecond.Unsubscribe(subscription.second);
    }
    SubscribedTo.clear();
}
