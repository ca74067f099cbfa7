#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Object.h"
#include "visuals/TweenScaleMulti.h"
#include "visuals/TweenScaleSquash.h"
#include "world/MapObject.h"

namespace testsupport {

// Whether the map object's short bounce is playing (the one-shot scale tween starting from the rest scale, not
// the appearance pop). The bounce is ended at once, so the next question hears only a new one.
inline bool TakePump(MapObject* object) {
    engine::Object* root = object ? object->ScalingRoot.Get() : nullptr;
    auto* tween = root ? root->GetComponent<TweenScaleMulti>() : nullptr;
    if (!tween || !tween->Enabled() || tween->Stages.empty()) return false;
    const engine::Vector3 rest = object->Is2DRoot ? object->baseScale : engine::Vector3::One();
    if (!(tween->Stages.front() == rest)) return false;
    tween->SetEnabled(false);
    return true;
}

// Whether the looping wobble plays on the object (none: the map object's scaling root).
inline bool Squashing(MapObject* object, engine::Object* target = nullptr) {
    engine::Object* on = target ? target : (object ? object->ScalingRoot.Get() : nullptr);
    auto* tween = on ? on->GetComponent<TweenScaleSquash>() : nullptr;
    return tween && tween->Enabled() && tween->GetStyle() == engine::Tween::Style::Loop;
}

}  // namespace testsupport
