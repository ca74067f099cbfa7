#pragma once

#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "world/walkers/UnitAppearance.h"

// A flat figure, mirrored by the sign of its horizontal scale to face the way it walks on screen.
class UnitAppearance2D : public UnitAppearance {
public:
    // How far the smoothed sideways direction must lean before the figure turns.
    static constexpr float TurnDeadBand = 0.1f;
    static constexpr float TurnSmoothing = 0.2f;

    // The camera's right direction when the look was created.
    engine::Vector3 Right = engine::Vector3::Right();
    // The smoothed sideways direction of the walk; 0 after every stop.
    float dirSaved = 0.0f;

    bool Reverted() const override;
    void Reverted(bool value) override;
    void TurnToward(engine::Vector3 position) override;
    void OnMove(engine::Vector3 position, float speed) override;
    void OnStop() override;

    static void Describe(engine::ClassBuilder<UnitAppearance2D>&) {}

protected:
    void Awake() override;
};
