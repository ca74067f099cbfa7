/*
 * Declares the grid layout group: its authored settings, the four layout passes it overrides and
 * the enum readers for its fields. Both set passes share SetCellsAlongAxis, and the horizontal one
 * has to run before the vertical one, which places the cells.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "engine/core/Vector2.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in cells of one size, filling rows (or columns) from a start corner, as many per line as fit, or a
// fixed number of columns or rows.
class GridLayoutGroup : public LayoutGroup {
public:
    // The order carries meaning: the placing code takes the right side from the number modulo 2
    // and the lower side from its half. Reordering would break that as well as the name reader.
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 CellSize() const { return cellSize_; }
    void SetCellSize(Vector2 size);
    Vector2 Spacing() const { return spacing_; }
    void SetSpacing(Vector2 spacing);
    Corner StartCorner() const { return startCorner_; }
    void SetStartCorner(Corner corner);
    Axis StartAxis() const { return startAxis_; }
    void SetStartAxis(Axis axis);
    Constraint GetConstraint() const { return constraint_; }
    int ConstraintCount() const { return constraintCount_; }
    // The count has no effect while the constraint is Flexible, though it is still stored; values
    // under 1 become 1.
    void SetConstraint(Constraint constraint, int count = 2);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

    static void Describe(ClassBuilder<GridLayoutGroup>& c);

private:
    void SetCellsAlongAxis(int axis);

    Vector2 cellSize_{100.0f, 100.0f};
    Vector2 spacing_;
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

// The type_identity argument carries no data; it picks the overload for the enum being read.
std::optional<int64_t> ReadEnumName(std::type_identity<GridLayoutGroup::Corner>, std::string_view name);
std::optional<int64_t> ReadEnumName(std::type_identity<GridLayoutGroup::Axis>, std::string_view name);
std::optional<int64_t> ReadEnumName(std::type_identity<GridLayoutGroup::Constraint>, std::string_view name);

}  // namespace engine
