#pragma once

#include <typeindex>

// Marks an entity class that a friend's town would show as another class. Nothing reads it while the game runs.
struct EntityFriendsSwitchBehaviourAttribute {
    std::type_index TargetBahviour;

    explicit EntityFriendsSwitchBehaviourAttribute(std::type_index target) : TargetBahviour(target) {}
};
