#pragma once

#include <memory>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "world/road/GraphNode.h"
#include "world/road/RoadPointType.h"

class RoadBase;

// One cell of a road: its centre relative to the road object's position (x along x, y along world z), whether it
// is a pedestrian crossing, whether a stretch removal must leave it, its drawn type, and the nine walking nodes
// under it (column along x times three plus row along z, the centre at 4).
class RoadPoint {
public:
    engine::Ref<RoadBase> Road;
    engine::Vector2 Point;
    bool IsCross = false;
    bool NotDeleted = false;
    RoadPointType Type = RoadPointType::None;
    std::vector<std::shared_ptr<GraphNode>> nodes;

    RoadPoint() = default;
    RoadPoint(engine::Vector2 position, RoadBase* road);
    // The cell a world position falls in; none when the road refuses the position (see RoadBase::Snap).
    static std::shared_ptr<RoadPoint> FromWorld(engine::Vector3 world, RoadBase* road);

    engine::Vector2 PointToWorld() const;
    // On the ground; the origin for a cell without a road.
    engine::Vector3 PointToWorld3D() const;
    void SetPointToWorld3D(engine::Vector3 world);
    engine::Rect GetPointRect() const;
    engine::Rect GetPointWorldRect() const;

    const std::vector<std::shared_ptr<GraphNode>>& GetPointNodes() const { return nodes; }
    // Whether both cells have nodes and they share one.
    bool NodesContainPoint(const RoadPoint& other) const;
    // A cell made at a position has no nodes yet, so this is never true.
    static bool NodesContainPoint(engine::Vector3 position, RoadBase* road);
    // Whether a cell may be laid on its nodes: each must be walkable, and open ground there must be free of map
    // objects and inside an area; a cell with no neighbouring cell needs every node inside an area.
    bool IsAvailible() const;

    static void Describe(engine::ClassBuilder<RoadPoint>& c) {
        c.Field("Point", &RoadPoint::Point)
            .Field("IsCross", &RoadPoint::IsCross)
            .Field("NotDeleted", &RoadPoint::NotDeleted)
            .Field("Type", &RoadPoint::Type);
    }
};
