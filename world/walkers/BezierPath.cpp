/*
 * Gives the positions of a path's nodes by index, and its nodes in reverse order.
 */
#include "world/walkers/BezierPath.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(BezierPath, engine::Behaviour)

engine::Vector3 BezierPath::operator[](size_t i) const {
    // An index past the end gives the origin too.
    const engine::Object* node = i < Nodes.size() ? Nodes[i].Get() : nullptr;
    return node ? node->GetTransform().Position() : engine::Vector3::Zero();
}

std::vector<engine::Ref<engine::Object>> BezierPath::ReverseNodes() const {
    // A new list; Nodes keeps its order.
    return {Nodes.rbegin(), Nodes.rend()};
}
