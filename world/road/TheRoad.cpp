/*
 * Keeps the town's road cells, their crossing types and the walking tags of the nodes beneath them
 * in step. A change to the set of cells is followed by one ReBuild, and a load then tags each cell
 * through SetTags. The sidewalk list is shared between cells: SetTags feeds it through
 * AddToSidewalk and DeleteTags takes nodes out again. The static searches work on the road that
 * Awake registered.
 */
#include "world/road/TheRoad.h"

#include <algorithm>
#include <bit>

#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "world/road/NodeTag.h"

REGISTER_CLASS(TheRoad, RoadBase)

namespace {

void Tag(const std::shared_ptr<GraphNode>& node, NodeTag tag) {
    if (node) node->SetTag(static_cast<uint32_t>(tag));
}

}  // namespace

// The instance is set before the load, so whatever the load reaches already finds this road
// through Instance().
void TheRoad::Awake() {
    instance_ = this;
    Deserialize(static_cast<Player*>(nullptr), JsonObjectPtr());
}

// ---- finding cells ----

RoadPointList TheRoad::EndPoints() const {
    RoadPointList ends;
    // Each set bit of the mask is one neighbour: mask 4 (Top) has one bit and marks an end, mask 3
    // (LineLR) has two and does not.
    for (const auto& point : Points)
        if (std::popcount(static_cast<uint32_t>(NeighbourMask(*point))) == 1) ends.push_back(point);
    return ends;
}

std::shared_ptr<RoadPoint> TheRoad::GetNearestRoad(engine::Vector3 point) {
    const TheRoad* road = Instance();
    if (!road) return nullptr;
    std::shared_ptr<RoadPoint> nearest;
    float best = 0.0f;
    for (const auto& cell : road->Points) {
        const engine::Vector2 d = cell->PointToWorld() - engine::Vector2(point.x, point.z);
        // Squared distances rank cells as true ones would, so no root is taken: an offset of (3,
        // 4) compares as 25.
        const float distance = d.SqrMagnitude();
        if (!nearest || distance < best) nearest = cell, best = distance;
    }
    return nearest;
}

std::shared_ptr<RoadPoint> TheRoad::GetNearestRoad(const GraphNode& node) {
    return GetNearestRoad(node.position);
}

engine::Vector3 TheRoad::GetNearestRoadPoint(engine::Vector3 point) {
    const auto nearest = GetNearestRoad(point);
    return nearest ? nearest->PointToWorld3D() : point;
}

engine::Vector3 TheRoad::GetNearestRoadPoint(const GraphNode& node) {
    return GetNearestRoadPoint(node.position);
}

// ---- taking out ----

engine::Routine TheRoad::Delete() {
    co_await engine::Wait::NextFrame();
    // The stretch is gathered after the wait, so it runs through whatever CurrentPoint is by then.
    Delete(GetLine(CurrentPoint));
}

void TheRoad::Delete(const RoadPointList& points) {
    for (const auto& point : points) {
        if (!point) continue;
        // The list passed in still holds the cell after its removal, so DeleteTags can read its
        // nodes.
        RemovePoint(*point);
        DeleteTags(*point);
    }
    ReBuild(true);
}

// ---- types and tags ----

void TheRoad::ReCalPointTypes() {
    // The base goes first because the loop reads its result as a neighbour mask. A crossing with
    // neighbours left and right has mask 3 and becomes CrossLR, as does one with no neighbours;
    // masks 4, 8 and 12 become CrossTB. Turns and junctions keep their type.
    RoadBase::ReCalPointTypes();
    for (const auto& point : Points) {
        if (!point->IsCross) continue;
        const auto mask = static_cast<int32_t>(point->Type);
        if (mask >= 0 && mask <= 3) {
            point->Type = RoadPointType::CrossLR;
        } else if (mask == 4 || mask == 8 || mask == 12) {
            point->Type = RoadPointType::CrossTB;
        }
    }
}

