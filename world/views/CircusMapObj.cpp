/*
 * Links the circus to the rain building in the current player's town and opens that building's
 * screen on a tap. Awake subscribes to the load event, each load looks the building up afresh, and
 * OnTap uses what was found. A failed lookup clears the link, so a building from an earlier load
 * is not kept.
 */
#include "world/views/CircusMapObj.h"

#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "entities/EntitiesController.h"
#include "entities/EntityBase.h"
#include "foundation/EntityData.h"
#include "player/Player.h"
#include "screens/boiler/UIBoiler.h"
#include "visuals/TweenScaleMulti.h"

REGISTER_CLASS(CircusMapObj, engine::Behaviour)

void CircusMapObj::Describe(engine::ClassBuilder<CircusMapObj>& c) {
    c.Field("rainEntity", &CircusMapObj::rainEntity);
}

CircusMapObj::~CircusMapObj() {
    // The handler captures this, so the subscription must not outlast the object, even if
    // OnDestroy never ran.
    Player::OnAfterLoaded.Unsubscribe(loadedToken_);
}

void CircusMapObj::Awake() {
    loadedToken_ =
        Player::OnAfterLoaded.Subscribe([this](Player* player, bool first) { OnAfterLoaded(player, first); });
}

// A circus that is gone must not be called by the loads after it.
void CircusMapObj::OnDestroy() {
    Player::OnAfterLoaded.Unsubscribe(loadedToken_);
    loadedToken_ = {};
}

void CircusMapObj::OnAfterLoaded(Player* /*player*/, bool /*firstLoad*/) {
    // The lookup uses the current player, not the one the event passes, which may be another
    // profile.
    Player* own = Player::Current();
    EntitiesController* town = own ? own->Entities.Get() : nullptr;
    EntityData* definition = rainEntity.Get();
    rainEntityBase = town && definition ? town->GetEntity(definition) : nullptr;
}

void CircusMapObj::OnTap() {
    EntityBase* rain = rainEntityBase.Get();
    if (!rain) return;
    WindowBase::Open<UIBoiler>(rain);
    // The circus flattens to 0.8 of its height while widening, rebounds taller and narrower, and
    // ends at its normal scale.
    static const std::vector<engine::Vector3> stages = {
        engine::Vector3::One(), {1.1f, 0.8f, 1.1f}, {0.95f, 1.1f, 0.95f}, engine::Vector3::One()};
    TweenScaleMulti::Begin(Owner(), SquashDuration, engine::Vector3::One(), stages);
}
