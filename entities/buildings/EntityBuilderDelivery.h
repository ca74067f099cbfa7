#pragma once

#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "entities/EntityBase.h"
#include "foundation/Callback.h"

class EntityData;
class Player;

// A delivery holds back the appearance of other entities: those handed to it lose their views and get none until
// it is spawned, when they all appear at once, each with a puff of smoke. It is never saved. Its definition is the
// one whose entity class this is.
class EntityBuilderDelivery : public EntityBase {
public:
    // The entities whose views wait for this delivery.
    std::vector<engine::Ref<EntityBase>> Targets;

    EntityBuilderDelivery();
    ~EntityBuilderDelivery() override;

    bool IsDelivered() const { return isDelivered_; }

    // The delivery definition, looked up once.
    static EntityData* DeliveryData();
    // Joins the player's last delivery not yet spawned, or makes one at the position (the entity's view
    // position without one), and takes the entity's view away until the delivery spawns; none without a
    // delivery definition.
    static EntityBuilderDelivery* MakeDelivery(::Player* player, EntityBase* entity,
                                               std::optional<engine::Vector3> position = std::nullopt);
    // Once only: every target gets its view, with a puff.
    void Spawn();
    // The view veto: the targets are refused until the delivery has spawned.
    bool DisableViewObjects(EntityBase* entity) const;

    void Init() override;
    void Destroy(bool isClearing, bool removeView) override;

private:
    void WithdrawVeto();

    static inline engine::Ref<EntityData> deliveryData;

    bool isDelivered_ = false;
    Callback<bool(EntityBase*)>::Token vetoToken_;
};
