/*
 * Keeps a road's cells in an ordered table, finds them by truncated address, and turns them into a
 * mesh and a stored JSON form. Cells enter through Init, Deserialize or AddPoint; ReBuild then
 * derives each type from the neighbours present, picks the matching setting and writes one quad
 * per cell. Snapping, neighbour tests and stretch walking all depend on the same cell size, so
 * changing it while cells are loaded leaves them off the grid. Tagging a cell's walking nodes is
 * left to derived classes through SetTags, which ConfirmChanges calls for each cell.
 */
#include "world/road/RoadBase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/MeshFilter.h"
#include "foundation/Extensions.h"
#include "foundation/InvariantNumber.h"
#include "foundation/JsonArray.h"
#include "visuals/SpriteTools.h"
#include "world/road/NodeTag.h"

REGISTER_CLASS(RoadBase, engine::Behaviour)

void RoadBase::Describe(engine::ClassBuilder<RoadBase>& c) {
    c.Field("CellWidth", &RoadBase::CellWidth)
        .Field("CellHeight", &RoadBase::CellHeight)
        .Field("InitPoints", &RoadBase::InitPoints)
        .Field("Settings", &RoadBase::Settings);
}

// A copy is the authored road: its cells, mesh and edit are made again by the copy.
RoadBase::RoadBase(const RoadBase& other)
    : engine::Behaviour(other),
      CellWidth(other.CellWidth),
      CellHeight(other.CellHeight),
      InitPoints(other.InitPoints),
      Settings(other.Settings) {}

// ---- the cell table ----

std::shared_ptr<RoadPoint> RoadBase::PointMap::Find(const std::string& address) const {
    const auto it = index_.find(address);
    return it == index_.end() ? nullptr : cells_[it->second];
}

// The three containers stay in step: index_ maps an address to its position in both cells_ and
// addresses_. Replacing a cell touches only cells_, so its place in the mesh order is kept.
void RoadBase::PointMap::Set(const std::string& address, std::shared_ptr<RoadPoint> point) {
    if (const auto it = index_.find(address); it != index_.end()) {
        cells_[it->second] = std::move(point);
        return;
    }
    index_.emplace(address, cells_.size());
    addresses_.push_back(address);
    cells_.push_back(std::move(point));
}

bool RoadBase::PointMap::Remove(const std::string& address) {
    const auto it = index_.find(address);
    if (it == index_.end()) return false;
    // Read before the erase, which invalidates the iterator.
    const size_t at = it->second;
    index_.erase(it);
    cells_.erase(cells_.begin() + static_cast<std::ptrdiff_t>(at));
    addresses_.erase(addresses_.begin() + static_cast<std::ptrdiff_t>(at));
    // The cells behind the gap have moved down by one, so their positions are written again: after
    // removing position 1 of 4, the old 2 and 3 become 1 and 2. This keeps the order, at a cost
    // that grows with the cells behind.
    for (size_t i = at; i < addresses_.size(); ++i)
        index_[addresses_[i]] = i;
    return true;
}

void RoadBase::PointMap::Clear() {
    cells_.clear();
    addresses_.clear();
    index_.clear();
}

// ---- addresses ----

namespace {

// Toward zero, as a whole number; values beyond 64 bits stay at its ends.
std::string Truncated(float value) {
    const double t = std::trunc(static_cast<double>(value));
    if (std::isnan(t)) return "0";
    // Just inside the 64-bit range of about 9.22e18, because casting a double beyond that range is
    // undefined; infinities are clamped here too.
    constexpr double kLimit = 9.2e18;
    return std::to_string(static_cast<int64_t>(std::clamp(t, -kLimit, kLimit)));
}

bool Whole(float value) {
    return std::trunc(value) == value;
}

std::string Number(float value) {
    return InvariantNumber::Format(value);
}

}  // namespace

// The integer conversion also removes a negative zero: -0.4 gives "0", not "-0".
std::string RoadBase::PointAddress(engine::Vector2 point) {
    return Truncated(point.x) + "_" + Truncated(point.y);
}

void RoadBase::AddPoint(const std::shared_ptr<RoadPoint>& point) {
    if (point) Points.Set(PointAddress(point->Point), point);
}

// Removes whatever cell is stored under this point's address, even if it is another object.
void RoadBase::RemovePoint(const RoadPoint& point) {
    Points.Remove(PointAddress(point.Point));
}

