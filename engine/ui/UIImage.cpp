/*
 * Builds the mesh of an interface image from its sprite, fill settings and colour. Setters ignore
 * an unchanged value and otherwise mark the graphic dirty; OnPopulateMesh later works out the
 * drawing rectangle and texture rectangle and hands both to the builder for the current type. The
 * simple builder also serves as the fallback for slicing without a texture and as the last step of
 * a straight fill. Sizes in sprite pixels become canvas units through SpritePixelsPerUnit, which
 * the preferred size and the sliced borders share.
 */
#include "engine/ui/UIImage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_CLASS(UIImage, Graphic)

void UIImage::Describe(ClassBuilder<UIImage>& c) {
    c.Field("sprite", &UIImage::spriteAsset_)
        .Field("type", &UIImage::type_)
        .Field("preserveAspect", &UIImage::preserveAspect_)
        .Field("fillMethod", &UIImage::fillMethod_)
        .Field("fillOrigin", &UIImage::fillOrigin_)
        .Field("fillClockwise", &UIImage::fillClockwise_)
        .Field("fillAmount", &UIImage::fillAmount_);
}

void UIImage::OnAfterDeserialize() {
    Graphic::OnAfterDeserialize();
    // The asset only carries the authored reference: it is turned into a sprite here and then
    // released. Without one, the current sprite_ stays.
    if (spriteAsset_) sprite_ = RenderAssets::SpriteFrom(*spriteAsset_);
    spriteAsset_.reset();
    // Field data bypasses SetFillAmount, so the 0..1 range is enforced here too.
    fillAmount_ = Mathf::Clamp01(fillAmount_);
}

void UIImage::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite == sprite_) return;
    sprite_ = std::move(sprite);
    // A new sprite can change the texture and the preferred size, not just the vertices.
    SetAllDirty();
}

void UIImage::SetType(Type type) {
    if (type == type_) return;
    type_ = type;
    SetVerticesDirty();
}

void UIImage::SetPreserveAspect(bool on) {
    if (on == preserveAspect_) return;
    preserveAspect_ = on;
    SetVerticesDirty();
}

void UIImage::SetFillMethod(FillMethod method) {
    if (method == fillMethod_) return;
    fillMethod_ = method;
    SetVerticesDirty();
}

void UIImage::SetFillOrigin(int origin) {
    if (origin == fillOrigin_) return;
    fillOrigin_ = origin;
    SetVerticesDirty();
}

void UIImage::SetFillClockwise(bool on) {
    if (on == fillClockwise_) return;
    fillClockwise_ = on;
    SetVerticesDirty();
}

void UIImage::SetFillAmount(float amount) {
    // Clamped before comparing, so setting 1.5 on a full image causes no rebuild.
    amount = Mathf::Clamp01(amount);
    if (amount == fillAmount_) return;
    fillAmount_ = amount;
    SetVerticesDirty();
}

const Texture* UIImage::MainTexture() const {
    if (sprite_ && sprite_->GetTexture()) return sprite_->GetTexture().get();
    return Graphic::MainTexture();
}

float UIImage::SpritePixelsPerUnit() const {
    const Canvas* canvas = GetCanvas();
    const float reference = canvas ? canvas->ReferencePixelsPerUnit() : 100.0f;
    // A sprite of 200 pixels per unit on a canvas with reference 100 gives 2, so 64 sprite pixels
    // span 32 canvas units.
    return sprite_ ? sprite_->PixelsPerUnit() / reference : 1.0f;
}

float UIImage::PreferredWidth() const {
    return sprite_ ? sprite_->TextureRect().width / SpritePixelsPerUnit() : 0.0f;
}

float UIImage::PreferredHeight() const {
    return sprite_ ? sprite_->TextureRect().height / SpritePixelsPerUnit() : 0.0f;
}

void UIImage::SetNativeSize() {
    RectTransform* rect = Rect();
    if (!sprite_ || !rect) return;
    // The anchors are brought together first, so that the size delta stands for the whole size and
    // not for an addition to the anchored span.
    rect->SetAnchorMax(rect->AnchorMin());
    rect->SetSizeDelta({PreferredWidth(), PreferredHeight()});
    SetAllDirty();
}