void TheRoad::AddToSidewalk(const std::shared_ptr<GraphNode>& node) {
    if (!node) return;
    // A PATH node keeps its tag but still joins the list below.
    if (node->Tag() != static_cast<uint32_t>(NodeTag::PATH)) Tag(node, NodeTag::SIDEWALK);
    // SetTags may run over the same cell many times; the search keeps each node in the list once.
    if (std::find(_sidewalkNodes.begin(), _sidewalkNodes.end(), node) == _sidewalkNodes.end())
        _sidewalkNodes.push_back(node);
}

void TheRoad::SetTags(RoadPoint& point) {
    if (point.nodes.size() != 9) return;
    const auto& n = point.nodes;
    // With column times three plus row, these four indices are the cell's corners, which are
    // pavement whatever the neighbours.
    for (size_t corner : {0u, 2u, 6u, 8u})
        AddToSidewalk(n[corner]);
    if (point.IsCross) {
        Tag(n[4], NodeTag::CROSS_PATH);
        // This road runs along z, so the stripes run along x: nodes 1, 4 and 7 are the three
        // columns of the middle row, while 3 and 5, before and behind, stay carriageway. CrossLR
        // is the same turned a quarter.
        if (point.Type == RoadPointType::CrossTB) {
            Tag(n[1], NodeTag::CROSS_PATH);
            Tag(n[7], NodeTag::CROSS_PATH);
            Tag(n[3], NodeTag::ROAD);
            Tag(n[5], NodeTag::ROAD);
        } else if (point.Type == RoadPointType::CrossLR) {
            Tag(n[1], NodeTag::ROAD);
            Tag(n[7], NodeTag::ROAD);
            Tag(n[3], NodeTag::CROSS_PATH);
            Tag(n[5], NodeTag::CROSS_PATH);
        }
        return;
    }
    Tag(n[4], NodeTag::ROAD);
    const int32_t mask = NeighbourMask(point);
    auto side = [&](size_t index, RoadPointType neighbour) {
        if (mask & static_cast<int32_t>(neighbour)) {
            Tag(n[index], NodeTag::ROAD);
        } else {
            AddToSidewalk(n[index]);
        }
    };
    // Each index is the middle of the edge facing that neighbour: Right lies along -x, so column
    // 0, row 1 gives 1; Bottom lies along +z, so column 1, row 2 gives 5. With mask 3, nodes 1 and
    // 7 become road and 3 and 5 pavement.
    side(1, RoadPointType::Right);
    side(7, RoadPointType::Left);
    side(3, RoadPointType::Top);
    side(5, RoadPointType::Bottom);
}

void TheRoad::DeleteTags(RoadPoint& point) {
    for (const auto& node : point.nodes) {
        if (!node) continue;
        // List and tag change together; otherwise SidewalkNodes() would still offer a node that is
        // open ground again.
        std::erase(_sidewalkNodes, node);
        Tag(node, NodeTag::BASIC_GROUND);
    }
}

void TheRoad::RefreshCrosses() {
    ReBuild(true);
    for (const auto& point : Points.Values())
        SetTags(*point);
}

void TheRoad::CancelChanges() {
    RoadBase::CancelChanges();
    EditModeOff();
    ReBuild(true);
}

// ---- the stored form ----

JsonObjectPtr TheRoad::Serialize(Player* /*player*/) const {
    // Cells still awaiting confirmation, matched by pointer, stay out of the stored form.
    RoadPointList confirmed;
    for (const auto& point : Points)
        if (std::find(UnconfirmedPoints.begin(), UnconfirmedPoints.end(), point) == UnconfirmedPoints.end())
            confirmed.push_back(point);
    return RoadBase::Serialize(confirmed, SaveKey);
}

void TheRoad::Deserialize(Player* /*player*/, const JsonObjectPtr& data) {
    RoadBase::Deserialize(data, SaveKey);
    ReBuild(true);
    // All cells must be in place before the first is tagged, because SetTags looks at the
    // neighbours.
    for (const auto& point : Points.Values())
        SetTags(*point);
}
