#pragma once

#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class Asset;

// Draws a sprite at its object: tinted by a colour (alpha included), mirrored by flips or by a negative scale of the
// object, and in sliced mode stretched to a drawn size with its borders kept (nine-slicing). A tightly packed
// sprite draws its outline's triangles, not its box.
class SpriteRenderer : public Renderer {
public:
    enum class DrawMode { Simple, Sliced };

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) {
        sprite_ = std::move(sprite);
        built_ = {};  // a later sprite may come to lie where a freed one did
    }
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    bool FlipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool flip) { flipY_ = flip; }
    DrawMode GetDrawMode() const { return drawMode_; }
    void SetDrawMode(DrawMode mode) { drawMode_ = mode; }
    // The drawn size in world units in sliced mode.
    Vector2 Size() const { return size_; }
    void SetSize(Vector2 size) { size_ = size; }

    // The material shared with other renderers (none draws with the default: white, normal blend).
    const std::shared_ptr<Material>& SharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material) {
        material_ = std::move(material);
        ownsMaterial_ = false;
    }
    // This renderer's own copy of its material, made on first use, so that changing it changes no other renderer.
    Material& OwnMaterial();

    void Emit(RenderContext& context) override;

    // The sprite's geometry in the object's space: four corners of a quad, sixteen of a nine-slice grid, or the
    // outline of a tight sprite. Indices are triangles over them.
    void BuildGeometry(std::vector<Vector3>& vertices, std::vector<Vector2>& uvs, std::vector<int>& indices) const;

    static void Describe(ClassBuilder<SpriteRenderer>& c);
    void OnAfterDeserialize() override;

private:
    std::shared_ptr<const Asset> spriteAsset_;
    std::shared_ptr<const Asset> materialAsset_;
    std::shared_ptr<Sprite> sprite_;
    std::shared_ptr<Material> material_;
    bool ownsMaterial_ = false;
    Color color_ = Color::White();
    bool flipX_ = false;
    bool flipY_ = false;
    DrawMode drawMode_ = DrawMode::Simple;
    Vector2 size_{1.0f, 1.0f};
    // The geometry, kept between frames and built again only when what it is built from changed.
    struct GeometryKey {
        const Sprite* sprite = nullptr;
        uint32_t spriteVersion = 0;
        int textureWidth = 0;
        int textureHeight = 0;
        bool flipX = false;
        bool flipY = false;
        DrawMode drawMode = DrawMode::Simple;
        Vector2 size;
        bool operator==(const GeometryKey&) const = default;
    };
    GeometryKey built_;
    std::vector<Vector3> vertices_;
    std::vector<Vector2> uvs_;
    std::vector<int> indices_;
};

inline std::optional<int64_t> ReadEnumName(std::type_identity<SpriteRenderer::DrawMode>, std::string_view name) {
    if (name == "Simple") return 0;
    if (name == "Sliced") return 1;
    return std::nullopt;
}

}  // namespace engine
