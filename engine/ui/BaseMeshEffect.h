#pragma once

#include "engine/ui/UIBehaviour.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

class Graphic;

// A behaviour beside a graphic that changes its vertex list at every rebuild (a shear, added quads). Enabling,
// disabling or changing a modifier asks for the graphic's rebuild; so may any code, through RequestRebuild.
class BaseMeshEffect : public UIBehaviour {
public:
    // The graphic on the same object, or none.
    Graphic* GetGraphic() const;
    // Changes the vertex list; only called while the modifier is active.
    virtual void ModifyMesh(VertexHelper& vh) = 0;
    // Marks the graphic's vertices for the next rebuild.
    void RequestRebuild() const;

protected:
    void OnEnable() override { RequestRebuild(); }
    void OnDisable() override { RequestRebuild(); }
};

}  // namespace engine
