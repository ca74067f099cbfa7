#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {
class RectTransform;
}

// A row like the toolkit's horizontal group, without spacing, whose flexible children share a whole number of
// tiles (plus a fixed offset) while the other children's preferred widths scale so the row still fills the group:
// for panels whose stretching middle is a repeating picture that must not be cut.
class TiledLayoutGroup : public engine::LayoutGroup {
public:
    // How the number of tiles is rounded; any other value leaves it unrounded.
    enum class PreferedRounding : int32_t { Round = 0, Floor = 1, Ceil = 2 };

    float TileSize = 45.0f;
    float TotalSizeOffset = 0.0f;
    PreferedRounding Rounding = PreferedRounding::Round;

    // The tile quantities of the horizontal axis for the group's width and its children's total preferred width.
    struct Tiles {
        float q = 0.0f;  // tiles
        float F = 0.0f;  // flexible space
        float k = 1.0f;  // preferred scale
        float c = 0.0f;  // correction, in tiles
    };
    Tiles HorizontalTiles() const;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    static void Describe(engine::ClassBuilder<TiledLayoutGroup>& c);

protected:
    void OnRectTransformDimensionsChange() override;

private:
    struct Sizes {
        float min = 0.0f, preferred = 0.0f, flexible = 0.0f;
    };
    static Sizes ChildSizes(const engine::RectTransform& child, int axis);
    void CalcAlongAxis(int axis);
    float Round(float tiles) const;
};

inline std::optional<int64_t> ReadEnumName(std::type_identity<TiledLayoutGroup::PreferedRounding>,
                                           std::string_view name) {
    if (name == "Round") return 0;
    if (name == "Floor") return 1;
    if (name == "Ceil") return 2;
    return std::nullopt;
}
