/*
 * Places a road cell in the world, builds its rectangles and decides whether it may be laid. The
 * conversions shift by the local position of the road's transform and by nothing else, so a turned
 * or scaled road object would not turn or scale its cells. Results are worked out at each call
 * from Road, Point and nodes, so they follow later changes to them.
 */
#include "world/road/RoadPoint.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "world/MapObject.h"
#include "world/road/NodeTag.h"
#include "world/road/RoadBase.h"

RoadPoint::RoadPoint(engine::Vector2 position, RoadBase* road) : Road(road), Point(position) {}

std::shared_ptr<RoadPoint> RoadPoint::FromWorld(engine::Vector3 world, RoadBase* road) {
    if (!road) return nullptr;
    const auto cell = road->Snap(world);
    return cell ? std::make_shared<RoadPoint>(*cell, road) : nullptr;
}

// The result's y holds world z: a road at (10, 0, 20) puts Point (1, 2) at (11, 22). Without a
// road, Point is taken as a world position already.
engine::Vector2 RoadPoint::PointToWorld() const {
    const RoadBase* road = Road.Get();
    if (!road) return Point;
    const engine::Vector3 origin = road->GetTransform().LocalPosition();
    return {origin.x + Point.x, origin.z + Point.y};
}

engine::Vector3 RoadPoint::PointToWorld3D() const {
    if (!Road.Get()) return engine::Vector3::Zero();
    const engine::Vector2 world = PointToWorld();
    return {world.x, 0.0f, world.y};
}

// Undoes PointToWorld, using the same origin; the height of the given position is dropped.
void RoadPoint::SetPointToWorld3D(engine::Vector3 world) {
    const RoadBase* road = Road.Get();
    const engine::Vector3 origin = road ? road->GetTransform().LocalPosition() : engine::Vector3::Zero();
    Point = {world.x - origin.x, world.z - origin.z};
}

namespace {

// The rectangle starts half a cell before the centre on both axes: a 2 by 2 cell centred at (3, 5)
// starts at (2, 4).
engine::Rect Centred(engine::Vector2 centre, const RoadBase* road) {
    const engine::Vector2 size = road ? engine::Vector2(road->CellWidth, road->CellHeight) : engine::Vector2();
    return {centre - size * 0.5f, size};
}

}  // namespace

engine::Rect RoadPoint::GetPointRect() const {
    return Centred(Point, Road.Get());
}

engine::Rect RoadPoint::GetPointWorldRect() const {
    return Centred(PointToWorld(), Road.Get());
}

bool RoadPoint::NodesContainPoint(const RoadPoint& other) const {
    if (nodes.empty() || other.nodes.empty()) return false;
    return std::any_of(other.nodes.begin(), other.nodes.end(), [this](const std::shared_ptr<GraphNode>& node) {
        return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
    });
}

bool RoadPoint::NodesContainPoint(engine::Vector3 position, RoadBase* road) {
    const auto cell = FromWorld(position, road);
    return cell && RoadPoint().NodesContainPoint(*cell);
}

bool RoadPoint::IsAvailible() const {
    for (const auto& node : nodes) {
        if (!node) continue;
        if (!node->Walkable()) return false;
        // Map objects matter on open ground only, so a node already tagged otherwise, as under a
        // neighbouring cell, does not block this one.
        const bool open = node->Tag() == static_cast<uint32_t>(NodeTag::BASIC_GROUND);
        if (open && (node->mapObject.Get() || node->area == -1)) return false;
    }
    const RoadBase* road = Road.Get();
    const bool alone = !road || !road->HaveNeiberhoods(*this);
    // The loop tested the area on open ground only; a lone cell is held to it on every node it
    // has, whatever the tag.
    if (alone)
        return std::none_of(nodes.begin(), nodes.end(), [](const auto& node) { return node && node->area == -1; });
    return true;
}
