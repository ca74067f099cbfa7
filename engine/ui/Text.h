#pragma once

#include <memory>
#include <string>

#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Texture.h"
#include "engine/text/TextRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

// A text label over the element's rectangle: colour markup, font by name and style, size, line spacing, the nine
// alignments inside the rectangle, wrapping at its width, best fit between a minimum and a maximum size. The text
// is rasterised only when it, a setting, the rectangle's size or an effect changes; the label draws the outline
// and the shadow components on its object that are enabled. Its preferred size is the text's, for layout.
//
// The graphic's colour is the text's base colour (markup colours stand as written); its alpha fades the whole
// label without rasterising again.
class Text : public Graphic, public ILayoutElement {
public:
    Text() = default;
    // A copy (a template copy) rasterises its own picture: sharing the original's would show one text in both.
    Text(const Text& other) : Graphic(other), ILayoutElement(other), text_(other.text_), settings_(other.settings_) {}

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    const TextRenderer::Settings& Settings() const { return settings_; }
    // Changing the settings through here marks the label for rasterising.
    TextRenderer::Settings& EditSettings();
    void SetFontSize(int size);
    void SetAlignment(TextRenderer::Alignment alignment);

    float MinWidth() const override { return 0.0f; }
    float PreferredWidth() const override;
    float MinHeight() const override { return 0.0f; }
    float PreferredHeight() const override;

    const Texture* MainTexture() const override { return picture_ ? picture_.get() : nullptr; }
    // How often the text was rasterised.
    int RenderCount() const { return renders_; }

    static void Describe(ClassBuilder<Text>& c);

protected:
    void OnRectTransformDimensionsChange() override;
    void OnPopulateMesh(VertexHelper& vh) override;
    void UpdateMaterial() override;

private:
    TextRenderer::Settings DrawnSettings() const;
    void TextChanged();

    std::string text_;
    TextRenderer::Settings settings_;
    std::shared_ptr<Texture> picture_;
    int pictureWidth_ = 0, pictureHeight_ = 0;
    int renders_ = 0;
    // Preferred sizes are asked often during layout; they hold until the text or a setting changes.
    mutable bool preferredWidthKnown_ = false;
    mutable float preferredWidth_ = 0.0f;
    mutable float preferredHeightFor_ = -1.0f;
    mutable float preferredHeight_ = 0.0f;
};

}  // namespace engine
