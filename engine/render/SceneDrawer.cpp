#include "engine/render/SceneDrawer.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayers.h"

namespace engine {

namespace {
// The drawing walks thousands of renderers, each an allocation of its own with its object elsewhere: asking for
// the ones a few places ahead while this one is worked on hides most of the wait for memory.
constexpr size_t kAhead = 8;

void Prefetch(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
    __builtin_prefetch(static_cast<const char*>(address) + 64);
#else
    (void)address;
#endif
}
}  // namespace

void SceneDrawer::Draw(Runtime& runtime, DrawList& list) {
    list.Clear();
    drawn_.clear();
    RenderRegistry::Refresh(runtime);
    // Lower depth first, cameras of equal depth in the order they were enabled. There are only a few cameras; an
    // insertion sort keeps that order without the buffer a stable sort would allocate every frame.
    cameras_.assign(Camera::All().begin(), Camera::All().end());
    for (size_t i = 1; i < cameras_.size(); ++i) {
        for (size_t j = i; j > 0 && cameras_[j]->Depth() < cameras_[j - 1]->Depth(); --j) {
            std::swap(cameras_[j], cameras_[j - 1]);
        }
    }
    for (Camera* camera : cameras_) {
        DrawCamera(runtime, *camera, list);
        for (auto& turn : cameraTurns_)
            turn(*camera, list);
    }
    Camera::SetCurrent(nullptr);
    for (auto& overlay : overlays_)
        overlay(list);
}

void SceneDrawer::DrawCamera(Runtime& runtime, Camera& camera, DrawList& list) {
    OrthoProjection projection = camera.Projection();
    Camera::SetCurrent(&camera);
    RenderContext context(list, projection);
    if (camera.Clear() == Camera::ClearFlags::SolidColor) {
        // Clearing fills the camera's own part of the screen, so a camera drawing a corner leaves the rest alone.
        float x0 = projection.viewport.x * projection.screenWidth;
        float x1 = (projection.viewport.x + projection.viewport.width) * projection.screenWidth;
        float top = projection.screenHeight * (1.0f - projection.viewport.y - projection.viewport.height);
        float bottom = projection.screenHeight * (1.0f - projection.viewport.y);
        const Vector2 corners[4] = {{x0, top}, {x1, top}, {x1, bottom}, {x0, bottom}};
        const Vector2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        Color background = camera.Background();
        background.a = 1.0f;
        context.QuadPixels(nullptr, BlendMode::Normal, corners, uvs, Color32(background));
    }
    const Vector3 eye = projection.position;
    const Vector3 forward = projection.Forward();
    const uint32_t cullingMask = camera.CullingMask();
    keys_.clear();
    groups_.clear();
    renderers_.clear();
    // What still ties is decided by the scene's order: a group before the renderers of its own object, those in
    // component order, all of them before the object's children.
    auto sequence = [](const Object& object, int rank) {
        return static_cast<int64_t>(object.SceneOrder() << 16) + std::min(rank + 1, 0xFFFF);
    };
    // Groups count whatever the culling mask, as they only place what the camera sees inside them.
    for (const RenderRegistry::Group& g : RenderRegistry::Groups()) {
        const Object& object = g.group->Owner();
        DrawSorter::Key key;
        key.layer = SortingLayers::ValueOf(g.group->SortingLayerId());
        key.order = g.group->SortingOrder();
        key.distance = Vector3::Dot(object.GetTransform().Position() - eye, forward);
        key.group = g.parent;
        key.sequence = sequence(object, -1);
        groups_.push_back(key);
    }
    const auto& members = RenderRegistry::Members();
    for (size_t i = 0; i < members.size(); ++i) {
        // The renderer twice as far ahead, and the object of the one whose renderer came in the last round.
        if (i + 2 * kAhead < members.size()) Prefetch(members[i + 2 * kAhead].renderer);
        if (i + kAhead < members.size()) Prefetch(&members[i + kAhead].renderer->Owner());
        const RenderRegistry::Member& m = members[i];
        Renderer* r = m.renderer;
        const Object& object = r->Owner();
        if (&object.GetRuntime() != &runtime || (cullingMask & LayerMask::Bit(object.Layer())) == 0) continue;
        DrawSorter::Key key;
        key.layer = SortingLayers::ValueOf(r->SortingLayerId());
        key.order = r->SortingOrder();
        key.distance = Vector3::Dot(r->SortPoint() - eye, forward);
        key.group = m.group;
        key.sequence = sequence(object, m.rank);
        keys_.push_back(key);
        renderers_.push_back(r);
    }
    const std::vector<int>& order = sorter_.Sort(keys_, groups_);
    for (size_t i = 0; i < order.size(); ++i) {
        if (i + kAhead < order.size()) Prefetch(renderers_[static_cast<size_t>(order[i + kAhead])]);
        Renderer* r = renderers_[static_cast<size_t>(order[i])];
        r->Emit(context);
        drawn_.push_back(r);
    }
}

}  // namespace engine
