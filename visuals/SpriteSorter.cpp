/*
 * Collects the sprite renderers at and below the object and gives them sorting orders in one of
 * two ways. While the component is enabled, a routine writes depth keys at the end of each frame,
 * measured against the object's current position. Reset instead ranks the renderers once by their
 * depth from the camera and numbers them without gaps. Both work on the shared list Renderers,
 * which Collect replaces as a whole.
 */
#include "visuals/SpriteSorter.h"

#include <algorithm>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/Camera.h"
#include "engine/routine/Wait.h"
#include "foundation/ExtensionsRoutines.h"
#include "visuals/DepthKey.h"

REGISTER_CLASS(SpriteSorter, engine::Behaviour)

void SpriteSorter::Describe(engine::ClassBuilder<SpriteSorter>& c) {
    c.Field("Renderers", &SpriteSorter::Renderers).Operation("Reset", &SpriteSorter::Reset);
}

void SpriteSorter::Collect() {
    std::vector<engine::SpriteRenderer*> found;
    Owner().GetComponentsInChildren(found, true);
    // Stored as Refs, so a renderer destroyed later reads as null in the routine.
    Renderers.assign(found.begin(), found.end());
}

void SpriteSorter::OnEnable() {
    if (Renderers.empty()) Collect();
    ExtensionsRoutines::StartCoroutine(*this, SortingRoutine(), sortingRoutine);
}

void SpriteSorter::OnDisable() {
    ExtensionsRoutines::StopCoroutine(*this, sortingRoutine);
}

void SpriteSorter::OnTransformChildrenChanged() {
    Collect();
}

engine::Routine SpriteSorter::SortingRoutine() {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) {
        engine::Log::Error("SpriteSorter: no main camera to sort along", this);
        co_return;
    }
    const engine::Vector3 k = DepthKey::Scale(camera->GetTransform().Forward());
    // Replaces a list authored through the Renderers field, which OnEnable had left alone.
    Collect();
    const engine::Wait endOfFrame = engine::Wait::EndOfFrame();
    while (true) {
        co_await endOfFrame;
        // Read anew on each pass because the object may move, while k stays as it was when the
        // routine started.
        const engine::Vector3 origin = GetTransform().Position();
        bool lost = false;
        for (const engine::Ref<engine::SpriteRenderer>& entry : Renderers) {
            engine::SpriteRenderer* renderer = entry.Get();
            if (!renderer) {
                lost = true;
                continue;
            }
            renderer->SetSortingOrder(DepthKey::Of(k, renderer->GetTransform().Position(), origin));
        }
        // A renderer destroyed without a change of children (its object stays) must not leave a hole for ever.
        if (lost) Collect();
    }
}

void SpriteSorter::Reset() {
    // The loop below follows each entry without a null check, so the list must be fresh.
    Collect();
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) {
        engine::Log::Error("SpriteSorter: no main camera to sort along", this);
        return;
    }
    const engine::Vector3 k = DepthKey::Scale(camera->GetTransform().Forward());
    const engine::Vector3 origin = camera->GetTransform().Position();
    std::vector<std::pair<float, engine::SpriteRenderer*>> keyed;
    keyed.reserve(Renderers.size());
    for (const engine::Ref<engine::SpriteRenderer>& entry : Renderers)
        keyed.emplace_back(engine::Vector3::Dot(k, entry->GetTransform().Position() - origin), entry.Get());
    // Sorted by the unrounded keys; renderers whose keys compare equal end up in no particular
    // order.
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return DepthKey::Compare(a.first, b.first) < 0; });
    // The place in the sorted list is the order: three renderers get 0, 1 and 2, however far apart
    // they lie.
    for (size_t i = 0; i < keyed.size(); ++i)
        keyed[i].second->SetSortingOrder(static_cast<int>(i));
}
