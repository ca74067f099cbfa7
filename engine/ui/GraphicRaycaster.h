#pragma once

#include <vector>

#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Camera;
class Canvas;
class Graphic;

// Finds the graphics of its canvas under a pointer: enabled raycast targets whose rectangle holds the point,
// inside every mask above them and under no canvas group that blocks raycasts. It appends them to the shared list
// topmost first. Raycast is overridable: a subclass may call this one and then work on the list.
class GraphicRaycaster : public UIBehaviour {
public:
    GraphicRaycaster() = default;
    GraphicRaycaster(const GraphicRaycaster& other) : UIBehaviour(other) {}
    ~GraphicRaycaster() override;

    virtual void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results);

    Canvas* GetCanvas() const;
    Camera* EventCamera() const;
    // Sorting of the raycaster's own canvas, for ordering against other raycasters.
    int SortOrderPriority() const;

    // Every enabled raycaster on an active object, in the order they were enabled.
    static const std::vector<GraphicRaycaster*>& All();

    static void Describe(ClassBuilder<GraphicRaycaster>&) {}

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Hit {
        Graphic* graphic;
        int depth;
        Vector3 world;
    };
    std::vector<Hit> hits_;
};

}  // namespace engine
