#pragma once

#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Behaviour;
class Canvas;
class CanvasGroup;
class Graphic;
class ILayoutController;
class ILayoutElement;
class ILayoutIgnorer;
class Object;
class RectMask2D;
class UIBehaviour;

// The toolkit's view of one object's components, sorted by what they are to layout, drawing and raycasts. Layout,
// drawing and raycasts ask this of every element every time they run; finding it out by casting each component
// would cost more than the work itself, so an element's rectangle keeps it and sorts again only when the
// component list changed. Whether each part is enabled is asked at use, since that changes without the list.
class ElementParts {
public:
    struct LayoutElementPart {
        Behaviour* owner;
        ILayoutElement* element;
    };
    struct ControllerPart {
        Behaviour* owner;
        ILayoutController* controller;
        bool self;  // controls its own rectangle only
    };
    struct IgnorerPart {
        Behaviour* owner;
        ILayoutIgnorer* ignorer;
    };

    // Sorts again when the object's components are not the ones sorted last time.
    void Refresh(const Object& object);

    std::vector<LayoutElementPart> layoutElements;
    std::vector<ControllerPart> controllers;
    std::vector<Behaviour*> groups;  // the layout groups among the controllers
    std::vector<IgnorerPart> ignorers;
    std::vector<UIBehaviour*> toolkit;
    std::vector<Graphic*> graphics;
    std::vector<CanvasGroup*> canvasGroups;
    std::vector<RectMask2D*> masks;
    Canvas* canvas = nullptr;

    bool HasActiveGroup() const;
    bool HasActiveController() const;
    bool IgnoresLayout() const;

private:
    void Sort(const Object& object);

    std::vector<Ref<Behaviour>> sorted_;
};

}  // namespace engine
