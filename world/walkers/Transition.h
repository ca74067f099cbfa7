#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/EnumInfo.h"

class UnitPathPosition;

// How a transition of a waypoint graph may be walked: Normal and MoveAlong both ways, OneWay from its start
// only. A walker that just came along a MoveAlong transition does not take it straight back.
enum class TransitionType : int32_t { Normal = 0, MoveAlong = 1, OneWay = 2 };

ENUM_NAMES(TransitionType, Normal, MoveAlong, OneWay)

// One authored edge of a waypoint graph.
class Transition {
public:
    TransitionType Type = TransitionType::Normal;
    engine::Ref<UnitPathPosition> Start;
    engine::Ref<UnitPathPosition> End;

    Transition() = default;
    Transition(TransitionType type, UnitPathPosition* start, UnitPathPosition* end);

    static void Describe(engine::ClassBuilder<Transition>& c) {
        c.Field("Type", &Transition::Type).Field("Start", &Transition::Start).Field("End", &Transition::End);
    }
};
