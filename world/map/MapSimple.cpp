/*
 * Keeps a grid of cells that tells which map objects a ground point picks, including objects whose
 * height hides that point from the camera. Start sizes the grid and measures the camera; after
 * that, map events put objects in and take them out. Each cell lists its objects by falling
 * priority, and nodeLinks_ records the cells of each object so that they can be cleared without a
 * search. A lookup turns the point into a cell and walks that cell's list.
 */
#include "world/map/MapSimple.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "world/GameCamera.h"
#include "world/Map.h"
#include "world/MapObject.h"

REGISTER_CLASS(MapSimple, engine::Behaviour)

using engine::Vector3;

void MapSimple::Describe(engine::ClassBuilder<MapSimple>& c) {
    c.Field("mapWidth", &MapSimple::mapWidth).Field("mapHeight", &MapSimple::mapHeight);
}

// ---- Node ----

void MapSimple::Node::Add(IMapObject* object, int32_t priority, Checker checker) {
    NodeElement element{engine::Ref<engine::Behaviour>(&object->MapBehaviour()), object, priority, std::move(checker)};
    // Inserts before the first lower priority, so equals keep their order of arrival: adding 2 to
    // 3, 2, 1 puts it after the existing 2.
    auto lower = std::find_if(Objects.begin(), Objects.end(),
                              [priority](const NodeElement& e) { return e.Priority < priority; });
    Objects.insert(lower, std::move(element));
}

