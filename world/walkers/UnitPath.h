#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "world/walkers/Transition.h"
#include "world/walkers/UnitPathPosition.h"

using AreaList = std::vector<engine::Ref<UnitPathPosition>>;

// What the graph knows of one area: where a walker may go from it (an area joined twice is listed twice, so it
// is chosen twice as often), the transitions touching it, and whether one of them is MoveAlong, which makes the
// way on depend on where the walker came from.
struct NodeInfo {
    engine::Ref<UnitPathPosition> Owner;
    AreaList Connections;
    std::vector<Transition> Transitions;
    bool IsDynamic = false;
};

// A small directed graph of waypoint areas joined by authored transitions. It answers where a walker goes next:
// one of the neighbours the fewest walkers hold, chosen at random. Built once from the transitions; areas added
// or removed later are not seen.
class UnitPath {
public:
    std::vector<Transition> WalkPath;
    // The areas in the order the transitions first name them.
    AreaList Nodes;
    // Keyed by the area; an entry counts only while its owner is that very area.
    std::unordered_map<const UnitPathPosition*, NodeInfo> Connections;

    void Init();

    // Where a walker on `current` that came from `previous` may go. Callers must not change the list; the list
    // of an area with a MoveAlong transition is rebuilt by the next call on this graph.
    const AreaList& GetConnections(const UnitPathPosition* current, const UnitPathPosition* previous);
    // The entries held by the fewest walkers, in list order, repeats kept.
    static AreaList GetLeastUsers(const AreaList& list);
    AreaList GetLeastUsers() const { return GetLeastUsers(Nodes); }
    // Nothing when `current` has no way on; without `current`, the first start (or `previous` for no
    // transitions).
    UnitPathPosition* GetNext(const UnitPathPosition* current, UnitPathPosition* previous);
    UnitPathPosition* GetRandom() const;
    UnitPathPosition* GetFirst() const;
    // Nearest centre in 3D; the earlier area on a tie.
    UnitPathPosition* GetNearest(engine::Vector3 position) const;
    // The first area whose rectangle holds the position.
    UnitPathPosition* GetOverlapping(engine::Vector3 position) const;
    // In the area's own frame, scale included; the border is inside and height does not count.
    static bool IsInside(const UnitPathPosition& area, engine::Vector3 position);
    bool IsEmtpy() const { return WalkPath.empty(); }

    // What areas the graph does not know answer: shared, and never changed.
    static const AreaList& Empty();

    static void Describe(engine::ClassBuilder<UnitPath>& c) { c.Field("WalkPath", &UnitPath::WalkPath); }

private:
    const NodeInfo* Find(const UnitPathPosition* area) const;
    static void Add(NodeInfo& node, const Transition& transition);

    AreaList dynamicScratch_;
};
