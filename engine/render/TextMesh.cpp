/*
 * Rasterises text into a texture and draws it as a single quad placed by the alignment. The
 * picture is kept with a copy of the inputs it was made from, and both change together.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderContext.h"

namespace engine {

ENGINE_REGISTER_CLASS(TextMesh, Renderer)

void TextMesh::Describe(ClassBuilder<TextMesh>& c) {
    c.Field("text", &TextMesh::text_)
        .Field("style", &TextMesh::settings_)
        .Field("pixelsPerUnit", &TextMesh::pixelsPerUnit_)
        .Field("characterSize", &TextMesh::characterSize_)
        .Field("boxWidth", &TextMesh::boxWidth_)
        .Field("boxHeight", &TextMesh::boxHeight_);
}

const Texture* TextMesh::Picture() {
    // Settings can be edited through a reference without any notice, so changes are found by
    // comparing values.
    bool changed = !picture_ || text_ != renderedText_ || !(settings_ == renderedSettings_) ||
                   boxWidth_ != renderedWidth_ || boxHeight_ != renderedHeight_;
    if (changed) {
        Image image = TextRenderer::Render(text_, settings_, boxWidth_, boxHeight_);
        if (picture_) {
            // Replacing the pixels keeps the same texture object and id; its version moves
            // instead.
            picture_->Replace(std::move(image));
        } else {
            picture_ = std::make_shared<Texture>("Text", std::move(image));
        }
        renderedText_ = text_;
        renderedSettings_ = settings_;
        renderedWidth_ = boxWidth_;
        renderedHeight_ = boxHeight_;
        ++renders_;
    }
    return picture_.get();
}

void TextMesh::Emit(RenderContext& context) {
    if (text_.empty()) return;
    const Texture* picture = Picture();
    if (!picture || picture->Width() == 0) return;
    // The alignment counts along rows of three from the upper left, so 5 is column 2, row 1. With
    // w = 2 and h = 1 the quad then spans x from -2 to 0 and y from -0.5 to 0.5.
    int column = static_cast<int>(settings_.alignment) % 3, row = static_cast<int>(settings_.alignment) / 3;
    float w = static_cast<float>(picture->Width()) / pixelsPerUnit_ * characterSize_;
    float h = static_cast<float>(picture->Height()) / pixelsPerUnit_ * characterSize_;
    float x0 = -w * (column * 0.5f), y1 = h * (row * 0.5f);
    float x1 = x0 + w, y0 = y1 - h;
    const Vector3 corners[4] = {{x0, y0, 0}, {x1, y0, 0}, {x0, y1, 0}, {x1, y1, 0}};
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    static constexpr int kQuad[6] = {0, 1, 3, 0, 3, 2};
    context.Triangles(picture, BlendMode::Normal, GetTransform().LocalToWorld(), corners, uvs, {},
                      Color32(255, 255, 255, 255), kQuad);
}

}  // namespace engine
