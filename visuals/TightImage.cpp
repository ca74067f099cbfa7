/*
 * Swaps the vertices of a UI mesh for the outline of the sprite the holder shows. ModifyMesh reads
 * sprite, colour and aspect setting from the holder but the rectangle and pivot from its own
 * object, and KeepAspect shrinks that rectangle when asked.
 */
#include "visuals/TightImage.h"

#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

REGISTER_CLASS(TightImage, engine::BaseMeshEffect)

using engine::Rect;
using engine::Vector2;

namespace {

// The part of r a sprite of that aspect fills, placed by the pivot along the axis it leaves free.
Rect KeepAspect(const Rect& r, float aspect, Vector2 pivot) {
    // A 200 x 100 rectangle with aspect 1 gives a 100 x 100 result; pivot x 0 moves the centre by
    // 100 * -0.5, flush with the left edge.
    Rect f = r;
    f.width = aspect * r.height;
    if (r.width <= f.width) {
        f.width = r.width;
        f.height = f.width / aspect;
    }
    const Vector2 center =
        r.Center() + Vector2::Scale({r.width - f.width, r.height - f.height}, pivot - Vector2(0.5f, 0.5f));
    f.x = center.x - f.width * 0.5f;
    f.y = center.y - f.height * 0.5f;
    return f;
}

}  // namespace

void TightImage::Describe(engine::ClassBuilder<TightImage>& c) {
    c.Field("spriteHolder", &TightImage::spriteHolder);
}

void TightImage::SetSpriteHolder(engine::UIImage* holder) {
    spriteHolder = holder;
    RequestRebuild();
}

void TightImage::ModifyMesh(engine::VertexHelper& vh) {
    // Each early return comes before Clear, so the incoming mesh survives whenever there is no
    // outline to replace it.
    if (!IsActive() || vh.CurrentVertCount() == 0) return;
    engine::UIImage* holder = spriteHolder.Get();
    const engine::Sprite* sprite = holder ? holder->GetSprite().get() : nullptr;
    if (!sprite || !sprite->IsTight()) return;
    const engine::RectTransform* own = Rect();
    if (!own) return;
    const std::vector<Vector2> vertices = sprite->OutlineVertices();
    if (vertices.empty()) return;

    const engine::Color32 color = holder->GetColor();
    const engine::Rect spriteRect = sprite->TextureRect();
    engine::Rect r = own->GetRect();
    if (holder->PreserveAspect()) r = KeepAspect(r, spriteRect.width / spriteRect.height, own->Pivot());

    vh.Clear();
    const Vector2 pivotPixels = Vector2::Scale(sprite->Pivot(), spriteRect.Size());
    const std::vector<Vector2>& uvs = sprite->Outline();
    for (size_t i = 0; i < vertices.size(); ++i) {
        // Outline vertices are in units around the sprite's pivot; scaling and adding the pivot in
        // pixels measures them from the texture rectangle's corner, ready to be normalized.
        const Vector2 pixels = vertices[i] * sprite->PixelsPerUnit() + pivotPixels;
        const Vector2 at = r.NormalizedToPoint({pixels.x / spriteRect.width, pixels.y / spriteRect.height});
        vh.AddVert({at.x, at.y, 0.0f}, color, uvs[i]);
    }
    const std::vector<uint16_t>& triangles = sprite->OutlineTriangles();
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
        vh.AddTriangle(triangles[i], triangles[i + 1], triangles[i + 2]);
}
