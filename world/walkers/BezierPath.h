#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {
class Object;
}

// An ordered list of node objects that a walker or a vehicle follows as a smooth curve.
class BezierPath : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Object>> Nodes;

    // The world position of node i; the origin for a node that is gone.
    engine::Vector3 operator[](size_t i) const;
    size_t Count() const { return Nodes.size(); }
    std::vector<engine::Ref<engine::Object>> ReverseNodes() const;

    static void Describe(engine::ClassBuilder<BezierPath>& c) { c.Field("Nodes", &BezierPath::Nodes); }
};