bool RoadBase::HavePoint(engine::Vector2 position) const {
    return Points.Contains(PointAddress(position));
}

std::shared_ptr<RoadPoint> RoadBase::FindPoint(engine::Vector2 position) const {
    return Points.Find(PointAddress(position));
}

// Takes the given cells themselves, not copies, and makes this road their owner. The table is
// emptied first, so the list passed in must not be Points.Values().
void RoadBase::Init(const RoadPointList& points) {
    Points.Clear();
    for (const auto& point : points) {
        if (!point) continue;
        point->Road = this;
        AddPoint(point);
    }
}

// Makes new cells; of two positions with one address, the later replaces the earlier in its place.
void RoadBase::Init(const std::vector<engine::Vector2>& positions) {
    Points.Clear();
    for (engine::Vector2 position : positions)
        AddPoint(std::make_shared<RoadPoint>(position, this));
}

// ---- the grid ----

bool RoadBase::CheckGrid() const {
    const engine::Vector3 origin = GetTransform().LocalPosition();
    const std::string grid = "cell size " + Number(CellWidth) + " x " + Number(CellHeight) + " and origin (" +
                             Number(origin.x) + ", " + Number(origin.z) + ")";
    const bool finite =
        std::isfinite(CellWidth) && std::isfinite(CellHeight) && std::isfinite(origin.x) && std::isfinite(origin.z);
    // Finiteness is tested separately because a NaN size would pass the comparisons with 0.
    if (!finite || CellWidth <= 0.0f || CellHeight <= 0.0f) {
        engine::Log::Error("The road " + Owner().Name() + " is refused: its " + grid +
                           " must be finite and its cells larger than 0");
        return false;
    }
    if (!Whole(CellWidth) || !Whole(CellHeight) || !Whole(origin.x) || !Whole(origin.z))
        engine::Log::Warning("The road " + Owner().Name() + " has a " + grid +
                             " that are not whole numbers: distinct cells may share one address");
    return true;
}

namespace {

// The centre of the cell along one axis: `value` itself when it lies on a multiple of `size` from `origin`, else the
// first of origin + k * size for k = 0, 1, 2, … (or 0, -1, -2, … when the value is not beyond the origin) within
// half a cell, the first k found in closed form and settled with the search's own test.
double SnapAxis(float origin, float size, float value) {
    const float offset = value - origin;
    if (std::fmod(offset, size) == 0.0f) return value;
    const bool up = origin < value;
    const double step = up ? 1.0 : -1.0;
    const float half = size / 2.0f;
    auto within = [&](double k) { return std::abs(origin + static_cast<float>(k) * size - value) <= half; };
    // With origin 0 and size 1, the value 2.3 gives ceil(1.8) = 2. A value exactly halfway goes to
    // the cell nearer the origin: 2.5 gives ceil(2.0) = 2, and -2.5 gives floor(-2.0) = -2.
    double k = up ? std::max(0.0, std::ceil(static_cast<double>(offset) / size - 0.5))
                  : std::min(0.0, std::floor(static_cast<double>(offset) / size + 0.5));
    // Far from the origin the float test may never hold: a few steps either way, then the closed form stands.
    for (int i = 0; i < 4 && k != 0.0 && within(k - step); ++i)
        k -= step;
    for (int i = 0; i < 4 && !within(k); ++i)
        k += step;
    return static_cast<double>(origin) + k * size;
}

// Halves to even, as every rounding of the game's numbers.
float RoundTenth(double value) {
    // With the default rounding mode 0.25 becomes 2.5, then 2, then 0.2.
    return static_cast<float>(std::nearbyint(value * 10.0) / 10.0);
}

}  // namespace

// With the origin at (10, 10) and cells of 2 by 2, the world position x 13.4, z 9.2 snaps to 14
// and 10, which gives the cell (4, 0) relative to the road.
std::optional<engine::Vector2> RoadBase::Snap(engine::Vector3 world) const {
    if (!CheckGrid()) return std::nullopt;
    if (!std::isfinite(world.x) || !std::isfinite(world.z)) {
        engine::Log::Error("The road " + Owner().Name() + " refuses the position (" + Number(world.x) + ", " +
                           Number(world.z) + "): it is not finite");
        return std::nullopt;
    }
    const engine::Vector3 origin = GetTransform().LocalPosition();
    const double x = SnapAxis(origin.x, CellWidth, world.x);
    const double z = SnapAxis(origin.z, CellHeight, world.z);
    return engine::Vector2(RoundTenth(x - origin.x), RoundTenth(z - origin.z));
}

