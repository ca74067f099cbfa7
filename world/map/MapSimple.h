#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/Callback.h"
#include "foundation/IntPair.h"
#include "world/map/IMapObject.h"

class MapObject;

// The town's pick grid: unit cells on the ground in which every static map object registers the cells it covers
// and the cells its height hides on screen, each cell's objects sorted by priority, so that a tap finds the tall
// building in front before the ground object behind it.
class MapSimple : public engine::Behaviour {
public:
    struct Point {
        int32_t X = 0;
        int32_t Y = 0;
        bool operator==(const Point&) const = default;
    };
    // Whether a ground point lies on the object as drawn (its footprint slid along the away direction).
    using Checker = std::function<bool(engine::Vector3)>;

    struct NodeElement {
        engine::Ref<engine::Behaviour> holder;
        IMapObject* object = nullptr;
        int32_t Priority = 0;
        Checker CollisionChecker;
        // None once the object's behaviour is gone.
        IMapObject* Object() const { return holder.Get() ? object : nullptr; }
    };

    class Node {
    public:
        std::vector<NodeElement> Objects;  // descending priority
        Point Position;

        // Before the first element of lower priority: equal priorities keep their order.
        void Add(IMapObject* object, int32_t priority, Checker checker);
        // The object's element nearest the end.
        bool Remove(IMapObject* object);
        IMapObject* GetObject(engine::Vector3 point, int32_t depth);
        void GetObjects(engine::Vector3 point, int32_t depth, std::vector<IMapObject*>& out);
        size_t Count() const { return Objects.size(); }

    private:
        // Whether the element answers at that point; an element whose object is gone is dropped.
        bool Answers(size_t& index, engine::Vector3 point);
    };

    int32_t mapWidth = 0;
    int32_t mapHeight = 0;
    engine::Vector3 HalfGrid{0.5f, 0.0f, 0.5f};
    float heightPerCell = 0.0f;
    float cameraXKoef = 0.0f;
    engine::Bounds sceneBounds;
    static inline engine::Vector3 AwayVector;

    MapSimple() = default;
    // A copy takes the authored size; its cells are built on its own first frame.
    MapSimple(const MapSimple& other)
        : engine::Behaviour(other), mapWidth(other.mapWidth), mapHeight(other.mapHeight), HalfGrid(other.HalfGrid) {}
    ~MapSimple() override;

    static MapSimple* Instance() { return instance_.Get(); }
    static void Instance(MapSimple* grid) { instance_ = grid; }

    IntPair Size() const { return IntPair(mapWidth, mapHeight); }
    engine::Vector3 Center() const;
    Point World2Map(engine::Vector3 point) const;
    engine::Vector3 Map2World(Point point) const;
    bool IsBuilt() const { return !mapGrid_.empty(); }

    Node* operator()(int32_t x, int32_t y, bool createOnNull);
    Node* operator()(Point p, bool createOnNull) { return (*this)(p.X, p.Y, createOnNull); }

    IMapObject* GetObject(engine::Vector3 point, int32_t depth);
    std::vector<IMapObject*> GetObjects(engine::Vector3 point, int32_t depth);

    void ObjectPut(IMapObject* object, int32_t baseDepth);
    void ObjectAdd(IMapObject* object, int32_t baseDepth);
    // The single-cell forms: the object, dynamic or not, goes into the point's cell only, with no checker.
    void ObjectPut(IMapObject* object, engine::Vector3 point, int32_t depth);
    void ObjectAdd(IMapObject* object, engine::Vector3 point, int32_t depth);
    void ObjectRemove(IMapObject* object);
    void SetNode(int32_t x, int32_t y, IMapObject* object, std::vector<Node*>& cells, int32_t priority,
                 Checker checker);
    // The cells an object is registered in, once per registration; none for one never registered.
    const std::vector<Node*>* CellsOf(IMapObject* object) const;

    template <class T>
    static T Sqr(T value) {
        return value * value;
    }

    static void Describe(engine::ClassBuilder<MapSimple>& c);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Unlink(IMapObject* object);
    void AddHeightRings(IMapObject* object, engine::Vector3 position, engine::Vector3 size, Point low, Point high,
                        int32_t baseDepth, std::vector<Node*>& cells);

    static inline engine::Ref<MapSimple> instance_;
    std::vector<std::unique_ptr<Node>> mapGrid_;  // [x * mapHeight + y]
    std::unordered_map<IMapObject*, std::vector<Node*>> nodeLinks_;
    Callback<void(MapObject*)>::Token applyToken_;
    Callback<void(MapObject*)>::Token removeToken_;
};