// Takes out one entry per call. An object added twice to a cell also has that cell twice in its
// links, so the callers' loops still remove both. The pointer is only compared, never followed.
bool MapSimple::Node::Remove(IMapObject* object) {
    for (size_t i = Objects.size(); i-- > 0;) {
        if (Objects[i].object == object) {
            Objects.erase(Objects.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

// Tests one entry and moves the index on, except when the entry's object is gone: erasing it
// slides the next entry into the same index. Callers therefore remember the index they asked
// about.
bool MapSimple::Node::Answers(size_t& index, Vector3 point) {
    NodeElement& element = Objects[index];
    IMapObject* object = element.Object();
    if (!object) {
        Objects.erase(Objects.begin() + static_cast<std::ptrdiff_t>(index));
        return false;
    }
    ++index;
    if (!object->IsClickable()) return false;
    return !element.CollisionChecker || element.CollisionChecker(point);
}

// The depth is the list index to start from, not a count of hits to skip: with 1 the first entry
// is passed over even if it would not have answered. Negative values start at 0.
IMapObject* MapSimple::Node::GetObject(Vector3 point, int32_t depth) {
    size_t i = depth < 0 ? 0 : static_cast<size_t>(depth);
    while (i < Objects.size()) {
        const size_t at = i;
        if (Answers(i, point)) return Objects[at].object;
    }
    return nullptr;
}

void MapSimple::Node::GetObjects(Vector3 point, int32_t depth, std::vector<IMapObject*>& out) {
    size_t i = depth < 0 ? 0 : static_cast<size_t>(depth);
    while (i < Objects.size()) {
        const size_t at = i;
        if (Answers(i, point)) out.push_back(Objects[at].object);
    }
}

// ---- the grid ----

MapSimple::~MapSimple() = default;

void MapSimple::Awake() {
    instance_ = this;
    applyToken_ = Map::OnApplyNavArea.Subscribe([](MapObject* object) {
        if (MapSimple* grid = Instance()) grid->ObjectPut(object, 0);
    });
    removeToken_ = MapObject::OnRemove.Subscribe([](MapObject* object) {
        if (MapSimple* grid = Instance()) grid->ObjectRemove(object);
    });
}

void MapSimple::OnDestroy() {
    Map::OnApplyNavArea.Unsubscribe(applyToken_);
    MapObject::OnRemove.Unsubscribe(removeToken_);
    // Another grid may have taken over since; its registration must stay.
    if (instance_.Get() == this) instance_ = nullptr;
}

void MapSimple::Start() {
    sceneBounds = engine::Bounds(GetTransform().Position() - HalfGrid,
                                 Vector3{static_cast<float>(mapWidth), 2.0f, static_cast<float>(mapHeight)});
    const int32_t width = std::max(mapWidth, 0);
    const int32_t height = std::max(mapHeight, 0);
    mapGrid_.clear();
    mapGrid_.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    // The links hold raw pointers to the nodes just dropped, so both are emptied together.
    nodeLinks_.clear();

    GameCamera* camera = GameCamera::Instance();
    const float pitch = camera ? camera->GetTransform().EulerAngles().x * 0.017453292f : 0.0f;
    // A height h hides the ground for h / tangent behind it. One ring is a diagonal step of 1.414,
    // so at 45 degrees each ring uses up 1.414 of height.
    const float tangent = std::tan(pitch);
    heightPerCell = tangent * 1.4142135f;
    cameraXKoef = tangent;
    if (!camera || tangent == 0.0f) {
        // Without a pitch a height hides nothing on screen; no rings are made rather than dividing by it.
        heightPerCell = 0.0f;
        cameraXKoef = 0.0f;
        engine::Log::Error("MapSimple: no camera pitch to measure heights by; objects register their footprints only",
                           this);
    }
    // The camera's view direction laid flat on the ground; hidden points lie this way from an
    // object.
    AwayVector =
        camera ? Vector3{camera->GetTransform().Forward().x, 0.0f, camera->GetTransform().Forward().z}.Normalized()
               : Vector3{};
}

Vector3 MapSimple::Center() const {
    return GetTransform().Position();
}

// Cells are centred on whole offsets from the low corner, so 2.6 falls in cell 3. The result may
// lie outside the grid; the cell lookup rejects that.
MapSimple::Point MapSimple::World2Map(Vector3 point) const {
    const Vector3 min = sceneBounds.Min();
    // nearbyint follows the default rounding mode: halves go to the even cell.
    return {static_cast<int32_t>(std::nearbyint(point.x - min.x)),
            static_cast<int32_t>(std::nearbyint(point.z - min.z))};
}

Vector3 MapSimple::Map2World(Point point) const {
    const Vector3 min = sceneBounds.Min();
    return {min.x + static_cast<float>(point.X), 0.0f, min.z + static_cast<float>(point.Y)};
}

// Cells are stored column by column: with a height of 10, cell (2, 3) is at index 23. The width
// and height must therefore stay as they were when Start sized the grid. Nodes are made on first
// use and owned by pointer, so their addresses stay valid for the links.
MapSimple::Node* MapSimple::operator()(int32_t x, int32_t y, bool createOnNull) {
    if (x < 0 || y < 0 || x >= mapWidth || y >= mapHeight || mapGrid_.empty()) return nullptr;
    std::unique_ptr<Node>& cell =
        mapGrid_[static_cast<size_t>(x) * static_cast<size_t>(mapHeight) + static_cast<size_t>(y)];
    if (!cell && createOnNull) {
        cell = std::make_unique<Node>();
        cell->Position = {x, y};
    }
    return cell.get();
}

IMapObject* MapSimple::GetObject(Vector3 point, int32_t depth) {
    Node* node = (*this)(World2Map(point), false);
    return node ? node->GetObject(point, depth) : nullptr;
}

std::vector<IMapObject*> MapSimple::GetObjects(Vector3 point, int32_t depth) {
    std::vector<IMapObject*> out;
    if (Node* node = (*this)(World2Map(point), false)) node->GetObjects(point, depth, out);
    return out;
}

// Null means no record; a record can also be empty, for instance when the whole object lies
// outside the grid.
const std::vector<MapSimple::Node*>* MapSimple::CellsOf(IMapObject* object) const {
    auto found = nodeLinks_.find(object);
    return found == nodeLinks_.end() ? nullptr : &found->second;
}

// Cells outside the grid are skipped, so an object over the edge keeps its inner part. The list
// passed must be the object's own links, or the entry could not be removed later.
void MapSimple::SetNode(int32_t x, int32_t y, IMapObject* object, std::vector<Node*>& cells, int32_t priority,
                        Checker checker) {
    Node* node = (*this)(x, y, true);
    if (!node) return;
    node->Add(object, priority, std::move(checker));
    cells.push_back(node);
}

void MapSimple::Unlink(IMapObject* object) {
    auto found = nodeLinks_.find(object);
    if (found == nodeLinks_.end()) return;
    for (Node* node : found->second)
        node->Remove(object);
    // The emptied record stays for the add that follows; ObjectRemove erases it.
    found->second.clear();
}

void MapSimple::ObjectPut(IMapObject* object, int32_t baseDepth) {
    if (!object) return;
    // Clears the old cells first, so a moved object no longer answers where it stood. A dynamic
    // object is taken out and not added again.
    Unlink(object);
    ObjectAdd(object, baseDepth);
}

void MapSimple::ObjectAdd(IMapObject* object, int32_t baseDepth) {
    if (!object || object->IsDynamic()) return;
    // The map re-applies every static object once the grid is built; before that there are no cells to fill.
    if (!IsBuilt()) return;
    std::vector<Node*>& cells = nodeLinks_[object];
    const Vector3 position = object->MapTransform().Position();
    const Vector3 size = object->Size();
    // Slightly under half, so whole sizes do not spill over: a width of 2 centred at offset 4.5
    // spans 3.51 to 5.49, cells 4 and 5, while an exact half would round to 4 through 6.
    const Vector3 half{0.495f * size.x, 0.0f, 0.495f * size.z};
    const Point low = World2Map(position - half);
    const Point high = World2Map(position + half);
    for (int32_t x = high.X; x >= low.X; --x) {
        for (int32_t y = high.Y; y >= low.Y; --y)
            SetNode(x, y, object, cells, baseDepth, nullptr);
    }
    AddHeightRings(object, position, size, low, high, baseDepth, cells);
}

void MapSimple::AddHeightRings(IMapObject* object, Vector3 position, Vector3 size, Point low, Point high,
                               int32_t baseDepth, std::vector<Node*>& cells) {
    if (heightPerCell == 0.0f || cameraXKoef == 0.0f) return;
    // fmod keeps the dividend's sign: a size above 1 with a fraction gives a negative remainder.
    const float fx = std::fmod(1.0f - size.x, 1.0f);
    const float fz = std::fmod(1.0f - size.z, 1.0f);
    const float a = std::sqrt(Sqr(fx) + Sqr(fz));
    // At 45 degrees a height of 3 on a whole-cell footprint gives 3 / 1.414, rounded up to 3
    // rings. A footprint of 1.5 by 1.5 first loses 0.354 of height and gets 2.
    const float rings = std::ceil((size.y - a * 0.5f * cameraXKoef) / heightPerCell);
    if (!(rings > 0.0f)) return;
    // Past this ring every cell lies below x or z 0, outside the grid; a huge height costs no more than that.
    const float last = std::min(rings, static_cast<float>(std::min(high.X, high.Y)) + 2.0f);
    const auto n = static_cast<int32_t>(std::max(last, 0.0f));

    const Vector3 half{0.495f * size.x, 0.0f, 0.495f * size.z};
    const float heightTrans = size.y / cameraXKoef;
    const Vector3 away = AwayVector;
    // Slides the footprint back towards the point, at most as far as the height hides, and tests
    // the point against it there. With a reach of 3 straight along the away direction, a point 3.5
    // behind is tested 0.5 from the centre. The values are copies, so a moved object must be put
    // again.
    const Checker checker = [position, half, heightTrans, away](Vector3 q) {
        const float d = std::clamp(Vector3::Dot(q - position, away), 0.0f, std::max(heightTrans, 0.0f));
        const Vector3 c = position + away * d;
        return std::fabs(c.x - q.x) <= half.x && std::fabs(c.z - q.z) <= half.z;
    };
    for (int32_t j = 1; j <= n; ++j) {
        // Farther rings rank higher, so an object hiding a cell answers before one standing on it
        // with base depth 0.
        const int32_t priority = baseDepth + j;
        // Each ring is the footprint's low edges shifted diagonally. For cells 5 to 6 both ways,
        // ring 1 sets (5, 4) and (4, 5), then the ends (6, 4) and (4, 6), and last the corner (4,
        // 4).
        for (int32_t x = high.X; x >= low.X + 1; --x)
            SetNode(x - j, low.Y - j, object, cells, priority, checker);
        for (int32_t y = high.Y; y >= low.Y + 1; --y)
            SetNode(low.X - j, y - j, object, cells, priority, checker);
        SetNode(high.X + 1 - j, low.Y - j, object, cells, priority, checker);
        SetNode(low.X - j, high.Y + 1 - j, object, cells, priority, checker);
        // The corner lies on the diagonal and needs no test until the last ring, where the height
        // may end partway. The comparison uses the full ring count, so rings cut short at the
        // grid's edge leave the corner untested.
        SetNode(low.X - j, low.Y - j, object, cells, priority, static_cast<float>(j) == rings ? checker : nullptr);
    }
}

void MapSimple::ObjectPut(IMapObject* object, Vector3 point, int32_t depth) {
    if (!object) return;
    Unlink(object);
    ObjectAdd(object, point, depth);
}

// Registers the object in the point's cell alone, ignoring its size and whether it is dynamic. The
// depth here is a priority, unlike the start index of the lookups.
void MapSimple::ObjectAdd(IMapObject* object, Vector3 point, int32_t depth) {
    if (!object || !IsBuilt()) return;
    const Point cell = World2Map(point);
    SetNode(cell.X, cell.Y, object, nodeLinks_[object], depth, nullptr);
}

void MapSimple::ObjectRemove(IMapObject* object) {
    auto found = nodeLinks_.find(object);
    if (found == nodeLinks_.end()) return;
    for (Node* node : found->second)
        node->Remove(object);
    // Drops the record too, so no key is left for an object that may be about to go.
    nodeLinks_.erase(found);
}
