#pragma once

#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/text/TextRenderer.h"

namespace engine {

// Text drawn in the world (signs over buildings), sorted with the sprites. The text is rasterised only when it or
// its settings change; every other frame draws the kept picture. The alignment also places the text around the
// object: upper-left puts the object at the text's top-left corner.
class TextMesh : public Renderer {
public:
    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    const TextRenderer::Settings& Settings() const { return settings_; }
    TextRenderer::Settings& EditSettings() { return settings_; }
    // Pixels of the text picture per world unit.
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    void SetPixelsPerUnit(float ppu) { pixelsPerUnit_ = ppu > 0.0f ? ppu : 100.0f; }
    // A scale of the drawn text that keeps its picture: a sign fits a long name by drawing it smaller.
    float CharacterSize() const { return characterSize_; }
    void SetCharacterSize(float size) { characterSize_ = size > 0.0f ? size : 1.0f; }
    // The box the text wraps and aligns in, in pixels; zero sides fit the text.
    void SetBox(int width, int height) {
        boxWidth_ = width;
        boxHeight_ = height;
    }

    void Emit(RenderContext& context) override;
    // Rasterises now when something changed; drawing calls it too.
    const Texture* Picture();
    // How often the text was rasterised, for checks that unchanged text is not redrawn.
    int RenderCount() const { return renders_; }

    static void Describe(ClassBuilder<TextMesh>& c);

private:
    std::string text_;
    TextRenderer::Settings settings_;
    float pixelsPerUnit_ = 100.0f;
    float characterSize_ = 1.0f;
    int boxWidth_ = 0, boxHeight_ = 0;
    std::shared_ptr<Texture> picture_;
    std::string renderedText_;
    TextRenderer::Settings renderedSettings_;
    int renderedWidth_ = -1, renderedHeight_ = -1;
    int renders_ = 0;
};

}  // namespace engine
