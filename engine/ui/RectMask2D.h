#pragma once

#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

// Clips the drawing and the raycasts of everything below it to its rectangle (a scroll view's viewport). Without
// showing the mask graphic, the graphic on the mask's own object draws nothing (it still takes raycasts).
class RectMask2D : public UIBehaviour {
public:
    bool ShowMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool on) { showMaskGraphic_ = on; }

    static void Describe(ClassBuilder<RectMask2D>& c);

private:
    bool showMaskGraphic_ = true;
};

}  // namespace engine
