#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/anim/NameHash.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/RoutineHandle.h"
#include "foundation/StringHashed.h"
#include "world/walkers/AnimationState.h"

namespace engine {
class Animator;
class Object;
class Transform;
}  // namespace engine

// The animated look of a walking figure: it turns the unit's move reports and stops into animator calls, keeps
// a standing figure's idle animation varied, mirrors the figure, and measures the animator's current state for
// whoever waits on it.
class UnitAppearance : public engine::Behaviour {
public:
    // The animator names a look uses, hashed once as the animator names them.
    struct Hash {
        static constexpr int32_t Move = engine::NameHash::Of("Move");
        static constexpr int32_t speed = engine::NameHash::Of("speed");
        static constexpr int32_t Speed = engine::NameHash::Of("Speed");
        static constexpr int32_t random = engine::NameHash::Of("random");
        static constexpr int32_t Idle = engine::NameHash::Of("Idle");
        static constexpr int32_t edet_vl = engine::NameHash::Of("edet_vl");
        static constexpr int32_t edet_vp = engine::NameHash::Of("edet_vp");
    };

    // The walking speed factor the animator is given stays in this range.
    static constexpr float MinMoveSpeed = 0.1f;
    static constexpr float MaxMoveSpeed = 2.5f;

    engine::Ref<engine::Animator> Animator;
    // Mirrored, and its position is the figure's; the look's own object when not set.
    engine::Ref<engine::Object> ScalingNode;
    bool CallWithTriggers = false;
    StringHashed OnPauseAnimation;
    // What position and mirroring use: the scaling node.
    engine::Ref<engine::Object> trans;
    bool IsMoving = false;
    engine::RoutineHandle randomUpdater;

    const std::vector<AnimationState>& IdleAnimationStates() const { return _idleAnimationStates; }

    // A copy of the template under the node at its origin, popping up to its own scale; its look, or none.
    static UnitAppearance* Spawn(engine::Object& appearanceNode, engine::Object& appearancePrefab);
    // Destroys the look's object; nothing for no look.
    static void Despawn(UnitAppearance* appearance);
    // Stops the loop in the owner's slot, then runs the idle loop of the look on the owner (when the look has an
    // animator and idle states), starting with a cross-fade to the first state when that names one.
    static void StartAnimationLoop(UnitAppearance* appearance, engine::Behaviour& owner, engine::RoutineHandle& slot,
                                   const StringHashed& firstState = {});

    bool IsAnimatorReady() const;

    virtual bool Reverted() const = 0;
    virtual void Reverted(bool value) = 0;
    virtual void TurnToward(engine::Vector3 position) = 0;
    virtual void TurnToPlayer();
    virtual void TriggerState(int32_t hash);
    virtual void TriggerState(std::string_view name);
    // A move step toward the position, at this factor of the unit's own speed.
    virtual void OnMove(engine::Vector3 position, float speed);
    virtual void OnStop();
    virtual void OnPause();

    float speed() const { return _speed; }
    void speed(float value);

    // Length in seconds of the current state on the first layer; 0 without a ready animator.
    float CurrentAnimationTime() const;
    // What is left of the current state, from its whole normalised time: negative once a looping state is past
    // its first cycle. 0 without a ready animator.
    float CurrentAnimationTimeLeft() const;
    // A routine on the look to wait for: the rest of the current state, or (precise) until the state changes.
    engine::RoutineHandle WaitForAnim(bool precise);

    // Older looks listed their idle states as plain names; they join the list once read.
    void OnAfterDeserialize();
    void OnBeforeSerialize() {}

    static void Describe(engine::ClassBuilder<UnitAppearance>& c);

protected:
    void Awake() override;
    // The transform that is mirrored and placed: trans, or the look's own before it was created.
    engine::Transform& Trans() const;

    std::vector<AnimationState> _idleAnimationStates;
    float _speed = 0.0f;
    std::vector<StringHashed> idleAnimationStates;

private:
    engine::Routine RandomUpdater();
    engine::Routine WaitForAnimPlain();
    engine::Routine WaitForAnimPrecise();
};
