#pragma once

#include "engine/core/Behaviour.h"

// An authoring aid: gives its object's camera the orthographic sorting and no depth texture, then leaves.
class FakeOrthoCamera : public engine::Behaviour {
protected:
    void Awake() override;
};
