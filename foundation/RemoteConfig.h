#pragma once

#include <string>

#include "engine/core/Behaviour.h"

// The holder of the remote configuration's group name; a behaviour so the scene can carry it.
class RemoteConfig : public engine::Behaviour {
public:
    static std::string groupID;
};
