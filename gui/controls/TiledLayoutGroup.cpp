/*
 * Lays children out in a row whose flexible space is counted in tiles. The calculate passes total
 * the children's sizes per axis, and the set passes read those totals to place them, so
 * calculation must come first. HorizontalTiles splits the group's width between tiles and scaled
 * preferred widths. Heights are left as they are.
 */
#include "gui/controls/TiledLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

REGISTER_CLASS(TiledLayoutGroup, engine::LayoutGroup)

void TiledLayoutGroup::Describe(engine::ClassBuilder<TiledLayoutGroup>& c) {
    c.Field("TileSize", &TiledLayoutGroup::TileSize)
        .Field("TotalSizeOffset", &TiledLayoutGroup::TotalSizeOffset)
        .Field("Rounding", &TiledLayoutGroup::Rounding);
}

TiledLayoutGroup::Sizes TiledLayoutGroup::ChildSizes(const engine::RectTransform& child, int axis) {
    // Vertically a child's current height serves as both minimum and preferred size, and nothing
    // flexes.
    if (axis == 1) {
        const float size = child.Size().y;
        return {size, size, 0.0f};
    }
    float preferred = engine::LayoutUtility::GetPreferredSize(child, 0);
    // One NaN would otherwise spread through the sum to the whole row.
    if (std::isnan(preferred)) preferred = 0.0f;
    return {engine::LayoutUtility::GetMinSize(child, 0), preferred, engine::LayoutUtility::GetFlexibleSize(child, 0)};
}

void TiledLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0);
}

void TiledLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1);
}

void TiledLayoutGroup::CalcAlongAxis(int axis) {
    const float padding = static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    float totalMin = padding;
    float totalPreferred = padding;
    float totalFlexible = 0.0f;
    for (const engine::RectTransform* child : RectChildren()) {
        const Sizes s = ChildSizes(*child, axis);
        if (axis == 0) {
            totalMin += s.min;
            totalPreferred += s.preferred;
            totalFlexible += s.flexible;
        } else {
            // Along the row sizes add up, but across it the tallest child decides: heights 40 and
            // 60 with padding 10 give 70.
            totalMin = std::max(totalMin, s.min + padding);
            totalPreferred = std::max(totalPreferred, s.preferred + padding);
        }
    }
    // Preferred is never reported below minimum, which keeps the divisor in SetLayoutHorizontal
    // from going negative.
    SetLayoutInputForAxis(totalMin, std::max(totalMin, totalPreferred), totalFlexible, axis);
}

float TiledLayoutGroup::Round(float tiles) const {
    switch (Rounding) {
        case PreferedRounding::Round:
            // In the default rounding mode halves go to the even number: 2.5 tiles become 2 and
            // 3.5 become 4.
            return std::nearbyint(tiles);
        case PreferedRounding::Floor:
            return std::floor(tiles);
        case PreferedRounding::Ceil:
            return std::ceil(tiles);
    }
    return tiles;
}

TiledLayoutGroup::Tiles TiledLayoutGroup::HorizontalTiles() const {
    const engine::RectTransform* rect = Rect();
    const float W = rect ? rect->Size().x : 0.0f;
    const float P = GetTotalPreferredSize(0);
    const float p = static_cast<float>(Padding().Horizontal());
    Tiles t;
    // With W = 500, P = 300, no padding or offset and tiles of 45, 200 / 45 = 4.44 rounds to 4.
    // Then F is 180 and k is 320 / 300 = 1.067, so scaled widths and tiles together make 500
    // again.
    t.q = Round((W - P) / TileSize);
    t.F = std::max(0.0f, t.q * TileSize + TotalSizeOffset);
    // Children that want no width at all leave nothing to scale.
    t.k = P == p ? 1.0f : (W - t.F - p) / (P - p);
    // When the row is too narrow for its preferred widths, SetLayoutHorizontal already shrinks
    // children towards their minimum; a k below 1 would shrink them a second time.
    if (t.F <= 0.0f && t.k < 1.0f) t.k = 1.0f;
    t.c = std::max(0.0f, t.q) - (W - P) / TileSize;
    return t;
}

void TiledLayoutGroup::SetLayoutHorizontal() {
    const engine::RectTransform* rect = Rect();
    const float W = rect ? rect->Size().x : 0.0f;
    const float P = GetTotalPreferredSize(0);
    const float totalMin = GetTotalMinSize(0);
    const float totalFlexible = GetTotalFlexibleSize(0);
    const Tiles tiles = HorizontalTiles();

    float x = static_cast<float>(Padding().left) - GetAlignmentOnAxis(0) * tiles.c * TileSize;
    if (totalFlexible == 0.0f && W > P) x = GetStartOffset(0, P - static_cast<float>(Padding().Horizontal()));
    // Places the row between minimum (0) and preferred (1): W = 250 between 200 and 300 gives 0.5.
    // Equal totals would divide by zero, hence the test.
    const float t = totalMin == P ? 0.0f : engine::Mathf::Clamp01((W - totalMin) / (P - totalMin));
    // Width per unit of flexibility: 180 shared over a total of 2 gives 90 each.
    const float f = W > P && totalFlexible > 0.0f ? tiles.F / totalFlexible : 0.0f;
    for (engine::RectTransform* child : RectChildren()) {
        const Sizes s = ChildSizes(*child, 0);
        const float width = engine::Mathf::Lerp(s.min, s.preferred * tiles.k, t) + f * s.flexible;
        SetChildAlongAxis(*child, 0, x, width);
        x += width;
    }
}

void TiledLayoutGroup::SetLayoutVertical() {
    for (engine::RectTransform* child : RectChildren()) {
        const float height = child->Size().y;
        // Each child is aligned by its own height, not by the tallest one's.
        SetChildAlongAxis(*child, 1, GetStartOffset(1, height));
    }
}

void TiledLayoutGroup::OnRectTransformDimensionsChange() {
    if (!MarkForLayoutWhenIgnored()) LayoutGroup::OnRectTransformDimensionsChange();
}
