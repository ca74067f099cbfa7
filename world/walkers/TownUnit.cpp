/*
 * Adds town rules to the plain walker: a shared list for spacing, a moving flag driven by reports,
 * and a fallback for graph walks. Awake subscribes the unit to its own OnStop and OnMove, so the
 * flag and the look follow what the base class raises. Enabling and disabling keep the list in
 * step.
 */
#include "world/walkers/TownUnit.h"

#include <algorithm>

#include "engine/reflect/ClassRegistry.h"
#include "foundation/ExtensionsCallbacks.h"
#include "world/walkers/UnitAppearance.h"
#include "world/walkers/UnitPath.h"
#include "world/walkers/UnitPathPosition.h"

REGISTER_CLASS(TownUnit, Unit)

void TownUnit::Describe(engine::ClassBuilder<TownUnit>& c) {
    c.Field("MoveAroundWithNavigator", &TownUnit::MoveAroundWithNavigator)
        .Field("IncludeInAvoidanceList", &TownUnit::IncludeInAvoidanceList);
}

TownUnit::TownUnit(const TownUnit& other)
    : Unit(other),
      MoveAroundWithNavigator(other.MoveAroundWithNavigator),
      IncludeInAvoidanceList(other.IncludeInAvoidanceList) {}

void TownUnit::Awake() {
    Unit::Awake();
    OnStop.Subscribe([this](Unit*) { IsMoving = false; });
    // The look hears every step once more at the plain pace.
    OnMove.Subscribe([this](Unit*, engine::Vector3 position) {
        IsMoving = true;
        if (UnitAppearance* look = appearance.Get()) look->OnMove(position, 1.0f);
    });
}

void TownUnit::OnEnable() {
    if (IncludeInAvoidanceList) Units.emplace_back(this);
    ExtensionsCallbacks::Execute(OnEnabled);
}

void TownUnit::OnDisable() {
    Unit::OnDisable();
    if (!IncludeInAvoidanceList) return;
    const auto at = std::find_if(Units.begin(), Units.end(), [this](const engine::Ref<Unit>& u) { return u == this; });
    if (at != Units.end()) Units.erase(at);
}

void TownUnit::Stop() {
    const bool wasWalking = IsWalking();
    StopWalking();
    // Asked to walk a graph it could not walk, the unit only counted as moving: nothing else reports its stop.
    if (!wasWalking && IsMoving) RaiseStop();
}

void TownUnit::StopWalking() {
    Unit::StopWalking();
}

void TownUnit::Move(BezierPath* path) {
    const bool navigator = MoveAroundWithNavigator;
    Unit::Move(path);
    // Unit::Move stops the old walk first, and a stop handler may change the flag; the value from
    // before the call is put back.
    MoveAroundWithNavigator = navigator;
}

void TownUnit::MoveAround(UnitPath* graph, UnitPathPosition* first) {
    if (graph && !graph->IsEmtpy()) {
        StopWalking();
        // Set here because the graph walk itself raises the flag a frame later. The base call's
        // own StopWalking finds an empty slot and returns without clearing it.
        IsMoving = true;
        Unit::MoveAround(graph, first);
    } else if (!first) {
        StopWalking();
        // With neither graph nor area no routine runs; the flag alone marks the unit as moving
        // until Stop.
        IsMoving = true;
    } else {
        Move(first->GetRandomPoint(false, nullptr));
    }
}

void TownUnit::MoveStart(engine::Vector3 destination) {
    // The look is reached through the OnMove handler from Awake, not directly as in the base
    // class.
    ExtensionsCallbacks::Execute(OnMove, this, destination);
}