std::shared_ptr<RoadPoint> RoadBase::GetRoadPoint(engine::Vector3 world) const {
    const auto cell = Snap(world);
    if (!cell) return nullptr;
    // Compares centres rather than addresses, so a cell that only shares the truncated address is
    // not returned.
    for (const auto& point : Points)
        if (point->Point == *cell) return point;
    return nullptr;
}

// ---- neighbours and types ----

int32_t RoadBase::NeighbourMask(const RoadPoint& point) const {
    const engine::Vector2 p = point.Point;
    int32_t mask = 0;
    // The lookups go by address: with cells of size 1, the cell (3, 2) looks for "4_2", "2_2",
    // "3_1" and "3_3".
    if (HavePoint(p + engine::Vector2(CellWidth, 0.0f))) mask |= static_cast<int32_t>(RoadPointType::Left);
    if (HavePoint(p - engine::Vector2(CellWidth, 0.0f))) mask |= static_cast<int32_t>(RoadPointType::Right);
    if (HavePoint(p - engine::Vector2(0.0f, CellHeight))) mask |= static_cast<int32_t>(RoadPointType::Top);
    if (HavePoint(p + engine::Vector2(0.0f, CellHeight))) mask |= static_cast<int32_t>(RoadPointType::Bottom);
    return mask;
}

bool RoadBase::HaveNeiberhoods(const RoadPoint& point) const {
    return NeighbourMask(point) != 0;
}

void RoadBase::ReCalPointTypes() {
    for (const auto& point : Points) {
        // This type cannot be derived from the neighbours, so a recalculation must leave it alone.
        // For the others the mask itself is the type, and since it depends only on which cells are
        // present, the order of the walk does not matter.
        if (point->Type == RoadPointType::CrossRailway) continue;
        point->Type = static_cast<RoadPointType>(NeighbourMask(*point));
    }
}

// A type without an entry takes the first setting; null comes back only for an empty table. The
// pointer refers into the given vector and lasts only as long as its elements stay put.
const RoadPointSettings* RoadBase::GetPointSetting(const std::vector<RoadPointSettings>& settings,
                                                   const RoadPoint& point) {
    for (const RoadPointSettings& setting : settings)
        if (setting.Type == point.Type) return &setting;
    return settings.empty() ? nullptr : &settings.front();
}

// Sorts a copy, so the table and mesh order stay as they are. The current cell, if it is in the
// road, is part of the result at distance 0, and equal distances keep the table's order.
RoadPointList RoadBase::GetSortedByDistancePoints(const RoadPoint& current) const {
    RoadPointList sorted = Points.Values();
    std::stable_sort(sorted.begin(), sorted.end(), [&current](const auto& a, const auto& b) {
        return (a->Point - current.Point).SqrMagnitude() < (b->Point - current.Point).SqrMagnitude();
    });
    return sorted;
}

// ---- stretches ----

void RoadBase::WalkStretch(RoadPointList& line, engine::Vector2 start, engine::Vector2 step,
                           engine::Vector2 side) const {
    // A stretch holds at most every cell of the road, which also ends a walk whose steps no longer move.
    for (size_t k = 1; k <= Points.Count(); ++k) {
        // Computed from the start each time, so that rounding does not build up from step to step.
        const engine::Vector2 at = start + step * static_cast<float>(k);
        const auto cell = FindPoint(at);
        // The sides are checked before the cell is added, so a junction cell ends the walk and
        // stays out of the stretch.
        if (!cell || cell->NotDeleted || HavePoint(at + side) || HavePoint(at - side)) return;
        line.push_back(cell);
    }
}

