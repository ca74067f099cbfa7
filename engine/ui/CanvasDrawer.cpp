/*
 * Turns canvases into clip rectangles, vertices and triangles in a draw list. Install hooks two
 * entries into the scene drawer, one for camera turns and one for overlays. Both end in
 * DrawCanvases, which picks the canvases of that turn, sorts them and walks each with CanvasWalk.
 * The sort buffer and the record of drawn graphics are static and shared by the turns, so turns
 * must not nest.
 */
#include "engine/ui/CanvasDrawer.h"

#include <utility>

#include "engine/display/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// Rounds to the nearest step: 255 at a tint of 0.5 gives 127.5 + 0.5, stored as 128. The clamp
// keeps the product within what a uint8_t can hold.
Color32 Multiply(Color32 c, Color tint) {
    return Color32(static_cast<uint8_t>(c.r * Mathf::Clamp01(tint.r) + 0.5f),
                   static_cast<uint8_t>(c.g * Mathf::Clamp01(tint.g) + 0.5f),
                   static_cast<uint8_t>(c.b * Mathf::Clamp01(tint.b) + 0.5f),
                   static_cast<uint8_t>(c.a * Mathf::Clamp01(tint.a) + 0.5f));
}

// Two canvases equal on all three keys answer false both ways, which keeps the insertion sort
// below stable.
bool SortsBefore(const Canvas& a, const Canvas& b) {
    const int la = SortingLayers::ValueOf(a.SortingLayerId()), lb = SortingLayers::ValueOf(b.SortingLayerId());
    if (la != lb) return la < lb;
    if (a.SortingOrder() != b.SortingOrder()) return a.SortingOrder() < b.SortingOrder();
    return a.Owner().SceneOrder() < b.Owner().SceneOrder();
}

}  // namespace

void CanvasDrawer::Install(SceneDrawer& drawer) {
    drawer.AddCameraTurn([](const Camera& camera, DrawList& list) { DrawForCamera(camera, list); });
    drawer.AddOverlay([](DrawList& list) { DrawOverlays(list); });
}

void CanvasDrawer::DrawOverlays(DrawList& list) {
    DrawCanvases(nullptr, list);
    // The next drawing empties the record, not this one, so LastDrawn still holds the camera turns
    // and the overlays afterwards.
    clearOnNext_ = true;
}

void CanvasDrawer::DrawForCamera(const Camera& camera, DrawList& list) {
    DrawCanvases(&camera, list);
}

void CanvasDrawer::DrawCanvases(const Camera* camera, DrawList& list) {
    if (clearOnNext_) {
        drawn_.clear();
        clearOnNext_ = false;
    }
    sorted_.clear();
    for (Canvas* c : Canvas::All()) {
        if (!c->SortsApart()) continue;
        const Canvas* root = c->RootCanvas();
        if (!root) continue;
        // A camera canvas whose camera is gone draws as an overlay.
        const Camera* own = root->EventCamera();
        // The overlay turn passes null and so takes the canvases whose root has no event camera.
        // Asking the root keeps a nested canvas in its root's turn.
        if (own != camera) continue;
        sorted_.push_back(c);
    }
    // Few canvases: an insertion sort, stable and without the buffer a stable sort allocates.
    for (size_t i = 1; i < sorted_.size(); ++i) {
        for (size_t j = i; j > 0 && SortsBefore(*sorted_[j], *sorted_[j - 1]); --j)
            std::swap(sorted_[j], sorted_[j - 1]);
    }
    int depth = 0;
    for (Canvas* c : sorted_)
        DrawCanvas(*c, camera, list, depth);
    list.SetClip(0, 0, 0, 0);
}

void CanvasDrawer::DrawCanvas(Canvas& canvas, const Camera* camera, DrawList& list, int& depth) {
    const float screenHeight = static_cast<float>(Screen::Height());
    CanvasWalk::Run(canvas, camera, [&](Object&, const ElementParts& parts, const CanvasWalk::State& state) {
        if (state.alpha <= 0.0f) return false;  // a group faded out hides its whole subtree
        for (Graphic* graphic : parts.graphics) {
            if (!graphic->IsActive()) continue;
            if (state.ownMask && !state.ownMask->ShowMaskGraphic()) continue;
            const RectTransform* rect = graphic->Rect();
            if (!rect) continue;
            if (state.clipped && !RectTransformUtility::ScreenRect(*rect, camera).Overlaps(state.clip)) continue;
            graphic->Rebuild();
            // A graphic with an empty mesh, such as a ClickArea, still takes a depth but adds no
            // vertices; one culled by the clip above keeps the depth it had.
            graphic->SetDepth(depth++);
            const VertexHelper& mesh = graphic->Mesh();
            if (mesh.CurrentIndexCount() == 0) continue;
            const auto material = graphic->GetMaterial();
            if (state.clipped) {
                // Screen points count y upwards, the draw list downwards: at a height of 720, a
                // clip whose top is at y 500 starts at 220.
                list.SetClip(static_cast<int>(state.clip.XMin()), static_cast<int>(screenHeight - state.clip.YMax()),
                             static_cast<int>(state.clip.width + 0.5f), static_cast<int>(state.clip.height + 0.5f));
            } else {
                list.SetClip(0, 0, 0, 0);
            }
            list.Begin(graphic->MainTexture(), material ? material->Blend() : BlendMode::Normal);
            Color tint = graphic->Tint();
            if (material) tint = tint * material->GetColor();
            tint.a *= state.alpha;
            const Matrix4x4& m = graphic->GetTransform().LocalToWorld();
            // Mesh indices count from 0 in each graphic, so they are shifted by the vertices
            // already listed: with 8 there, index 2 becomes 10. This has to be read before the
            // loop adds more.
            const int first = static_cast<int>(list.Vertices().size());
            for (const UIVertex& v : mesh.Vertices()) {
                const Vector2 s = RectTransformUtility::WorldToScreenPoint(camera, m.MultiplyPoint3x4(v.position));
                DrawVertex dv;
                dv.x = s.x;
                dv.y = screenHeight - s.y;
                dv.color = Multiply(v.color, tint);
                dv.u = v.uv0.x;
                dv.v = 1.0f - v.uv0.y;
                list.AddVertex(dv);
            }
            const auto& indices = mesh.Indices();
            for (size_t i = 0; i + 2 < indices.size(); i += 3)
                list.AddTriangle(first + indices[i], first + indices[i + 1], first + indices[i + 2]);
            drawn_.push_back(graphic);
        }
        return true;
    });
}

}  // namespace engine
