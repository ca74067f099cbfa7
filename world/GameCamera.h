#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"

// The town's fixed camera. Until touch dispatch and the owned restrictions come it holds the folded restriction
// mask and the world point under the pointer, both set from outside.
class GameCamera : public engine::Behaviour {
public:
    // What input may do; owners' masks fold into currentRestrictions.
    enum class Restrictions : int32_t {
        None = 0,
        Clicks = 1,
        Zoom = 2,
        Move = 4,
        UI = 8,
        Map = 7,
        Everything = 15,
    };

    static inline Restrictions currentRestrictions = Restrictions::None;

    static bool Has(Restrictions set, Restrictions bits) {
        return (static_cast<int32_t>(set) & static_cast<int32_t>(bits)) != 0;
    }

    // The world point under the pointer.
    static engine::Vector3 PointMouse() { return pointMouse_; }
    static void PointMouse(engine::Vector3 point) { pointMouse_ = point; }

private:
    static inline engine::Vector3 pointMouse_;
};

constexpr GameCamera::Restrictions operator|(GameCamera::Restrictions a, GameCamera::Restrictions b) {
    return static_cast<GameCamera::Restrictions>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