// The stretch runs along x if there is a neighbour on that axis, otherwise along z; the starting
// cell's own side branches are not checked. With unit cells (0,0), (1,0), (2,0), (3,0) and (2,1),
// starting at (0,0) gives (0,0) and (1,0), because (2,0) has a neighbour at its side.
RoadPointList RoadBase::GetLine(const std::shared_ptr<RoadPoint>& point) const {
    RoadPointList line;
    if (!point || point->NotDeleted) return line;
    line.push_back(point);
    const engine::Vector2 across(CellWidth, 0.0f), along(0.0f, CellHeight);
    const engine::Vector2 p = point->Point;
    if (HavePoint(p - across) || HavePoint(p + across)) {
        WalkStretch(line, p, -across, along);
        WalkStretch(line, p, across, along);
    } else {
        WalkStretch(line, p, along, across);
        WalkStretch(line, p, -along, across);
    }
    return line;
}

// ---- walking nodes ----

void RoadBase::DeleteTags(RoadPoint& point) {
    // Only the tags are reset; the cell keeps its list of nodes.
    for (const auto& node : point.nodes)
        if (node) node->SetTag(static_cast<uint32_t>(NodeTag::BASIC_GROUND));
}

// A cell is listed once for each tagged node of its own among those given, so two such nodes list
// it twice. Nodes tagged as basic ground are skipped before the search through the cells.
RoadPointList RoadBase::FindRoadInNodes(const std::vector<std::shared_ptr<GraphNode>>& nodes) const {
    RoadPointList found;
    for (const auto& node : nodes) {
        if (!node || node->Tag() == static_cast<uint32_t>(NodeTag::BASIC_GROUND)) continue;
        for (const auto& point : Points)
            if (std::find(point->nodes.begin(), point->nodes.end(), node) != point->nodes.end()) found.push_back(point);
    }
    return found;
}

// ---- the edit ----

void RoadBase::CancelChanges() {
    // Only the cells go; the mesh and the neighbours' types stay as they were until ReBuild runs
    // with autoUpdateTypes.
    for (const auto& point : UnconfirmedPoints)
        if (point) RemovePoint(*point);
    UnconfirmedPoints.clear();
}

void RoadBase::ConfirmChanges(bool /*forced*/) {
    // Tags every cell of the road, not just the unconfirmed ones.
    for (const auto& point : Points.Values())
        SetTags(*point);
    UnconfirmedPoints.clear();
}

// ---- the mesh ----

std::array<engine::Vector2, 4> RoadBase::CellUVs(const RoadPointSettings* setting) {
    std::array<engine::Vector2, 4> c{};
    if (!setting || !setting->sprite) return c;
    const engine::Rect area = SpriteTools::UVs(setting->sprite.get(), {0.5f, 0.5f});
    c = {engine::Vector2(area.XMin(), area.YMin()), engine::Vector2(area.XMax(), area.YMin()),
         engine::Vector2(area.XMax(), area.YMax()), engine::Vector2(area.XMin(), area.YMax())};
    // The rotation comes before the flips, and the order matters: turning right and then flipping
    // x gives the corners 0, 3, 2, 1, while the reverse order would give 2, 1, 0, 3. If both
    // rotations are set, right wins.
    if (setting->rotateRight) {
        c = {c[3], c[0], c[1], c[2]};
    } else if (setting->rotateLeft) {
        c = {c[1], c[2], c[3], c[0]};
    }
    if (setting->flipX) {
        std::swap(c[0], c[1]);
        std::swap(c[2], c[3]);
    }
    if (setting->flipY) {
        std::swap(c[0], c[3]);
        std::swap(c[1], c[2]);
    }
    return c;
}

// A settings table passed in replaces the road's own and stays in use for later rebuilds.
void RoadBase::ReBuild(bool autoUpdateTypes, const std::vector<RoadPointSettings>* settings) {
    if (settings) Settings = *settings;
    if (!_mesh) {
        _mesh = std::make_shared<engine::Mesh>("road");
        auto* filter = GetComponent<engine::MeshFilter>();
        if (!filter) filter = Owner().AddComponent<engine::MeshFilter>();
        filter->SetSharedMesh(_mesh);
    }
    // Emptied before the new arrays are set, since a road that has shrunk has fewer vertices than
    // the old triangles refer to.
    _mesh->Clear();
    // Has to come before BuildMesh, which picks each cell's texture by its type.
    if (autoUpdateTypes) ReCalPointTypes();
    BuildMesh();
}

