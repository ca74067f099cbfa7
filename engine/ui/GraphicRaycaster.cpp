/*
 * Keeps the list of enabled raycasters and answers which graphics of a canvas lie under a pointer.
 * Raycast walks the canvas in drawing order, numbers the active graphics, collects those that pass
 * the mask, group, rectangle and subclass tests in hits_, then appends them in reverse to the
 * caller's list. OnEnable and OnDisable keep the shared list, which All hands out by reference, so
 * enabling or disabling a raycaster while looping over it changes the list under the loop.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

#include "engine/reflect/ClassRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"

namespace engine {

ENGINE_REGISTER_CLASS(GraphicRaycaster, Behaviour)

namespace {
std::vector<GraphicRaycaster*>& Live() {
    // Never destroyed: a scene torn down at exit (after the statics are gone) still takes its components out.
    static std::vector<GraphicRaycaster*>& live = *new std::vector<GraphicRaycaster*>();
    return live;
}
}  // namespace

GraphicRaycaster::~GraphicRaycaster() {
    // Does nothing when OnDisable has already taken it out; otherwise it keeps a dangling pointer
    // from staying in the list.
    std::erase(Live(), this);
}

void GraphicRaycaster::OnEnable() {
    Live().push_back(this);
    CanvasUpdateRegistry::Attach(Owner().GetRuntime());
}

void GraphicRaycaster::OnDisable() {
    std::erase(Live(), this);
}

const std::vector<GraphicRaycaster*>& GraphicRaycaster::All() {
    return Live();
}

Canvas* GraphicRaycaster::GetCanvas() const {
    return GetComponent<Canvas>();
}

Camera* GraphicRaycaster::EventCamera() const {
    const Canvas* canvas = GetCanvas();
    return canvas ? canvas->EventCamera() : nullptr;
}

int GraphicRaycaster::SortOrderPriority() const {
    const Canvas* canvas = GetCanvas();
    return canvas ? canvas->SortingCanvas().SortingOrder() : 0;
}

void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) {
    Canvas* canvas = GetCanvas();
    if (!canvas || !canvas->IsActive()) return;
    const Camera* camera = canvas->EventCamera();
    const Vector2 point = data.position;
    // The member vector is reused between calls to keep its storage, so leftovers of the last
    // pointer must go first.
    hits_.clear();
    int depth = 0;
    CanvasWalk::Run(*canvas, camera, [&](Object&, const ElementParts& parts, const CanvasWalk::State& state) {
        if (state.clipped && !(point.x >= state.clip.XMin() && point.x <= state.clip.XMax() &&
                               point.y >= state.clip.YMin() && point.y <= state.clip.YMax())) {
            return false;  // nothing below a mask takes a point outside it
        }
        for (Graphic* graphic : parts.graphics) {
            if (!graphic->IsActive()) continue;
            // Counted before the raycast tests, so graphics that take no raycasts still use up a
            // number. With three active graphics of which the middle one is no target, the hits
            // get depths 0 and 2.
            const int d = depth++;
            if (!graphic->RaycastTarget() || !state.blocksRaycasts) continue;
            const RectTransform* rect = graphic->Rect();
            if (!rect) continue;
            Vector2 local;
            if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, point, camera, local)) continue;
            const engine::Rect& r = rect->GetRect();
            // Points exactly on an edge count as inside.
            if (local.x < r.XMin() || local.x > r.XMax() || local.y < r.YMin() || local.y > r.YMax()) continue;
            if (!graphic->IsRaycastLocationValid(local)) continue;
            hits_.push_back({graphic, d, rect->GetTransform().TransformPoint({local.x, local.y, 0.0f})});
        }
        return true;
    });
    const Canvas& sorting = canvas->SortingCanvas();
    const Vector3 eye = camera ? camera->GetTransform().Position() : Vector3();
    // The walk meets what is drawn last at the end, so going backwards gives the topmost first:
    // depths 0 and 2 come out as 2, 0.
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
        RaycastResult r;
        r.gameObject = &it->graphic->Owner();
        r.module = this;
        r.distance = camera ? Vector3::Distance(eye, it->world) : 0.0f;
        // The place in the shared list, not among this canvas's hits: with three results already
        // there, the first one here gets 3.
        r.index = static_cast<int>(results.size());
        r.depth = it->depth;
        r.sortingLayer = SortingLayers::ValueOf(sorting.SortingLayerId());
        r.sortingOrder = sorting.SortingOrder();
        r.worldPosition = it->world;
        r.worldNormal = it->graphic->GetTransform().Rotation() * Vector3::Back();
        r.screenPosition = point;
        results.push_back(r);
    }
}

}  // namespace engine
