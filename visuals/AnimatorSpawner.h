#pragma once

#include <string>

#include "engine/reflect/ClassBuilder.h"
#include "visuals/PrefabSpawner.h"

// A spawner whose instance joins the spawner's layer, so the camera that draws the spawner draws it too, and
// starts in a named state of its animator.
class AnimatorSpawner : public PrefabSpawner {
public:
    std::string AnimationName;

    void Spawn() override;

    static void Describe(engine::ClassBuilder<AnimatorSpawner>& c);
};
