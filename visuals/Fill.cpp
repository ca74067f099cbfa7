/*
 * Adds up to eight quads around an image's mesh: four side strips and four corners that stretch
 * its edge colours out to a border. ModifyMesh brings the border into the object's own space,
 * compares it with the object's rectangle and sends each missing piece through AddRect. Update
 * watches the position and asks for a rebuild after a large enough move. `currentPos` links the
 * two: ModifyMesh records where it last filled, and Update measures from there.
 */
#include "visuals/Fill.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/Canvas.h"
#include "gui/GUIManager.h"
#include "visuals/SpriteTools.h"

REGISTER_CLASS(Fill, engine::BaseMeshEffect)

namespace {

using engine::Rect;
using engine::UIVertex;
using engine::Vector2;
using engine::Vector3;

// Every fill writes its quads through these four vertices; the interface runs on one thread. Only the colour of
// the owner image is set apart from what AddRect writes, so every other channel stays zero.
UIVertex ZeroVertex() {
    UIVertex v;
    v.color = {0, 0, 0, 0};
    v.normal = {};
    v.tangent = {};
    return v;
}

// Shared by all fills and kept between calls, so a direct AddRect call draws in the colour the
// last ModifyMesh left here.
UIVertex (&ScratchQuad())[4] {
    static UIVertex quad[4] = {ZeroVertex(), ZeroVertex(), ZeroVertex(), ZeroVertex()};
    return quad;
}

// B widened by the margin and moved into the own space, given where the own object lies in the border's space.
Rect BorderInOwnSpace(Rect b, Vector3 ownInBorder, float borders) {
    const float margin = 75.0f * borders;
    // The margin is taken off the centre because the width is still the old one when x is
    // computed. A width of 100 around 0 with margin 10 gives x = -60, then width 120: from -60 to
    // 60.
    const Vector2 center = b.Center() - Vector2(ownInBorder.x, ownInBorder.y) - Vector2(margin, margin);
    b.x = center.x - b.width * 0.5f;
    b.y = center.y - b.height * 0.5f;
    b.width += 2.0f * margin;
    b.height += 2.0f * margin;
    return b;
}

}  // namespace

void Fill::Describe(engine::ClassBuilder<Fill>& c) {
    c.Field("Border", &Fill::Border).Field("OwnerImage", &Fill::OwnerImage).Field("Borders", &Fill::Borders);
}

void Fill::Awake() {
    BaseMeshEffect::Awake();
    rect = GetComponent<engine::RectTransform>();
    currentPos = GetTransform().Position();
}

void Fill::Update() {
    const Vector3 at = GetTransform().Position();
    // Skips only while both axes stay under the limit. The position is not stored here, so the
    // request repeats each frame until a fill gets past its early returns.
    if (std::fabs(at.x - currentPos.x) < Borders && std::fabs(at.y - currentPos.y) < Borders) return;
    RequestRebuild();
}

void Fill::ModifyMesh(engine::VertexHelper& vh) {
    if (!IsActive() || vh.CurrentVertCount() == 0) return;
    engine::UIImage* owner = OwnerImage.Get();
    if (!owner) return;
    engine::RectTransform* border = Border.Get();
    if (!border) {
        engine::Canvas* canvas = GUIManager::Canvas();
        border = canvas ? canvas->Rect() : nullptr;
    }
    if (!border || !rect) return;

    const engine::Rect uv =
        owner->GetSprite() ? SpriteTools::UVs(owner->GetSprite().get(), {0.5f, 0.5f}) : engine::Rect();
    const Vector3 own = GetTransform().Position();
    const Vector3 ownInBorder = border->GetTransform().WorldToLocal().MultiplyPoint(own);
    const engine::Rect b = BorderInOwnSpace(border->GetRect(), ownInBorder, Borders);
    currentPos = own;
    const engine::Rect o = rect->GetRect();

    const engine::Color32 color = owner->GetColor();
    // Once per fill is enough, as AddRect leaves the colour alone.
    for (UIVertex& v : ScratchQuad())
        v.color = color;

    // Strict comparisons: where the border only meets the image's edge, no quad of zero width is
    // added. A corner needs both of its sides.
    const bool left = b.XMin() < o.XMin(), right = o.XMax() < b.XMax();
    const bool bottom = b.YMin() < o.YMin(), top = o.YMax() < b.YMax();
    const float uMin = uv.XMin(), uMax = uv.XMax(), vMin = uv.YMin(), vMax = uv.YMax();
    // Side strips hold u fixed and let v run, the top and bottom ones the reverse. With the image
    // from -50 to 50 and the border from -200, the left strip covers -200 to -50 at uMin.
    if (left) AddRect(vh, {b.XMin(), o.YMin(), 0}, {o.XMin(), o.YMax(), 0}, {uMin, vMin}, {uMin, vMax});
    if (right) AddRect(vh, {o.XMax(), o.YMin(), 0}, {b.XMax(), o.YMax(), 0}, {uMax, vMin}, {uMax, vMax});
    if (bottom) AddRect(vh, {o.XMin(), b.YMin(), 0}, {o.XMax(), o.YMin(), 0}, {uMin, vMin}, {uMax, vMin});
    if (top) AddRect(vh, {o.XMin(), o.YMax(), 0}, {o.XMax(), b.YMax(), 0}, {uMin, vMax}, {uMax, vMax});
    if (bottom && left) AddRect(vh, {b.XMin(), b.YMin(), 0}, {o.XMin(), o.YMin(), 0}, {uMin, vMin});
    if (top && right) AddRect(vh, {o.XMax(), o.YMax(), 0}, {b.XMax(), b.YMax(), 0}, {uMax, vMax});
    if (top && left) AddRect(vh, {b.XMin(), o.YMax(), 0}, {o.XMin(), b.YMax(), 0}, {uMin, vMax});
    if (bottom && right) AddRect(vh, {o.XMax(), b.YMin(), 0}, {b.XMax(), o.YMin(), 0}, {uMax, vMin});
}

void Fill::AddRect(engine::VertexHelper& vh, Vector3 min, Vector3 max, Vector2 uvMin, Vector2 uvMax) {
    UIVertex(&quad)[4] = ScratchQuad();
    quad[0].position = min;
    quad[0].uv0 = uvMin;
    quad[1].position = {max.x, min.y, max.z};
    quad[1].uv0 = {uvMax.x, uvMin.y};
    quad[2].position = max;
    quad[2].uv0 = uvMax;
    quad[3].position = {min.x, max.y, min.z};
    quad[3].uv0 = {uvMin.x, uvMax.y};
    vh.AddUIVertexQuad(quad);
}
