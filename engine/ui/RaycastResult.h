#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class GraphicRaycaster;
class Object;

// One hit of a raycast under a pointer.
struct RaycastResult {
    Ref<Object> gameObject;
    Ref<GraphicRaycaster> module;
    float distance = 0.0f;
    int index = 0;  // place in the list the raycasters filled, before sorting
    int depth = 0;  // drawing order within its canvas; higher draws later, on top
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vector3 worldPosition;
    Vector3 worldNormal;
    Vector2 screenPosition;

    bool IsValid() const { return gameObject.Get() != nullptr; }
    void Clear() { *this = RaycastResult(); }
};

}  // namespace engine
