/*
 * Keeps a group of entities without views until a shared delivery arrives, then gives them their
 * views together. MakeDelivery finds or creates the delivery and adds the entity to Targets, and
 * Init subscribes a visibility check that consults that list. Spawn ends the wait in play, while
 * Destroy ends it when the delivery goes away first. Both withdraw the check and have isDelivered_
 * set before they make views, since the check would otherwise refuse them.
 */
#include "entities/buildings/EntityBuilderDelivery.h"

#include <algorithm>

#include "engine/reflect/ClassRegistry.h"
#include "entities/EntitiesController.h"
#include "foundation/EntityData.h"
#include "foundation/EntityDatabase.h"
#include "player/Player.h"
#include "visuals/Effects.h"

REGISTER_CLASS(EntityBuilderDelivery, EntityBase)

namespace {
constexpr size_t kTargetsCapacity = 3;
}  // namespace

EntityBuilderDelivery::EntityBuilderDelivery() {
    Targets.reserve(kTargetsCapacity);
}

EntityBuilderDelivery::~EntityBuilderDelivery() {
    WithdrawVeto();
}

EntityData* EntityBuilderDelivery::DeliveryData() {
    // An empty search stores null, so a later call searches the database again instead of
    // remembering the failure.
    if (EntityData* known = deliveryData.Get()) return known;
    EntityDatabase* database = EntityDatabase::instance();
    if (!database) return nullptr;
    const auto found = database->GetByBehaviour<EntityBuilderDelivery>();
    deliveryData = found.empty() ? nullptr : found.front().Get();
    return deliveryData.Get();
}

EntityBuilderDelivery* EntityBuilderDelivery::MakeDelivery(::Player* player, EntityBase* entity,
                                                           std::optional<engine::Vector3> position) {
    EntitiesController* registry = player ? player->Entities.Get() : nullptr;
    if (!registry || !entity) return nullptr;
    EntityBuilderDelivery* delivery = nullptr;
    const std::vector<EntityBuilderDelivery*> deliveries = registry->GetEntities<EntityBuilderDelivery>();
    // Walking from the back picks the last waiting delivery in the registry's list: with
    // delivered, waiting, waiting, delivered, the third one is taken.
    for (auto it = deliveries.rbegin(); it != deliveries.rend(); ++it) {
        if (!(*it)->IsDelivered()) {
            delivery = *it;
            break;
        }
    }
    if (!delivery) {
        delivery = dynamic_cast<EntityBuilderDelivery*>(EntityBase::Create(
            DeliveryData(), position.value_or(entity->ViewObjectWorldPosition()), std::nullopt, registry));
        if (!delivery) return nullptr;
        if (EntityBase* carrier = entity->Parent()) {
            delivery->Parent(carrier);
            delivery->ViewObjectPosition(position.value_or(entity->ViewObjectPosition()));
        }
    }
    // The view goes before the entity joins Targets, and joining twice leaves one entry, so Spawn
    // makes one view and one puff for it.
    entity->ViewObjectDestroy();
    if (std::find(delivery->Targets.begin(), delivery->Targets.end(), entity) == delivery->Targets.end())
        delivery->Targets.emplace_back(entity);
    return delivery;
}

void EntityBuilderDelivery::Spawn() {
    if (isDelivered_) return;
    // The flag is set before views are made, so a second call returns at once and
    // DisableViewObjects already answers true.
    isDelivered_ = true;
    WithdrawVeto();
    for (const engine::Ref<EntityBase>& target : Targets) {
        EntityBase* live = target.Get();
        if (!live) continue;
        live->ViewObjectCreate();
        Effects::Play(live->ViewObjectWorldPosition(), "Puff");
    }
    Targets.clear();
}

bool EntityBuilderDelivery::DisableViewObjects(EntityBase* entity) const {
    if (isDelivered_) return true;
    return std::find(Targets.begin(), Targets.end(), entity) == Targets.end();
}

void EntityBuilderDelivery::Init() {
    EntityBase::Init();
    IsTemporary = true;
    vetoToken_ = OnVisibilityConfirm.Subscribe([this](EntityBase* entity) { return DisableViewObjects(entity); });
}

void EntityBuilderDelivery::WithdrawVeto() {
    // Spawn, Destroy and the destructor all come here, so one delivery can pass through more than
    // once; emptying the token keeps the old subscription from being named again.
    OnVisibilityConfirm.Unsubscribe(vetoToken_);
    vetoToken_ = {};
}

void EntityBuilderDelivery::Destroy(bool isClearing, bool removeView) {
    WithdrawVeto();
    // A delivery that never came would leave its targets unseen until something made their views again; when the
    // whole town is being cleared they go anyway.
    if (!isDelivered_ && !isClearing) {
        isDelivered_ = true;
        for (const engine::Ref<EntityBase>& target : Targets) {
            if (EntityBase* live = target.Get(); live && !live->IsDestroyed()) live->ViewObjectCreate();
        }
    }
    Targets.clear();
    EntityBase::Destroy(isClearing, removeView);
}
