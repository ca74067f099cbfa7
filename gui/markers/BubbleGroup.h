#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassBuilder.h"
#include "gui/markers/Bubble.h"

// One set of bubbles shown together at a carrier's node, laid out on an arc.
class BubbleGroup : public engine::Behaviour {
public:
    // The slots as laid out; an empty slot holds none.
    std::vector<engine::Ref<Bubble>> bubbles;
    // Its own transform, taken when it wakes.
    engine::Transform* trans = nullptr;

    // The bubbles of that kind, from the last slot to the first, empty slots and other kinds left out.
    template <class T>
    std::vector<T*> GetBubbles() const {
        std::vector<T*> found;
        for (auto it = bubbles.rbegin(); it != bubbles.rend(); ++it) {
            if (T* bubble = dynamic_cast<T*>(it->Get())) found.push_back(bubble);
        }
        return found;
    }

    void Hide(float time);

    static void Describe(engine::ClassBuilder<BubbleGroup>&) {}

protected:
    void Awake() override;
    void Start() override;
};
