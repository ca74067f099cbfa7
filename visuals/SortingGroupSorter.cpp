/*
 * Turns the depth of each child's sorting group into a sorting order, in a routine that runs while
 * the component is enabled. Refresh fills the shared list childGroups and the routine reads it on
 * every pass; a change of children, or a group found gone, fills it again. The camera's scale and
 * the matrix are taken once per start of the routine, before its first pass.
 */
#include "visuals/SortingGroupSorter.h"

#include "engine/core/Matrix4x4.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/Camera.h"
#include "engine/routine/Wait.h"
#include "foundation/ExtensionsRoutines.h"
#include "visuals/DepthKey.h"

REGISTER_CLASS(SortingGroupSorter, engine::Behaviour)

void SortingGroupSorter::Describe(engine::ClassBuilder<SortingGroupSorter>&) {}

void SortingGroupSorter::OnEnable() {
    ExtensionsRoutines::StartCoroutine(*this, SortingRoutine(), sortingRoutine);
}

void SortingGroupSorter::OnDisable() {
    ExtensionsRoutines::StopCoroutine(*this, sortingRoutine);
}

void SortingGroupSorter::OnTransformChildrenChanged() {
    Refresh();
}

void SortingGroupSorter::Refresh() {
    childGroups.clear();
    for (const engine::Object* child : Owner().Children()) {
        if (engine::SortingGroup* group = child->GetComponentInChildren<engine::SortingGroup>())
            childGroups.emplace_back(group);
    }
    // The loop above starts at the children, so the object's own group is never in the list.
    // Without child groups it is destroyed even if Refresh did not add it.
    engine::SortingGroup* own = GetComponent<engine::SortingGroup>();
    if (!childGroups.empty() && !own)
        Owner().AddComponent<engine::SortingGroup>();
    else if (childGroups.empty() && own)
        // At once, so that a second refresh in the same frame sees the object without a group.
        engine::DestroyNow(own);
}

engine::Routine SortingGroupSorter::SortingRoutine() {
    co_await engine::Wait::NextFrame();
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) {
        engine::Log::Error("SortingGroupSorter: no main camera to sort along", this);
        co_return;
    }
    const engine::Vector3 k = DepthKey::Scale(camera->GetTransform().Forward());
    const engine::Wait interval = engine::Wait::Seconds(kInterval);
    Refresh();
    const engine::Matrix4x4 worldToLocal = GetTransform().WorldToLocal();
    while (true) {
        co_await interval;
        bool lost = false;
        for (const engine::Ref<engine::SortingGroup>& entry : childGroups) {
            engine::SortingGroup* group = entry.Get();
            if (!group) {
                lost = true;
                continue;
            }
            // Depth is measured in the object's frame: a group at that frame's origin gives p =
            // (0, 0, 0) and a key of 0 before rounding.
            const engine::Vector3 p = worldToLocal.MultiplyPoint3x4(group->GetTransform().Position());
            group->SetSortingOrder(DepthKey::Round(engine::Vector3::Dot(k, p)));
        }
        // Only after the loop, since Refresh clears and refills the vector the loop walks.
        if (lost) Refresh();
    }
}
