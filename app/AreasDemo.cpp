/*
 * Turns lists of whole-cell rectangles into grid tiles and hands them to the tiled areas, first
 * from Update once the areas are ready, then again on each Next. Tiles builds the cells and
 * Pointers lists their addresses for the call. shown_ makes Update hand over once and keeps Next
 * idle until then.
 */
#include "app/AreasDemo.h"

#include <cmath>

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(AreasDemo, engine::Behaviour)

void AreasDemo::Describe(engine::ClassBuilder<AreasDemo>& c) {
    c.Field("areas", &AreasDemo::areas);
    c.Operation("Next", &AreasDemo::Next);
}

std::vector<AreasDemo::Cell> AreasDemo::Tiles(const Area& area) const {
    std::vector<Cell> cells;
    const TiledAreaBase* tiled = area.area.Get();
    if (!tiled || area.shapes.empty()) return cells;
    // The index wraps by the area's own list: at shape_ 3, an area with two shapes takes index 1.
    const Shape& shape = area.shapes[static_cast<size_t>(shape_) % area.shapes.size()];
    for (const engine::Rect& rect : shape.rects) {
        const auto x0 = static_cast<int32_t>(std::lround(rect.x)), y0 = static_cast<int32_t>(std::lround(rect.y));
        const auto w = static_cast<int32_t>(std::lround(rect.width)),
                   h = static_cast<int32_t>(std::lround(rect.height));
        // Row by row from the bottom, each from the left, so that runs merge whole.
        for (int32_t y = y0; y < y0 + h; ++y)
            for (int32_t x = x0; x < x0 + w; ++x) {
                Cell cell;
                // Row-major index: with a grid 50 wide, x 3 and y 2 give 103.
                cell.index = x + y * tiled->widthReal;
                cells.push_back(cell);
            }
    }
    return cells;
}

std::vector<const AreasDemo::Cell*> AreasDemo::Pointers(const std::vector<Cell>& cells) {
    std::vector<const Cell*> list;
    list.reserve(cells.size());
    for (const Cell& cell : cells)
        list.push_back(&cell);
    return list;
}

void AreasDemo::Update() {
    if (shown_) return;
    for (const Area& area : areas)
        if (!area.area || !area.area->IsInitialized()) return;
    shown_ = true;
    // The pointers lead into the temporary from Tiles, which lives until this call returns.
    for (Area& area : areas)
        area.area->Apply(Pointers(Tiles(area)));
}

void AreasDemo::Next() {
    if (!shown_) return;
    ++shape_;
    for (Area& area : areas)
        if (area.area) area.area->ApplySoft(Pointers(Tiles(area)));
}
