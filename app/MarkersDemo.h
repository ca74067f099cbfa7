#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"

// The markers demo (`./town play --scene markers`): bubbles over a few sample buildings (one and three bubbles, the
// drag's confirm group, a bonus text, a progress and an item counter), the speech bubble over a building that moves
// across the screen, and a button that hides and shows the main interface.
class MarkersDemo : public engine::Behaviour {
public:
    // The buildings that carry the groups, in the order the demo fills them.
    std::vector<engine::Ref<engine::Object>> buildings;
    // The building that walks to and fro under its speech bubble.
    engine::Ref<engine::Object> walker;
    // The item counter's template.
    engine::Ref<engine::Object> counterPrefab;
    // Half the walk, in world units, and its period in seconds.
    float reach = 4.0f;
    float period = 8.0f;

    void ToggleInterface();

    static void Describe(engine::ClassBuilder<MarkersDemo>& c);

protected:
    void Start() override;
    void Update() override;

private:
    float walked_ = 0.0f;
    float startX_ = 0.0f;
    bool hidden_ = false;
};
