#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/RoutineHandle.h"
#include "foundation/Callback.h"

class EntityFarm;
class Player;
namespace engine {
class Text;
}

// The HUD text of the town's farm income per second. Farms report in bursts (a town's worth of cycles in one
// quick tick), so their reports are gathered into one update a moment later.
class UIIncomeIndicator : public engine::Behaviour {
public:
    static constexpr float kGatherSeconds = 0.05f;

    engine::Ref<engine::Text> text;
    // The gathered update waiting; empty when none.
    engine::RoutineHandle updateRoutine;

    UIIncomeIndicator() = default;
    UIIncomeIndicator(const UIIncomeIndicator& other) : engine::Behaviour(other), text(other.text) {}

    void UpdateIncome();
    void UpdateIncome(EntityFarm* farm);
    void OnLoaded(Player* player, bool firstLoad);

    static void Describe(engine::ClassBuilder<UIIncomeIndicator>& c);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Callback<void(EntityFarm*)>::Token incomeToken_;
    Callback<void(EntityFarm*)>::Token beginToken_;
    Callback<void(EntityFarm*)>::Token finishToken_;
    Callback<void(Player*, bool)>::Token loadedToken_;
};
