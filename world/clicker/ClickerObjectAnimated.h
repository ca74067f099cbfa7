#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "foundation/FloatPair.h"
#include "world/clicker/ClickerObject.h"

namespace engine {
class Animator;
}

// An animated prop: a spawn animation, idle animations drawn at random pauses, and a click animation before it
// squashes out.
class ClickerObjectAnimated : public ClickerObject {
public:
    FloatPair AnimationChangeTimer{3.0f, 5.0f};
    // How long the click animation plays before the squash-out.
    float DestroyTimeout = 1.0f;
    // Empty plays none.
    std::string SpawnAnims;
    std::vector<std::string> IdleAnims{"Idle"};
    std::vector<std::string> ClickAnims{"Click"};
    // The first animator among its children when not authored.
    engine::Ref<engine::Animator> mechanim;

    void OnInit() override;
    void OnCollected() override;

    static void Describe(engine::ClassBuilder<ClickerObjectAnimated>& c);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine IdleLoop();
};
