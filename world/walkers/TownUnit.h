#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"
#include "world/walkers/Unit.h"

// A townsperson: every enabled one is listed so that walkers keep apart when they choose their spots, its moving
// flag and its look follow its own move and stop reports, and a graph walk asked without a usable graph becomes a
// single walk.
class TownUnit : public Unit {
public:
    // The enabled townspeople (and walking cars) that join the spacing, in the order they were enabled.
    static inline UnitList Units;

    // Set by tutorial stages; kept unchanged across a spline walk.
    bool MoveAroundWithNavigator = false;
    bool IncludeInAvoidanceList = true;
    // Raised each time the unit is enabled.
    Callback<void()> OnEnabled;

    TownUnit() = default;
    TownUnit(const TownUnit& other);

    // Stops the walk; a unit that was only counted as moving, with nothing running, reports its stop here.
    void Stop();

    using Unit::Move;
    using Unit::MoveAround;
    float GetHalfSize() const override { return 1.0f; }
    const UnitList* GetOthers() const override { return &Units; }
    void StopWalking() override;
    void Move(BezierPath* path) override;
    void MoveAround(UnitPath* graph, UnitPathPosition* first) override;
    // Tells the listeners of the start with the world destination itself.
    void MoveStart(engine::Vector3 destination) override;

    static void Describe(engine::ClassBuilder<TownUnit>& c);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};
