/*
 * Builds one graph edge from its type and two areas.
 */
#include "world/walkers/Transition.h"

#include "world/walkers/UnitPathPosition.h"

Transition::Transition(TransitionType type, UnitPathPosition* start, UnitPathPosition* end)
    : Type(type), Start(start), End(end) {}