engine::Rect UIImage::DrawingRect() const {
    const RectTransform* rect = Rect();
    engine::Rect r = rect ? rect->GetRect() : engine::Rect();
    if (!preserveAspect_ || !sprite_ || type_ != Type::Simple) return r;
    const engine::Rect s = sprite_->TextureRect();
    // Empty sizes leave before the divisions below.
    if (s.width <= 0.0f || s.height <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return r;
    const float aspect = s.width / s.height;
    const Vector2 pivot = rect->Pivot();
    // The longer side is cut and the pivot shares out the spare room. A square sprite in a 200 by
    // 100 rectangle gets width 100, and a pivot x of 0.5 moves it right by 50.
    if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    } else {
        const float h = r.width / aspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    }
    return r;
}

void UIImage::OnPopulateMesh(VertexHelper& vh) {
    const engine::Rect r = DrawingRect();
    const engine::Rect uv = sprite_ ? sprite_->UVRect() : engine::Rect(0.0f, 0.0f, 1.0f, 1.0f);
    const Color32 c(GetColor());
    switch (type_) {
        case Type::Simple:
            PopulateSimple(vh, r, uv, c);
            break;
        case Type::Sliced:
            PopulateSliced(vh, r, uv, c);
            break;
        case Type::Filled:
            PopulateFilled(vh, r, uv, c);
            break;
    }
}

void UIImage::PopulateSimple(VertexHelper& vh, const engine::Rect& r, const engine::Rect& uv, Color32 c) const {
    vh.AddRect(r.XMin(), r.YMin(), r.XMax(), r.YMax(), c, uv.XMin(), uv.YMin(), uv.XMax(), uv.YMax());
}

void UIImage::PopulateSliced(VertexHelper& vh, const engine::Rect& r, const engine::Rect& uv, Color32 c) const {
    // The border's texture coordinates need the texture's size, so without a texture the image is
    // drawn flat.
    if (!sprite_ || !sprite_->GetTexture()) return PopulateSimple(vh, r, uv, c);
    const Vector4 border = sprite_->Border();  // left, bottom, right, top in pixels
    const float ppu = SpritePixelsPerUnit();
    float left = border.x / ppu, bottom = border.y / ppu, right = border.z / ppu, top = border.w / ppu;
    // Borders wider than the rectangle shrink together, so the corners never cross.
    if (left + right > r.width && left + right > 0.0f) {
        // With left 30, right 10 and width 20, k is 0.5 and the borders become 15 and 5. The
        // middle column is then empty and is skipped below.
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0.0f) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float texW = static_cast<float>(sprite_->GetTexture()->Width());
    const float texH = static_cast<float>(sprite_->GetTexture()->Height());
    const float xs[4] = {r.XMin(), r.XMin() + left, r.XMax() - right, r.XMax()};
    const float ys[4] = {r.YMin(), r.YMin() + bottom, r.YMax() - top, r.YMax()};
    // Texture cuts use the unscaled border pixels, so a shrunken border still shows its whole
    // strip of the sprite, only smaller.
    const float us[4] = {uv.XMin(), uv.XMin() + border.x / texW, uv.XMax() - border.z / texW, uv.XMax()};
    const float vs[4] = {uv.YMin(), uv.YMin() + border.y / texH, uv.YMax() - border.w / texH, uv.YMax()};
    // The helper may already hold vertices, so indices count from here. The 4 by 4 grid is stored
    // row by row from the bottom, which puts column i of row j at first + j * 4 + i.
    const int first = vh.CurrentVertCount();
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            vh.AddVert({xs[i], ys[j], 0.0f}, c, {us[i], vs[j]});
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;  // an empty border cell draws nothing
            const int a = first + j * 4 + i;
            // Lower-left, upper-left, upper-right: the same winding as AddRect. The centre cell
            // has a = first + 5 and uses corners 5, 9, 10 and 6 past first.
            vh.AddTriangle(a, a + 4, a + 5);
            vh.AddTriangle(a + 5, a + 1, a);
        }
    }
}

