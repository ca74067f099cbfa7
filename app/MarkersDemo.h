#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"

// The markers demo (`./town play --scene markers`): bubbles over a few sample buildings (one and three bubbles, the
// drag's confirm group, a bonus text, a progress and an item counter), the speech bubble over a building that moves
// across the screen, the tutorial's pointers (a hand gliding between a building and the button, an arrow, a frame
// around a building and one around the button), and a button that hides and shows the main interface.
class MarkersDemo : public engine::Behaviour {
public:
    // The buildings that carry the groups, in the order the demo fills them.
    std::vector<engine::Ref<engine::Object>> buildings;
    // The building that walks to and fro under its speech bubble.
    engine::Ref<engine::Object> walker;
    // The interface button the hand glides to and the second frame surrounds.
    engine::Ref<engine::Object> button;
    // The item counter's template.
    engine::Ref<engine::Object> counterPrefab;
    // Half the walk, in world units, and its period in seconds.
    float reach = 4.0f;
    float period = 8.0f;
    // How long each pointer shows before the next takes its place.
    float pointerSeconds = 4.0f;

    void ToggleInterface();

    static void Describe(engine::ClassBuilder<MarkersDemo>& c);

protected:
    void Start() override;
    void Update() override;

private:
    static constexpr int kPhases = 4;
    // 0 the hand, 1 the arrow, 2 the frame around a building, 3 the frame around the button.
    void ShowPointer(int phase);

    float walked_ = 0.0f;
    float startX_ = 0.0f;
    int phase_ = 0;
    bool hidden_ = false;
};
