#include "engine/render/SceneDrawer.h"

#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayers.h"

namespace engine {

void SceneDrawer::Draw(Runtime& runtime, DrawList& list) {
    list.Clear();
    drawn_.clear();
    // Lower depth first, cameras of equal depth in the order they were enabled. There are only a few cameras; an
    // insertion sort keeps that order without the buffer a stable sort would allocate every frame.
    cameras_.assign(Camera::All().begin(), Camera::All().end());
    for (size_t i = 1; i < cameras_.size(); ++i) {
        for (size_t j = i; j > 0 && cameras_[j]->Depth() < cameras_[j - 1]->Depth(); --j) {
            std::swap(cameras_[j], cameras_[j - 1]);
        }
    }
    for (Camera* camera : cameras_)
        DrawCamera(runtime, *camera, list);
    Camera::SetCurrent(nullptr);
    for (auto& overlay : overlays_)
        overlay(list);
}

void SceneDrawer::Collect(Object& object, int group) {
    if (!object.ActiveInHierarchy()) return;
    if (auto* sg = object.GetComponent<SortingGroup>(); sg && sg->Enabled()) {
        DrawSorter::Key key;
        key.layer = SortingLayers::ValueOf(sg->SortingLayerId());
        key.order = sg->SortingOrder();
        key.distance = Vector3::Dot(object.GetTransform().Position() - eye_, forward_);
        key.group = group;
        key.sequence = sequence_++;
        group = static_cast<int>(groups_.size());
        groups_.push_back(key);
    }
    if ((cullingMask_ & LayerMask::Bit(object.Layer())) != 0) {
        for (Behaviour* b : object.Components()) {
            auto* r = dynamic_cast<Renderer*>(b);
            if (!r || !r->Enabled()) continue;
            DrawSorter::Key key;
            key.layer = SortingLayers::ValueOf(r->SortingLayerId());
            key.order = r->SortingOrder();
            key.distance = Vector3::Dot(r->SortPoint() - eye_, forward_);
            key.group = group;
            key.sequence = sequence_++;
            keys_.push_back(key);
            renderers_.push_back(r);
        }
    }
    for (Object* child : object.Children())
        Collect(*child, group);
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
    eye_ = projection.position;
    forward_ = projection.Forward();
    cullingMask_ = camera.CullingMask();
    keys_.clear();
    groups_.clear();
    renderers_.clear();
    sequence_ = 0;
    for (Object* root : runtime.Roots())
        Collect(*root, -1);
    for (int index : sorter_.Sort(keys_, groups_)) {
        Renderer* r = renderers_[static_cast<size_t>(index)];
        r->Emit(context);
        drawn_.push_back(r);
    }
}

}  // namespace engine
