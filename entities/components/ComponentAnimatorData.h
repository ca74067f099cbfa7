#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "entities/components/ComponentAnimatorSettings.h"
#include "entities/components/ComponentDataBase.h"

class ComponentAnimator;

// The animator data of one entity: drives the state machine of its view, found when the view is built. Without
// a state machine every call does nothing and every reading is 0 or false. The enabled flag outlives views.
class ComponentAnimatorData : public ComponentDataBase<ComponentAnimator, ComponentAnimatorSettings> {
public:
    ComponentAnimatorData();
    ~ComponentAnimatorData() override;

    engine::Ref<engine::Animator> animator;
    bool isEnabled = true;

    void SetEnable(bool enabled);
    // Seconds of the current state of the first layer.
    float AnimationLength() const;
    // Negative once a looping state is past its first loop.
    float TimeTillAnimationEnd() const;
    // Playing needs a controller; parameters are taken without one.
    void SwitchToState(std::string_view state);
    // Plays the state the first layer is moving to (the current one when that has no length) from the time.
    void ForceNomralizedTime(float normalizedTime);
    // From the last name to the first.
    void ResetTrigger(const std::vector<std::string>& names);
    void SetTrigger(std::string_view name);
    void SetTrigger(int32_t hash);
    void SetFloat(std::string_view name, float value);
    void SetFloat(int32_t hash, float value);
    void SetInteger(std::string_view name, int32_t value);
    void SetInteger(int32_t hash, int32_t value);
    void SetBool(std::string_view name, bool value);
    void SetBool(int32_t hash, bool value);
    bool HasParameter(int32_t hash) const;
    bool HasParameter(std::string_view name) const;

    void OnViewEnable(EntityView* view) override;
    void OnViewDisable() override;
    void OnStateChanged(uint8_t state) override;
};