void RoadBase::BuildMesh() {
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector2> uv;
    std::vector<int> triangles;
    vertices.reserve(Points.Count() * 4);
    uv.reserve(Points.Count() * 4);
    triangles.reserve(Points.Count() * 6);
    int k = 0;
    for (const auto& point : Points) {
        const engine::Rect rect = point->GetPointRect();
        // Cells do not share vertices, because each needs its own texture corners. This order must
        // match the one CellUVs returns.
        vertices.insert(vertices.end(), {{rect.XMin(), 0.0f, rect.YMin()},
                                         {rect.XMax(), 0.0f, rect.YMin()},
                                         {rect.XMax(), 0.0f, rect.YMax()},
                                         {rect.XMin(), 0.0f, rect.YMax()}});
        const auto corners = CellUVs(GetPointSetting(Settings, *point));
        uv.insert(uv.end(), corners.begin(), corners.end());
        // Cell k owns the vertices 4k to 4k + 3, so cell 1 writes 6, 5, 4 and 4, 7, 6. Both
        // triangles wind the same way; reversing one would turn its normal to the opposite side.
        triangles.insert(triangles.end(), {4 * k + 2, 4 * k + 1, 4 * k, 4 * k, 4 * k + 3, 4 * k + 2});
        ++k;
    }
    _mesh->SetVertices(std::move(vertices));
    _mesh->SetUV(std::move(uv));
    _mesh->SetTriangles(std::move(triangles));
    // Needs both the vertices and the triangles in place.
    _mesh->RecalculateNormals();
    _mesh->RecalculateBounds();
}

// ---- the stored form ----

JsonObjectPtr RoadBase::Serialize(const RoadPointList& points, std::string_view key) {
    auto cells = std::make_shared<JsonArray>(static_cast<int32_t>(points.size()));
    for (const auto& point : points) {
        if (!point) continue;
        auto cell = std::make_shared<JsonArray>(4);
        cell->Add(point->Point.x);
        cell->Add(point->Point.y);
        cell->Add(point->IsCross);
        cell->Add(point->NotDeleted);
        cells->Add(cell);
    }
    auto data = std::make_shared<JsonObject>();
    data->Set(std::string(key), cells);
    return data;
}

namespace {

// What an element writes of itself in the error line: a list or an object its kind's name, a plain value its text.
std::string ElementText(const AnyValue& element) {
    if (const auto* ref = element.Ref()) return *ref ? (*ref)->TypeName() : "null";
    if (element.IsNone()) return "null";
    return Extensions::Cast<std::string>(element, "");
}

}  // namespace

void RoadBase::Deserialize(const JsonObjectPtr& data, std::string_view key) {
    // Emptied before the grid check, so a refused grid leaves a road without cells.
    Points.Clear();
    if (!CheckGrid()) return;
    const AnyValue* member = data ? data->Find(key) : nullptr;
    const auto cells = member ? member->RefAs<JsonArray>() : nullptr;
    // Only a missing list, or a member that is not a list, falls back to the authored road; a
    // stored empty list gives an empty road.
    if (!cells) {
        RoadPointList authored;
        authored.reserve(InitPoints.size());
        // Copies, so that edits to the road do not reach InitPoints.
        for (const RoadPoint& point : InitPoints)
            authored.push_back(std::make_shared<RoadPoint>(point));
        Init(authored);
        return;
    }
    for (const AnyValue& element : *cells) {
        const auto values = element.RefAs<JsonArray>();
        // Three values are enough; without a fourth, NotDeleted keeps the value a new cell has. A
        // bad element is logged and skipped, and the rest still load.
        if (!values || values->Count() < 3) {
            engine::Log::Error("Error when deserializting the road. Point doesn't have 3 values: " +
                               ElementText(element));
            continue;
        }
        auto point = std::make_shared<RoadPoint>(
            engine::Vector2(Extensions::Cast<float>((*values)[0], 0.0f), Extensions::Cast<float>((*values)[1], 0.0f)),
            this);
        point->IsCross = Extensions::Cast<bool>((*values)[2], false);
        if (values->Count() > 3) point->NotDeleted = Extensions::Cast<bool>((*values)[3], false);
        AddPoint(point);
    }
    // Runs after all stored cells are in, since it finds them by address. For these cells the
    // authored NotDeleted overrides the stored one, and authored cells absent from the stored list
    // are not brought back.
    for (const RoadPoint& authored : InitPoints) {
        if (const auto stored = FindPoint(authored.Point)) {
            stored->Type = authored.Type;
            stored->NotDeleted = authored.NotDeleted;
        }
    }
}
