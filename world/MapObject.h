#pragma once

#include "engine/core/Behaviour.h"

// The part of a placed view that input sees. Here only as the view part that map-object data requires.
class MapObject : public engine::Behaviour {};
