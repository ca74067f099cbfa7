#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"

// The rain over the town: its clip follows the HUD's rain panel, and the music starts again so that the rain
// music plays while it rains.
class RainEffect : public engine::Behaviour {
public:
    static constexpr const char* On = "On";
    static constexpr const char* Off = "Off";

    engine::Ref<engine::Animator> Effect;

    RainEffect() = default;
    RainEffect(const RainEffect& other);
    ~RainEffect() override;

    void SetActive(bool enabled);

    static void Describe(engine::ClassBuilder<RainEffect>& c);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Callback<void(bool)>::Token rainToken_;
};
