/*
 * Lays children out in a grid of equal cells. The layout passes build on each other: the
 * horizontal input gives a width range from the column count, the horizontal set pass sizes the
 * cells, the vertical input derives the rows from the width the group now has, and the vertical
 * set pass places each child on both axes. Setters change a field and mark the layout dirty, so
 * nothing moves until the next passes.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_CLASS(GridLayoutGroup, LayoutGroup)

std::optional<int64_t> ReadEnumName(std::type_identity<GridLayoutGroup::Corner>, std::string_view name) {
    // The numbers must follow the order of the enum's declaration; for corners they are also used
    // in arithmetic when the cells are placed. An unknown name gives no value.
    if (name == "UpperLeft") return 0;
    if (name == "UpperRight") return 1;
    if (name == "LowerLeft") return 2;
    if (name == "LowerRight") return 3;
    return std::nullopt;
}

std::optional<int64_t> ReadEnumName(std::type_identity<GridLayoutGroup::Axis>, std::string_view name) {
    if (name == "Horizontal") return 0;
    if (name == "Vertical") return 1;
    return std::nullopt;
}

std::optional<int64_t> ReadEnumName(std::type_identity<GridLayoutGroup::Constraint>, std::string_view name) {
    if (name == "Flexible") return 0;
    if (name == "FixedColumnCount") return 1;
    if (name == "FixedRowCount") return 2;
    return std::nullopt;
}

void GridLayoutGroup::Describe(ClassBuilder<GridLayoutGroup>& c) {
    c.Field("cellSize", &GridLayoutGroup::cellSize_)
        .Field("spacing", &GridLayoutGroup::spacing_)
        .Field("startCorner", &GridLayoutGroup::startCorner_)
        .Field("startAxis", &GridLayoutGroup::startAxis_)
        .Field("constraint", &GridLayoutGroup::constraint_)
        .Field("constraintCount", &GridLayoutGroup::constraintCount_);
}

void GridLayoutGroup::SetCellSize(Vector2 size) {
    cellSize_ = size;
    SetDirty();
}

void GridLayoutGroup::SetSpacing(Vector2 spacing) {
    spacing_ = spacing;
    SetDirty();
}

void GridLayoutGroup::SetStartCorner(Corner corner) {
    startCorner_ = corner;
    SetDirty();
}

void GridLayoutGroup::SetStartAxis(Axis axis) {
    startAxis_ = axis;
    SetDirty();
}

void GridLayoutGroup::SetConstraint(Constraint constraint, int count) {
    constraint_ = constraint;
    // Kept at 1 or more because the count is used as a divisor. A value read from data does not
    // pass through here, so the layout methods clamp it again.
    constraintCount_ = std::max(1, count);
    SetDirty();
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(RectChildren().size());
    const int fixed = std::max(1, constraintCount_);
    int minColumns = 1, preferredColumns = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = fixed;
    } else if (constraint_ == Constraint::FixedRowCount) {
        // Rounds up to whole columns: 7 children in 3 rows need 3. The small subtraction keeps an
        // exact division from being pushed up by float error, so 6 in 3 rows stays 2.
        minColumns = preferredColumns = static_cast<int>(std::ceil(count / static_cast<float>(fixed) - 0.001f));
    } else {
        // Flexible grids can shrink to one column but would like to be about square: 10 children
        // prefer 4 columns, since the root is about 3.16.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    const float padding = static_cast<float>(Padding().Horizontal());
    // Each column is counted with a gap after it, and the last gap is taken off again. Three
    // columns of 100 with spacing 10 and no padding give 330 - 10 = 320.
    SetLayoutInputForAxis(padding + (cellSize_.x + spacing_.x) * minColumns - spacing_.x,
                          padding + (cellSize_.x + spacing_.x) * preferredColumns - spacing_.x, -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(RectChildren().size());
    const int fixed = std::max(1, constraintCount_);
    int minRows = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(std::ceil(count / static_cast<float>(fixed) - 0.001f));
    } else if (constraint_ == Constraint::FixedRowCount) {
        minRows = fixed;
    } else {
        const RectTransform* own = Rect();
        const float width = own ? own->Size().x : 0.0f;
        // Adding one spacing makes up for the last cell having no gap after it: width 320 with
        // cells of 100 and spacing 10 gives 330 / 110 = 3 per row. The 0.001 stops an exact fit
        // from rounding down to 2, and at least one cell goes in a row however narrow the group
        // is.
        const int perRow =
            std::max(1, static_cast<int>(std::floor((width - Padding().Horizontal() + spacing_.x + 0.001f) /
                                                    (cellSize_.x + spacing_.x))));
        minRows = static_cast<int>(std::ceil(count / static_cast<float>(perRow)));
    }
    const float space = static_cast<float>(Padding().Vertical()) + (cellSize_.y + spacing_.y) * minRows - spacing_.y;
    // Minimum and preferred are the same, as the row count is settled once the width is known.
    SetLayoutInputForAxis(space, space, -1.0f, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto& children = RectChildren();
    const int count = static_cast<int>(children.size());
    // The horizontal pass only sizes the cells; the vertical one, knowing the whole rectangle, places them.
    if (axis == 0) {
        for (RectTransform* child : children) {
            EditTracker().Add(
                this, child,
                DrivenProperties::Anchors | DrivenProperties::AnchoredPosition | DrivenProperties::SizeDelta);
            // Both anchors go to the upper left corner, so the size delta is the cell size itself.
            // The position is kept until the vertical pass sets it.
            child->SetPlacement({0.0f, 1.0f}, {0.0f, 1.0f}, child->AnchoredPosition(), cellSize_);
        }
        return;
    }
    const RectTransform* own = Rect();
    // An empty grid must stop here: the clamps below need an upper bound of at least 1.
    if (!own || count == 0) return;
    const float width = own->Size().x, height = own->Size().y;
    const int fixed = std::max(1, constraintCount_);
    int columns = 1, rows = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        columns = fixed;
        // Whole-number rounding up: 7 children in 3 columns give 2 full rows and 1 for the
        // remainder, so 3.
        if (count > columns) rows = count / columns + (count % columns > 0 ? 1 : 0);
    } else if (constraint_ == Constraint::FixedRowCount) {
        rows = fixed;
        if (count > rows) columns = count / rows + (count % rows > 0 ? 1 : 0);
    } else {
        // A cell plus spacing of zero or less would make the division meaningless, so the line is
        // treated as having no limit.
        columns = cellSize_.x + spacing_.x <= 0.0f
                      ? INT_MAX
                      : std::max(1, static_cast<int>(std::floor((width - Padding().Horizontal() + spacing_.x + 0.001f) /
                                                                (cellSize_.x + spacing_.x))));
        rows = cellSize_.y + spacing_.y <= 0.0f
                   ? INT_MAX
                   : std::max(1, static_cast<int>(std::floor((height - Padding().Vertical() + spacing_.y + 0.001f) /
                                                             (cellSize_.y + spacing_.y))));
    }
    // Splits the corner's number into two flags: odd values are the right corners, and 2 and up
    // are the lower ones. LowerRight is 3, which gives 1 and 1.
    const int cornerX = static_cast<int>(startCorner_) % 2;
    const int cornerY = static_cast<int>(startCorner_) / 2;
    int perLine, usedX, usedY;
    if (startAxis_ == Axis::Horizontal) {
        perLine = columns;
        // Counts the cells really used, so that alignment works on the visible block: room for 5
        // columns with 3 children uses 3.
        usedX = std::clamp(columns, 1, count);
        usedY = std::clamp(rows, 1, static_cast<int>(std::ceil(count / static_cast<float>(perLine))));
    } else {
        perLine = rows;
        usedY = std::clamp(rows, 1, count);
        usedX = std::clamp(columns, 1, static_cast<int>(std::ceil(count / static_cast<float>(perLine))));
    }
    const Vector2 required(usedX * cellSize_.x + (usedX - 1) * spacing_.x,
                           usedY * cellSize_.y + (usedY - 1) * spacing_.y);
    const Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < count; ++i) {
        int x, y;
        if (startAxis_ == Axis::Horizontal) {
            // With 3 per line, child 4 lands at x 1, y 1 when filling rows; filling columns swaps
            // the two roles.
            x = i % perLine;
            y = i / perLine;
        } else {
            x = i / perLine;
            y = i % perLine;
        }
        // Mirrors within the used cells, so filling begins at the chosen side. With 3 columns in
        // use, x 0 becomes 2, and a short last row stays against the right edge.
        if (cornerX == 1) x = usedX - 1 - x;
        if (cornerY == 1) y = usedY - 1 - y;
        SetChildAlongAxis(*children[static_cast<size_t>(i)], 0, start.x + (cellSize_.x + spacing_.x) * x, cellSize_.x);
        SetChildAlongAxis(*children[static_cast<size_t>(i)], 1, start.y + (cellSize_.y + spacing_.y) * y, cellSize_.y);
    }
}

}  // namespace engine
