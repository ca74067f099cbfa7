/*
 * Holds an item's animators at speed zero when it is enabled, then lets them run after a delay
 * worked out from its index.
 */
#include "gui/controls/GUIItemAnimDelay.h"

#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "foundation/ExtensionsRoutines.h"

REGISTER_CLASS(GUIItemAnimDelay, engine::Behaviour)

void GUIItemAnimDelay::Describe(engine::ClassBuilder<GUIItemAnimDelay>& c) {
    c.Field("Owner", &GUIItemAnimDelay::OwnerItem).Field("Animators", &GUIItemAnimDelay::Animators);
}

float GUIItemAnimDelay::GetDelayForIndex(int index) {
    const float i = static_cast<float>(index);
    // Index 3 gives 0.36 - 0.09 = 0.27 s, and index 12 gives 1.44 - 1.44 = 0.
    return 0.12f * i - 0.01f * i * i;
}

void GUIItemAnimDelay::OnEnable() {
    ExtensionsRoutines::StartCoroutine(*this, Appear(), appear);
}

void GUIItemAnimDelay::SetSpeed(float speed) const {
    for (const engine::Ref<engine::Animator>& animator : Animators) {
        if (animator) animator->SetSpeed(speed);
    }
}

engine::Routine GUIItemAnimDelay::Appear() {
    SetSpeed(0.0f);
    // GUIList::GetItem activates an item before it sets the index, so the index is read a frame
    // later.
    co_await engine::Wait::NextFrame();
    const GUIItem* item = OwnerItem.Get();
    const float delay = GetDelayForIndex(item ? item->index : 0);
    if (delay > 0.0f) co_await engine::Wait::Seconds(delay);
    SetSpeed(1.0f);
}
