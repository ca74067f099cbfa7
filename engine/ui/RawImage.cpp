/*
 * Draws one texture as a single quad over the element's rectangle. The setters ignore equal values
 * and mark only what they touch: the material for a texture, the vertices for the texture
 * rectangle.
 */
#include "engine/ui/RawImage.h"

#include "engine/io/Asset.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_CLASS(RawImage, Graphic)

void RawImage::Describe(ClassBuilder<RawImage>& c) {
    c.Field("texture", &RawImage::textureAsset_).Field("uvRect", &RawImage::uvRect_);
}

void RawImage::OnAfterDeserialize() {
    Graphic::OnAfterDeserialize();
    // The asset reference serves only for loading: its path gives the texture, then it is dropped.
    if (textureAsset_) texture_ = RenderAssets::TextureAt(textureAsset_->Path());
    textureAsset_.reset();
}

void RawImage::SetTexture(std::shared_ptr<Texture> texture) {
    if (texture == texture_) return;
    texture_ = std::move(texture);
    SetMaterialDirty();
}

void RawImage::SetUVRect(engine::Rect rect) {
    if (rect == uvRect_) return;
    uvRect_ = rect;
    SetVerticesDirty();
}

void RawImage::SetNativeSize() {
    RectTransform* rect = Rect();
    if (!texture_ || !rect) return;
    // With both anchors at one point the parent adds nothing to the size, so the size delta is the
    // whole size: a 256 x 128 texture with a uv width of 0.5 becomes 128 x 128.
    rect->SetAnchorMax(rect->AnchorMin());
    rect->SetSizeDelta({texture_->Width() * uvRect_.width, texture_->Height() * uvRect_.height});
}

const Texture* RawImage::MainTexture() const {
    return texture_ ? texture_.get() : Graphic::MainTexture();
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    const RectTransform* rect = Rect();
    if (!rect) return;
    const engine::Rect r = rect->GetRect();
    const engine::Rect& uv = uvRect_;
    vh.AddRect(r.XMin(), r.YMin(), r.XMax(), r.YMax(), Color32(GetColor()), uv.XMin(), uv.YMin(), uv.XMax(), uv.YMax());
}

}  // namespace engine
