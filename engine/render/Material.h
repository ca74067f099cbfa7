#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"

namespace engine {

enum class BlendMode { Normal, Additive };

inline std::optional<int64_t> ReadEnumName(std::type_identity<BlendMode>, std::string_view name) {
    if (name == "Normal") return 0;
    if (name == "Additive") return 1;
    return std::nullopt;
}

// How a surface is drawn: its texture (none draws the renderer's own texture, or flat colour), a colour that tints
// everything, and the blend with what is already on screen. Renderers share one material until one of them asks for
// its own copy, whose colour (and so alpha) it may then animate alone.
class Material {
public:
    explicit Material(std::string name, std::shared_ptr<Texture> texture = nullptr, Color color = Color::White(),
                      BlendMode blend = BlendMode::Normal)
        : name_(std::move(name)), texture_(std::move(texture)), color_(color), blend_(blend) {}

    const std::string& Name() const { return name_; }
    const std::shared_ptr<Texture>& MainTexture() const { return texture_; }
    void SetMainTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    BlendMode Blend() const { return blend_; }
    void SetBlend(BlendMode blend) { blend_ = blend; }

    // A separate copy, named as an instance of this one.
    std::shared_ptr<Material> Clone() const {
        auto copy = std::make_shared<Material>(*this);
        copy->name_ = name_ + " (Instance)";
        return copy;
    }

private:
    std::string name_;
    std::shared_ptr<Texture> texture_;
    Color color_;
    BlendMode blend_;
};

}  // namespace engine
