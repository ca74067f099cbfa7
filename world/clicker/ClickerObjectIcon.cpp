/*
 * Shows the description's icon and swaps the shared squash-out for a shorter burst. OnCollected
 * does not call the base version, so it turns taps off itself before starting the tween.
 */
#include "world/clicker/ClickerObjectIcon.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "visuals/TweenScaleMulti.h"

REGISTER_CLASS(ClickerObjectIcon, ClickerObject)

using engine::Vector3;

void ClickerObjectIcon::Describe(engine::ClassBuilder<ClickerObjectIcon>& c) {
    c.Field("image", &ClickerObjectIcon::image);
}

std::vector<Vector3> ClickerObjectIcon::ExitStages(float sign) {
    return {Vector3(sign, 1, 1), Vector3(1.2f * sign, 0.9f, 1.2f), Vector3(1.15f * sign, 1.15f, 1.15f),
            Vector3(1.3f * sign, 1.3f, 1.3f)};
}

void ClickerObjectIcon::OnInit() {
    ClickerObject::OnInit();
    ClickerManager::ClickerObjectInfo* info = Info();
    // Without a description or a renderer the sprite stays as it was.
    if (engine::SpriteRenderer* renderer = image.Get(); renderer && info) renderer->SetSprite(info->Icon);
}

void ClickerObjectIcon::OnCollected() {
    IsClickable(false);
    const Vector3 scale = GetTransform().LocalScale();
    if (TweenScaleMulti* tween =
            TweenScaleMulti::Begin(Owner(), ExitDuration, scale, ExitStages(scale.x > 0.0f ? 1.0f : -1.0f)))
        tween->ClearOnFinished();
    // The puff comes as the burst ends at 0.08 s, the return 0.02 s later.
    PuffAndReturn(ExitPuffDelay, ExitReturnDelay, true);
}
