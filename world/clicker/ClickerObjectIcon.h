#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "world/clicker/ClickerObject.h"

namespace engine {
class SpriteRenderer;
}

// A flat picture of its description's icon, gone in a quick burst.
class ClickerObjectIcon : public ClickerObject {
public:
    static constexpr float ExitDuration = 0.08f;
    static constexpr float ExitPuffDelay = 0.08f;
    static constexpr float ExitReturnDelay = 0.1f;

    engine::Ref<engine::SpriteRenderer> image;

    void OnInit() override;
    void OnCollected() override;

    // The burst's stages, before they are multiplied by the scale; `sign` is that of the local x scale.
    static std::vector<engine::Vector3> ExitStages(float sign);

    static void Describe(engine::ClassBuilder<ClickerObjectIcon>& c);
};
