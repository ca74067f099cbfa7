#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"
#include "world/input/IClickable.h"

class EntityBase;
class EntityData;
class Player;

// The circus on the town's edge: a tap opens the boiler screen for the player's rain building and squashes the
// circus. Before the first load, or in a town without a rain building, a tap does nothing at all.
class CircusMapObj : public engine::Behaviour, public IClickable {
public:
    static constexpr float SquashDuration = 0.3f;

    // The rain building's definition.
    engine::Ref<EntityData> rainEntity;
    // The current player's entity of that definition, found after each profile load.
    engine::Ref<EntityBase> rainEntityBase;

    CircusMapObj() = default;
    CircusMapObj(const CircusMapObj& other)
        : engine::Behaviour(other), IClickable(other), rainEntity(other.rainEntity) {}
    ~CircusMapObj() override;

    void OnTap() override;

    static void Describe(engine::ClassBuilder<CircusMapObj>& c);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnAfterLoaded(Player* player, bool firstLoad);

    Callback<void(Player*, bool)>::Token loadedToken_;
};
