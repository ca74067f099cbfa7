#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "visuals/TiledAreaBase.h"

// The areas demo (`./town play --scene areas`): tiled areas on the town grid, each handed its cells from the scene
// once the map has announced its grid. "Next" hands every area its next shape, which fades in.
class AreasDemo : public engine::Behaviour {
public:
    // The cells of one shape, as rectangles of whole cells (x, y, width, height) on the town grid.
    struct Shape {
        std::vector<engine::Rect> rects;
        static void Describe(engine::ClassBuilder<Shape>& c) { c.Field("rects", &Shape::rects); }
    };
    struct Area {
        engine::Ref<TiledAreaBase> area;
        std::vector<Shape> shapes;
        static void Describe(engine::ClassBuilder<Area>& c) {
            c.Field("area", &Area::area).Field("shapes", &Area::shapes);
        }
    };

    std::vector<Area> areas;

    // The shape every area shows (its index in each area's list, wrapping round).
    int ShapeIndex() const { return shape_; }
    // Bound to the demo's button: the next shape of every area, rebuilt a step a frame.
    void Next();

    static void Describe(engine::ClassBuilder<AreasDemo>& c);

protected:
    void Update() override;

private:
    struct Cell : TiledAreaBase::ITile {
        int32_t index = 0;
        int32_t NodeInGridIndex() const override { return index; }
    };
    // The tiles of the area's current shape.
    std::vector<Cell> Tiles(const Area& area) const;
    static std::vector<const Cell*> Pointers(const std::vector<Cell>& cells);

    bool shown_ = false;
    int shape_ = 0;
};
