#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class RectTransform;

// The base of the toolkit's components: hooks the rectangles call on the components of their own object.
class UIBehaviour : public Behaviour {
public:
    UIBehaviour() = default;
    UIBehaviour(const UIBehaviour& other) = default;

    // Enabled on an active object.
    bool IsActive() const { return IsActiveAndEnabled(); }
    // The object's rectangle, or none when it is no interface element.
    RectTransform* Rect() const;

    // The object's rectangle changed size. Called on every toolkit behaviour of that object, enabled or not.
    virtual void OnRectTransformDimensionsChange() {}
    // A canvas group above or on the object changed what it lets through.
    virtual void OnCanvasGroupChanged() {}
};

}  // namespace engine
