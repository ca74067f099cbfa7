#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "world/road/RoadBase.h"

class Player;

// The town's road. Beyond the cell road it knows pedestrian crossings, finds the cell nearest a place, takes out a
// straight stretch, and writes the walking tags of the nine nodes under each cell: carriageway, pavement and
// crossing stripes. It has no price and no edit mode. At start it lays its authored cells, draws them and tags them;
// its stored form ("roadPoints") is not part of the profile.
class TheRoad : public RoadBase {
public:
    static constexpr const char* SaveKey = "roadPoints";

    static TheRoad* Instance() { return instance_.Get(); }

    const std::vector<std::shared_ptr<GraphNode>>& SidewalkNodes() const { return _sidewalkNodes; }
    void SetSidewalkNodes(std::vector<std::shared_ptr<GraphNode>> nodes) { _sidewalkNodes = std::move(nodes); }

    // The dead ends: cells with exactly one neighbour, in the road's order.
    RoadPointList EndPoints() const;
    // The cell of the town's road nearest to the place on the ground, the first on a tie; none without cells.
    static std::shared_ptr<RoadPoint> GetNearestRoad(engine::Vector3 point);
    static std::shared_ptr<RoadPoint> GetNearestRoad(const GraphNode& node);
    // That cell's centre on the ground, or the place itself without cells.
    static engine::Vector3 GetNearestRoadPoint(engine::Vector3 point);
    static engine::Vector3 GetNearestRoadPoint(const GraphNode& node);

    // Waits a frame, then takes out the straight stretch through CurrentPoint.
    engine::Routine Delete() override;
    // Takes the cells out with their tags and draws the road once.
    void Delete(const RoadPointList& points);

    void AddToSidewalk(const std::shared_ptr<GraphNode>& node);
    void SetTags(RoadPoint& point) override;
    void DeleteTags(RoadPoint& point) override;
    void RefreshCrosses();

    int32_t GetPrice() override { return 0; }
    void CheckCross(RoadPoint& /*point*/) override {}
    void RefreshFlags() override {}
    void EditModeOn() override {}
    void EditModeOff() override {}
    void ReCalPointTypes() override;
    void CancelChanges() override;
    void ConfirmChanges(bool /*forced*/) override {}

    JsonObjectPtr Serialize(Player* player) const;
    void Deserialize(Player* player, const JsonObjectPtr& data);
    using RoadBase::Deserialize;

    static void Describe(engine::ClassBuilder<TheRoad>&) {}

protected:
    void Awake() override;

private:
    static inline engine::Ref<TheRoad> instance_;
    std::vector<std::shared_ptr<GraphNode>> _sidewalkNodes;
};
