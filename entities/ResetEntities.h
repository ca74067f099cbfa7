#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"

class EntityData;
class Player;

// Puts the level-placed entities of the listed definitions back at their placements after every load of any
// player, undoing the moves a profile saved for them.
class ResetEntities : public engine::Behaviour {
public:
    std::vector<engine::Ref<EntityData>> Entities;

    ResetEntities() = default;
    ResetEntities(const ResetEntities& other) : engine::Behaviour(other), Entities(other.Entities) {}

    static void Describe(engine::ClassBuilder<ResetEntities>& c);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnLoaded(Player* player);

    Callback<void(Player*, bool)>::Token loadedToken_;
};
