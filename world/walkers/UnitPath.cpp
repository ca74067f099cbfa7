/*
 * Turns authored transitions into neighbour lists per area and answers which area a walker takes
 * next. Init must run first: it fills Nodes and Connections, which the neighbour queries read
 * through Find. GetNext takes the list from GetConnections, narrows it with GetLeastUsers and
 * draws one at random, so the Users counts steer walkers toward emptier areas. Areas are held by
 * Ref, and an entry may resolve to null once its area is destroyed.
 */
#include "world/walkers/UnitPath.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/time/Random.h"

REGISTER_ROOT_CLASS(UnitPath)

using engine::Vector3;

namespace {

bool Contains(const AreaList& list, const UnitPathPosition* area) {
    return std::any_of(list.begin(), list.end(), [area](const auto& a) { return a.Get() == area; });
}

void AddOnce(AreaList& list, UnitPathPosition* area) {
    if (area && !Contains(list, area)) list.emplace_back(area);
}

bool SameTransition(const Transition& a, const Transition& b) {
    return a.Type == b.Type && a.Start == b.Start && a.End == b.End;
}

}  // namespace

// A function-local static, so GetConnections can return a reference even for an area the graph
// does not know.
const AreaList& UnitPath::Empty() {
    static const AreaList empty;
    return empty;
}

void UnitPath::Init() {
    Nodes.clear();
    // An upper bound, as a transition names at most two new areas.
    Nodes.reserve(2 * WalkPath.size());
    for (const Transition& t : WalkPath) {
        if (!t.Start || !t.End) {
            engine::Log::Error("a path transition lacks its start or its end area and is left out");
            continue;
        }
        AddOnce(Nodes, t.Start.Get());
        AddOnce(Nodes, t.End.Get());
    }
    Connections.clear();
    // Owners must be in place before the transitions are added, because Add compares both ends
    // with the owner to tell which one is the neighbour.
    for (const auto& area : Nodes)
        Connections[area.Get()].Owner = area;
    for (const Transition& t : WalkPath) {
        if (!t.Start || !t.End) continue;
        Add(Connections[t.Start.Get()], t);
        // A OneWay transition is entered at its start alone, so its end gets no way back through
        // it.
        if (t.Type != TransitionType::OneWay) Add(Connections[t.End.Get()], t);
    }
}

void UnitPath::Add(NodeInfo& node, const Transition& transition) {
    const bool known = std::any_of(node.Transitions.begin(), node.Transitions.end(),
                                   [&](const Transition& t) { return SameTransition(t, transition); });
    // A repeated transition is not stored twice here, yet it still extends Connections below,
    // which gives that neighbour its greater weight.
    if (!known) node.Transitions.push_back(transition);
    if (transition.Type == TransitionType::MoveAlong) node.IsDynamic = true;
    UnitPathPosition* start = transition.Start.Get();
    UnitPathPosition* end = transition.End.Get();
    const UnitPathPosition* owner = node.Owner.Get();
    // A transition from an area to itself makes the area its own neighbour; the two comparisons
    // below would add nothing for it.
    if (start == end) {
        node.Connections.emplace_back(start);
        return;
    }
    if (start != owner) node.Connections.emplace_back(start);
    if (end != owner) node.Connections.emplace_back(end);
}

const NodeInfo* UnitPath::Find(const UnitPathPosition* area) const {
    if (!area) return nullptr;
    const auto it = Connections.find(area);
    // A destroyed area's address may be taken by a new one that the graph never knew.
    if (it == Connections.end() || it->second.Owner.Get() != area) return nullptr;
    return &it->second;
}

const AreaList& UnitPath::GetConnections(const UnitPathPosition* current, const UnitPathPosition* previous) {
    const NodeInfo* node = Find(current);
    if (!node) return Empty();
    if (!node->IsDynamic) return node->Connections;
    dynamicScratch_.clear();
    // The list is rebuilt from the transitions because it depends on `previous`. AddOnce merges
    // repeats, so the double weight of a twice-joined area does not apply here.
    for (const Transition& t : node->Transitions) {
        UnitPathPosition* start = t.Start.Get();
        UnitPathPosition* end = t.End.Get();
        switch (t.Type) {
            case TransitionType::Normal:
                if (start == current) AddOnce(dynamicScratch_, end);
                if (end == current) AddOnce(dynamicScratch_, start);
                break;
            case TransitionType::MoveAlong:
                // Bars only the step straight back. With MoveAlong transitions A-B and B-C, a
                // walker at B that came from A is offered C; if A-B is the sole transition, the
                // list is empty and GetNext returns null.
                if (start == current && end != previous) AddOnce(dynamicScratch_, end);
                if (end == current && start != previous) AddOnce(dynamicScratch_, start);
                break;
            case TransitionType::OneWay:
                if (start == current) AddOnce(dynamicScratch_, end);
                break;
        }
    }
    return dynamicScratch_;
}

// Finds the lowest count first, then collects the entries that have it: counts 2, 0, 0 give the
// last two. Destroyed areas are skipped in both passes, so a list without a living area gives an
// empty result.
AreaList UnitPath::GetLeastUsers(const AreaList& list) {
    AreaList least;
    int32_t fewest = std::numeric_limits<int32_t>::max();
    for (const auto& ref : list)
        if (const UnitPathPosition* area = ref.Get()) fewest = std::min(fewest, area->Users);
    for (const auto& ref : list)
        if (const UnitPathPosition* area = ref.Get(); area && area->Users == fewest) least.push_back(ref);
    return least;
}

UnitPathPosition* UnitPath::GetNext(const UnitPathPosition* current, UnitPathPosition* previous) {
    if (!current) return WalkPath.empty() ? previous : WalkPath.front().Start.Get();
    const AreaList least = GetLeastUsers(GetConnections(current, previous));
    if (least.empty()) return nullptr;
    // The upper bound is size(), one past the last index, so the draw depends on Range leaving it
    // out.
    return least[engine::Random::Range(0, static_cast<int>(least.size()))].Get();
}

UnitPathPosition* UnitPath::GetRandom() const {
    if (Nodes.empty()) return nullptr;
    // The result can be null even with nodes present, when the drawn area has been destroyed.
    return Nodes[engine::Random::Range(0, static_cast<int>(Nodes.size()))].Get();
}

UnitPathPosition* UnitPath::GetFirst() const {
    return WalkPath.empty() ? nullptr : WalkPath.front().Start.Get();
}

UnitPathPosition* UnitPath::GetNearest(Vector3 position) const {
    UnitPathPosition* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const auto& ref : Nodes) {
        UnitPathPosition* area = ref.Get();
        if (!area) continue;
        const float distance = Vector3::Distance(area->Center(), position);
        if (distance < best) {
            best = distance;
            nearest = area;
        }
    }
    return nearest;
}

UnitPathPosition* UnitPath::GetOverlapping(Vector3 position) const {
    for (const auto& ref : Nodes)
        if (UnitPathPosition* area = ref.Get(); area && IsInside(*area, position)) return area;
    return nullptr;
}

bool UnitPath::IsInside(const UnitPathPosition& area, Vector3 position) {
    const Vector3 local = area.GetTransform().InverseTransformPoint(position);
    // Size is the full extent, so it is halved: Size.x = 4 accepts local x from -2 to 2. Size.y is
    // measured along local z.
    return !(std::fabs(local.x) > area.Size.x / 2.0f || std::fabs(local.z) > area.Size.y / 2.0f);
}