void UIImage::PopulateFilled(VertexHelper& vh, const engine::Rect& r, const engine::Rect& uv, Color32 c) const {
    if (fillAmount_ <= 0.0f) return;
    if (fillMethod_ == FillMethod::Radial360) return PopulateRadial(vh, r, uv, c);
    // Position and texture are cut by the same fraction, so the sprite is uncovered rather than
    // squeezed. At 0.25 a width of 200 becomes 50, starting 150 from the left when the origin is
    // 1. Any other origin value fills from the left or bottom.
    engine::Rect part = r, partUv = uv;
    if (fillMethod_ == FillMethod::Horizontal) {
        part.width = r.width * fillAmount_;
        partUv.width = uv.width * fillAmount_;
        if (fillOrigin_ == 1) {
            part.x = r.XMax() - part.width;
            partUv.x = uv.XMax() - partUv.width;
        }
    } else {
        part.height = r.height * fillAmount_;
        partUv.height = uv.height * fillAmount_;
        if (fillOrigin_ == 1) {
            part.y = r.YMax() - part.height;
            partUv.y = uv.YMax() - partUv.height;
        }
    }
    PopulateSimple(vh, part, partUv, c);
}

// A fan from the centre over the part of the rectangle swept from the origin's edge, through the rectangle's
// corners on the way.
void UIImage::PopulateRadial(VertexHelper& vh, const engine::Rect& r, const engine::Rect& uv, Color32 c) const {
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    const Vector2 centre = r.Center();
    // Angles in the rectangle's normalised square, measured from the +x direction anticlockwise.
    static constexpr float kStart[4] = {270.0f, 0.0f, 90.0f, 180.0f};
    // The double remainder brings any integer into 0..3: -1 becomes 3 and 5 becomes 1.
    const float start = kStart[((fillOrigin_ % 4) + 4) % 4];
    const float sweep = 360.0f * fillAmount_;
    const float direction = fillClockwise_ ? -1.0f : 1.0f;
    auto pointAt = [&](float degrees) {
        const float a = degrees * Mathf::kDeg2Rad;
        const float dx = std::cos(a), dy = std::sin(a);
        // The larger of the two is at least about 0.707, so this never divides by zero. At 45
        // degrees k is about 1.414, which lands exactly on the corner.
        const float k = 1.0f / std::max(std::fabs(dx), std::fabs(dy));  // onto the square's edge
        return Vector2(centre.x + dx * k * r.width * 0.5f, centre.y + dy * k * r.height * 0.5f);
    };
    auto add = [&](Vector2 p) {
        // Texture coordinates follow from the position, so the sprite keeps its place as the fan
        // grows.
        const Vector2 n = r.PointToNormalized(p);
        vh.AddVert({p.x, p.y, 0.0f}, c, {uv.x + n.x * uv.width, uv.y + n.y * uv.height});
    };
    const int first = vh.CurrentVertCount();
    add(centre);
    add(pointAt(start));
    // Corners lie at 45 + 90k degrees in the normalised square.
    float done = 0.0f;
    // Each pass advances to the next corner or to the end of the sweep, whichever is nearer. Half
    // a clockwise fill from the bottom sweeps 180 degrees from 270 in steps of 45, 90 and 45,
    // giving points at 225, 135 and 90 and three triangles.
    while (done < sweep) {
        const float at = start + direction * done;
        // Clockwise angles can go below zero and fmod keeps the sign, so 3600, a multiple of 90,
        // is added to keep the result in 0..90.
        const float past = std::fmod(at - 45.0f + 3600.0f, 90.0f);  // degrees beyond the last corner
        float toCorner = direction > 0.0f ? 90.0f - past : past;
        // Standing on a corner would give a step of zero and the loop would not advance; the next
        // corner is a quarter turn on.
        if (toCorner <= 1e-4f) toCorner = 90.0f;
        const float step = std::min(toCorner, sweep - done);
        done += step;
        add(pointAt(start + direction * done));
        const int n = vh.CurrentVertCount();
        // The centre with the last two rim points; neighbouring triangles share a rim point.
        vh.AddTriangle(first, n - 2, n - 1);
    }
}

}  // namespace engine
