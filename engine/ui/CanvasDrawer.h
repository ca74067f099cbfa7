#pragma once

#include <vector>

namespace engine {

class Camera;
class Canvas;
class DrawList;
class Graphic;
class SceneDrawer;

// Puts the canvases into the frame's draw list: overlay canvases after every camera, camera canvases in their
// camera's turn. Canvases that sort apart go by sorting layer, then order (nested ones overriding the sorting
// apart from their root), then scene order; inside a canvas each element draws before its children. Masks become
// the draw list's clip rectangles and canvas-group alpha multiplies every colour.
class CanvasDrawer {
public:
    // Adds the toolkit's turns to a scene drawer.
    static void Install(SceneDrawer& drawer);

    static void DrawOverlays(DrawList& list);
    static void DrawForCamera(const Camera& camera, DrawList& list);

    // The graphics the last drawing drew, in order, for tests.
    static const std::vector<const Graphic*>& LastDrawn() { return drawn_; }

private:
    static void DrawCanvases(const Camera* camera, DrawList& list);
    static void DrawCanvas(Canvas& canvas, const Camera* camera, DrawList& list, int& depth);

    static inline std::vector<Canvas*> sorted_;
    static inline std::vector<const Graphic*> drawn_;
    static inline bool clearOnNext_ = true;
};

}  // namespace engine
