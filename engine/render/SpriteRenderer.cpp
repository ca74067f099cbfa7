/*
 * Turns a sprite into triangles in the object's space and hands them to the render context with a
 * tint and blend mode. Loaded asset references are first resolved into a sprite and a material.
 * Drawing then compares a key of the geometry's inputs with the one last built, and rebuilds the
 * kept vertices only when they differ. Colour, material and transform stay out of the key because
 * they are read afresh at every draw.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/io/Asset.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderContext.h"

namespace engine {

ENGINE_REGISTER_CLASS(SpriteRenderer, Renderer)

void SpriteRenderer::Describe(ClassBuilder<SpriteRenderer>& c) {
    c.Field("sprite", &SpriteRenderer::spriteAsset_)
        .Field("material", &SpriteRenderer::materialAsset_)
        .Field("color", &SpriteRenderer::color_)
        .Field("flipX", &SpriteRenderer::flipX_)
        .Field("flipY", &SpriteRenderer::flipY_)
        .Field("drawMode", &SpriteRenderer::drawMode_)
        .Field("size", &SpriteRenderer::size_);
}

// An unset reference leaves the current sprite or material alone. The references are released once
// resolved, so running this again without new ones changes nothing.
void SpriteRenderer::OnAfterDeserialize() {
    Renderer::OnAfterDeserialize();
    if (spriteAsset_) SetSprite(RenderAssets::SpriteFrom(*spriteAsset_));
    if (materialAsset_) SetSharedMaterial(RenderAssets::MaterialFrom(*materialAsset_));
    spriteAsset_.reset();
    materialAsset_.reset();
}

// The flag makes later calls return the same copy. Setting a shared material clears it, so the
// next call clones that one instead.
Material& SpriteRenderer::OwnMaterial() {
    if (!ownsMaterial_) {
        material_ = material_ ? material_->Clone() : std::make_shared<Material>("Sprite (Instance)");
        ownsMaterial_ = true;
    }
    return *material_;
}

void SpriteRenderer::BuildGeometry(std::vector<Vector3>& vertices, std::vector<Vector2>& uvs,
                                   std::vector<int>& indices) const {
    vertices.clear();
    uvs.clear();
    indices.clear();
    // Checked after the clearing, so without a sprite or texture the caller gets empty lists
    // rather than old geometry.
    if (!sprite_ || !sprite_->GetTexture()) return;
    const Sprite& s = *sprite_;
    const float ppu = s.PixelsPerUnit();
    const float texW = static_cast<float>(s.GetTexture()->Width()), texH = static_cast<float>(s.GetTexture()->Height());
    const Rect r = s.TextureRect();
    const Vector2 pivot = s.Pivot();
    const float fx = flipX_ ? -1.0f : 1.0f, fy = flipY_ ? -1.0f : 1.0f;

    // The outline knows nothing of borders, so a tight sprite in sliced mode goes on to the grid
    // below.
    if (s.IsTight() && drawMode_ == DrawMode::Simple) {
        for (const Vector2& uv : s.Outline()) {
            float x = (uv.x * texW - r.x - pivot.x * r.width) / ppu;
            float y = (uv.y * texH - r.y - pivot.y * r.height) / ppu;
            // Positions are measured from the pivot, so a flip mirrors around it and not around
            // the middle of the box. A single flip also reverses the triangles' winding.
            vertices.emplace_back(x * fx, y * fy, 0.0f);
            uvs.push_back(uv);
        }
        for (uint16_t i : s.OutlineTriangles())
            indices.push_back(i);
        return;
    }

    Vector2 size = drawMode_ == DrawMode::Sliced ? size_ : s.Size();
    // The pivot lands on the origin: pivot 0.25 and size 4 give -1 to 3.
    float x0 = -pivot.x * size.x, x1 = (1.0f - pivot.x) * size.x;
    float y0 = -pivot.y * size.y, y1 = (1.0f - pivot.y) * size.y;
    Rect uv = s.UVRect();
    if (drawMode_ == DrawMode::Simple) {
        const float xs[2] = {x0, x1}, ys[2] = {y0, y1};
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                vertices.emplace_back(xs[i] * fx, ys[j] * fy, 0.0f);
                uvs.emplace_back(i ? uv.XMax() : uv.XMin(), j ? uv.YMax() : uv.YMin());
            }
        // Corners run left to right, then bottom to top, so both triangles share the diagonal from
        // lower left (0) to upper right (3).
        indices = {0, 1, 3, 0, 3, 2};
        return;
    }
    // Nine-slice: the borders keep their size in world units; when the drawn size is smaller than both borders
    // together they shrink in proportion, so the corners never overlap.
    Vector4 b = s.Border();  // left, bottom, right, top in pixels
    float left = b.x / ppu, bottom = b.y / ppu, right = b.z / ppu, top = b.w / ppu;
    float width = x1 - x0, height = y1 - y0;
    // Borders of 0.3 and 0.3 in a width of 0.4 give k = 2/3, so both become 0.2 and the middle
    // column has no width. The second test keeps a zero sum out of the division.
    if (left + right > width && left + right > 0.0f) {
        float k = width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > height && bottom + top > 0.0f) {
        float k = height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {x0, x0 + left, x1 - right, x1}, ys[4] = {y0, y0 + bottom, y1 - top, y1};
    // The texture cuts use the full pixel borders even when the drawn ones shrank, so a corner is
    // squeezed rather than cropped.
    const float us[4] = {uv.XMin(), uv.XMin() + b.x / texW, uv.XMax() - b.z / texW, uv.XMax()};
    const float vs[4] = {uv.YMin(), uv.YMin() + b.y / texH, uv.YMax() - b.w / texH, uv.YMax()};
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            vertices.emplace_back(xs[i] * fx, ys[j] * fy, 0.0f);
            uvs.emplace_back(us[i], vs[j]);
        }
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Rows are 4 vertices apart, so a + 4 lies directly above a. The middle cell has a = 5
            // and corners 5, 6, 10 and 9.
            int a = j * 4 + i;
            indices.insert(indices.end(), {a, a + 1, a + 5, a, a + 5, a + 4});
        }
}

void SpriteRenderer::Emit(RenderContext& context) {
    if (!sprite_ || !sprite_->GetTexture()) return;
    const Texture& texture = *sprite_->GetTexture();
    // The drawn size counts only in sliced mode, so changing it in simple mode causes no rebuild.
    // The texture's width and height are included because the texture coordinates depend on them.
    const GeometryKey key{sprite_.get(),   sprite_->Version(),
                          texture.Width(), texture.Height(),
                          flipX_,          flipY_,
                          drawMode_,       drawMode_ == DrawMode::Sliced ? size_ : Vector2{}};
    if (!(key == built_) || vertices_.empty()) {
        BuildGeometry(vertices_, uvs_, indices_);
        built_ = key;
    }
    Color tint = material_ ? color_ * material_->GetColor() : color_;
    BlendMode blend = material_ ? material_->Blend() : BlendMode::Normal;
    context.Triangles(sprite_->GetTexture().get(), blend, GetTransform().LocalToWorld(), vertices_, uvs_, {},
                      Color32(tint), indices_);
}

}  // namespace engine
