#pragma once

#include "engine/core/Behaviour.h"

// The level table; an empty holder until the experience work fills it.
class PlayerExperience : public engine::Behaviour {};
