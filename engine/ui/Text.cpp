/*
 * Rasterises a label's text into a texture and lays it on one quad. A change of text or setting
 * goes through TextChanged, which drops the cached preferred sizes and marks the graphic dirty.
 * UpdateMaterial then renders the picture and records its size, and OnPopulateMesh places it;
 * while that size is zero, no quad is added.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"

namespace engine {

ENGINE_REGISTER_CLASS(Text, Graphic)

namespace {
TextRenderer::Effect EffectOf(const Shadow& s) {
    TextRenderer::Effect e;
    e.color = Color32(s.EffectColor());
    // Effects move by whole units; halves round away from zero, so 1.5 becomes 2 and -1.5 becomes
    // -2.
    e.x = static_cast<int>(std::lround(s.EffectDistance().x));
    e.y = static_cast<int>(std::lround(s.EffectDistance().y));
    return e;
}
}  // namespace

void Text::Describe(ClassBuilder<Text>& c) {
    c.Field("text", &Text::text_).Field("style", &Text::settings_);
}

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    TextChanged();
}

TextRenderer::Settings& Text::EditSettings() {
    // Marking before the caller writes works because the caches are only dropped here and filled
    // at the next request. A later write through a kept reference marks nothing, so call this
    // again for each change.
    TextChanged();
    return settings_;
}

void Text::SetFontSize(int size) {
    if (size == settings_.size) return;
    EditSettings().size = size;
}

void Text::SetAlignment(TextRenderer::Alignment alignment) {
    if (alignment == settings_.alignment) return;
    EditSettings().alignment = alignment;
}

void Text::TextChanged() {
    preferredWidthKnown_ = false;
    // -1 means no height is known; 0 cannot serve, as it is the width used without wrapping.
    preferredHeightFor_ = -1.0f;
    SetAllDirty();
}

float Text::PreferredWidth() const {
    if (!preferredWidthKnown_) {
        preferredWidth_ = static_cast<float>(TextRenderer::Arrange(text_, settings_, 0, 0).width);
        preferredWidthKnown_ = true;
    }
    return preferredWidth_;
}

float Text::PreferredHeight() const {
    const RectTransform* rect = Rect();
    const float width = settings_.wrap && rect ? rect->Size().x : 0.0f;
    if (width != preferredHeightFor_) {
        preferredHeight_ =
            static_cast<float>(TextRenderer::Arrange(text_, settings_, static_cast<int>(std::lround(width)), 0).height);
        preferredHeightFor_ = width;
    }
    return preferredHeight_;
}

void Text::OnRectTransformDimensionsChange() {
    // The preferred sizes can stay: the width ignores the rectangle, and the height is kept with
    // the width it was measured for.
    SetVerticesDirty();
    SetMaterialDirty();
}

TextRenderer::Settings Text::DrawnSettings() const {
    TextRenderer::Settings s = settings_;
    Color base = GetColor();
    // The alpha goes into the vertex colour in OnPopulateMesh; in the picture as well, it would
    // count twice.
    base.a = 1.0f;
    s.color = Color32(base);
    s.outline.reset();
    s.shadow.reset();
    for (const Behaviour* b : Owner().Components()) {
        const auto* shadow = dynamic_cast<const Shadow*>(b);
        if (!shadow || !shadow->IsActive()) continue;
        // An outline is a shadow too, so it is tested for first. Of several enabled ones of a
        // kind, the last in the list wins.
        if (dynamic_cast<const Outline*>(shadow))
            s.outline = EffectOf(*shadow);
        else
            s.shadow = EffectOf(*shadow);
    }
    return s;
}

void Text::UpdateMaterial() {
    const RectTransform* rect = Rect();
    const int w = rect ? static_cast<int>(std::lround(rect->Size().x)) : 0;
    const int h = rect ? static_cast<int>(std::lround(rect->Size().y)) : 0;
    Image image = TextRenderer::Render(text_, DrawnSettings(), w > 0 ? w : 0, h > 0 ? h : 0);
    pictureWidth_ = image.Width();
    pictureHeight_ = image.Height();
    // Replacing the image keeps the Texture object, so a pointer handed out by MainTexture still
    // points to the label's texture.
    if (picture_)
        picture_->Replace(std::move(image));
    else
        picture_ = std::make_shared<Texture>("Text", std::move(image));
    ++renders_;
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    const RectTransform* rect = Rect();
    if (!rect || text_.empty() || pictureWidth_ == 0 || pictureHeight_ == 0) return;
    engine::Rect r = rect->GetRect();
    // A rectangle with no size shows the text at its own size, placed by the alignment around the pivot.
    if (r.width < 1.0f || r.height < 1.0f) {
        // Alignments count row by row, three to a row: 5 is column 2, row 1, so a picture of 100
        // by 20 spans x -100..0 and y -10..10.
        const int column = static_cast<int>(settings_.alignment) % 3, row = static_cast<int>(settings_.alignment) / 3;
        const float w = static_cast<float>(pictureWidth_), h = static_cast<float>(pictureHeight_);
        r = engine::Rect(-w * column * 0.5f, -h * (1.0f - row * 0.5f), w, h);
    }
    Color c = Color::White();
    c.a = GetColor().a;
    vh.AddRect(r.XMin(), r.YMin(), r.XMax(), r.YMax(), Color32(c), 0.0f, 0.0f, 1.0f, 1.0f);
}

}  // namespace engine
