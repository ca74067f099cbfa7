#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector4.h"
#include "engine/render/Texture.h"

namespace engine {

// A piece of a texture to draw: where it lies in the texture (pixels from the lower-left corner), its pivot (0..1
// over the piece), how many pixels make one world unit and, for nine-slicing, the border widths in pixels (left,
// bottom, right, top). A tightly packed sprite also carries its outline: texture coordinates and the triangles over
// them, so the drawn shape follows the picture instead of its box.
class Sprite {
public:
    Sprite(std::string name, std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
           float pixelsPerUnit = 100.0f, Vector4 border = {});
    // The whole texture, pivot in the centre.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.0f);

    const std::string& Name() const { return name_; }
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    const Rect& TextureRect() const { return rect_; }
    Vector2 Pivot() const { return pivot_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    Vector4 Border() const { return border_; }
    // Size in world units when drawn at scale one.
    Vector2 Size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }

    bool IsTight() const { return !outline_.empty(); }
    const std::vector<Vector2>& Outline() const { return outline_; }
    const std::vector<uint16_t>& OutlineTriangles() const { return outlineTriangles_; }
    // The outline's points in the sprite's own units, as it is drawn: from the pivot, pixelsPerUnit pixels to the
    // unit. Empty without an outline or a texture to place it in.
    std::vector<Vector2> OutlineVertices() const;
    // Triangles with an index outside the outline are dropped with an error line.
    void SetOutline(std::vector<Vector2> uvs, std::vector<uint16_t> triangles);
    // Moves whenever the outline changes, so that geometry built from the sprite knows to build again.
    uint32_t Version() const { return version_; }

    // The sprite's box in texture coordinates (0..1 from the lower-left corner).
    Rect UVRect() const;

private:
    std::string name_;
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_;
    Vector4 border_;
    std::vector<Vector2> outline_;
    std::vector<uint16_t> outlineTriangles_;
    uint32_t version_ = 0;
};

}  // namespace engine
