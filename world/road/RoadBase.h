#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Mesh.h"
#include "engine/routine/Routine.h"
#include "foundation/JsonObject.h"
#include "world/road/GraphNode.h"
#include "world/road/RoadPoint.h"
#include "world/road/RoadPointSettings.h"

using RoadPointList = std::vector<std::shared_ptr<RoadPoint>>;

// A road laid on a square grid on the ground: cells keyed by the address of their centre, each typed from its four
// neighbours and drawn as one flat mesh of textured quads on the object's mesh filter, the look of each type coming
// from the settings table. An edit adds cells as unconfirmed until it is confirmed or cancelled; a straight stretch
// can be taken out whole. Addresses truncate the centre toward zero, so the grid must have whole cell sizes and a
// whole origin for distinct cells to keep distinct addresses (the loader warns otherwise).
class RoadBase : public engine::Behaviour {
public:
    static constexpr std::string_view DeleteRoadTag = "delete_road";

    // The cells by address, kept in the order they were first added (the order of the mesh and of every walk over
    // the road); storing under an address that is there replaces the cell in its place.
    class PointMap {
    public:
        std::shared_ptr<RoadPoint> Find(const std::string& address) const;
        bool Contains(const std::string& address) const { return index_.count(address) != 0; }
        void Set(const std::string& address, std::shared_ptr<RoadPoint> point);
        bool Remove(const std::string& address);
        void Clear();
        size_t Count() const { return cells_.size(); }
        RoadPointList::const_iterator begin() const { return cells_.begin(); }
        RoadPointList::const_iterator end() const { return cells_.end(); }
        const RoadPointList& Values() const { return cells_; }

    private:
        RoadPointList cells_;
        std::vector<std::string> addresses_;
        std::unordered_map<std::string, size_t> index_;
    };

    std::shared_ptr<engine::Mesh> _mesh;
    float CellWidth = 1.0f;
    float CellHeight = 1.0f;
    // The road as authored, for a town with no saved road, and the source of the types and the protection the save
    // does not keep.
    std::vector<RoadPoint> InitPoints;
    PointMap Points;
    RoadPointList UnconfirmedPoints;
    std::shared_ptr<RoadPoint> CurrentPoint;
    std::vector<RoadPointSettings> Settings;

    RoadBase() = default;
    RoadBase(const RoadBase& other);
    ~RoadBase() override = default;

    // "3_-2" for the centre (3.7, -2.2).
    static std::string PointAddress(engine::Vector2 point);
    void AddPoint(const std::shared_ptr<RoadPoint>& point);
    void RemovePoint(const RoadPoint& point);
    bool HavePoint(engine::Vector2 position) const;
    std::shared_ptr<RoadPoint> FindPoint(engine::Vector2 position) const;

    virtual void Init(const RoadPointList& points);
    virtual void Init(const std::vector<engine::Vector2>& positions);
    virtual void DeleteTags(RoadPoint& point);
    virtual engine::Routine Delete() = 0;
    virtual void SetTags(RoadPoint& point) = 0;
    virtual int32_t GetPrice() = 0;
    virtual void CheckCross(RoadPoint& point) = 0;
    virtual void RefreshFlags() = 0;
    virtual void EditModeOn() = 0;
    virtual void EditModeOff() = 0;
    virtual void ReCalPointTypes();
    virtual RoadPointList GetSortedByDistancePoints(const RoadPoint& current) const;
    virtual bool HaveNeiberhoods(const RoadPoint& point) const;
    virtual RoadPointList FindRoadInNodes(const std::vector<std::shared_ptr<GraphNode>>& nodes) const;
    virtual void CancelChanges();
    virtual void ConfirmChanges(bool forced);
    virtual void Deserialize(const JsonObjectPtr& data, std::string_view key);

    // The cell centre (relative to the road) that a world position falls in: the first centre met searching
    // outward from the road's own, within half a cell, rounded to a tenth. A grid whose cells are not above 0, or a
    // position or origin that is not finite, would never meet one: that is an error line and none.
    std::optional<engine::Vector2> Snap(engine::Vector3 world) const;
    std::shared_ptr<RoadPoint> GetRoadPoint(engine::Vector3 world) const;
    // Which of the four neighbours are there, as the mask of the neighbour types (Left +x, Right -x, Top -z,
    // Bottom +z).
    int32_t NeighbourMask(const RoadPoint& point) const;
    static const RoadPointSettings* GetPointSetting(const std::vector<RoadPointSettings>& settings,
                                                    const RoadPoint& point);
    // The straight stretch through a cell, the cell first, up to the cells before a side branch or a protected
    // cell; empty for none or a protected cell.
    RoadPointList GetLine(const std::shared_ptr<RoadPoint>& point) const;
    void ReBuild(bool autoUpdateTypes, const std::vector<RoadPointSettings>* settings = nullptr);
    // The four texture corners of a cell drawn with the setting, for the vertices (xMin, zMin), (xMax, zMin),
    // (xMax, zMax), (xMin, zMax) in that order; the origin four times without a setting or a sprite.
    static std::array<engine::Vector2, 4> CellUVs(const RoadPointSettings* setting);

    static JsonObjectPtr Serialize(const RoadPointList& points, std::string_view key);

    static void Describe(engine::ClassBuilder<RoadBase>& c);

protected:
    // Whether cells can be found and told apart on this grid: an error line and false when the cell size is not
    // above 0 or the size or origin is not finite; a warning when they are not whole numbers.
    bool CheckGrid() const;

private:
    void WalkStretch(RoadPointList& line, engine::Vector2 start, engine::Vector2 step, engine::Vector2 side) const;
    void BuildMesh();
};
