#pragma once

#include <functional>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/DrawSorter.h"

namespace engine {

class Runtime;
class Renderer;
class Camera;

// The drawing stage: every enabled camera, lower depth first, draws the scene's renderers it can see in sorting
// order into one draw list. The renderers come from the live ones the render registry keeps, never from a walk of
// the scene; the windowed backend then puts the list on screen. Headless, the list is built all
// the same, so tests can read what was drawn and in which order.
class SceneDrawer {
public:
    // Builds the frame's list (cleared first).
    void Draw(Runtime& runtime, DrawList& list);
    // Drawn after every camera, for layers that draw themselves (the interface toolkit's canvases).
    void AddOverlay(std::function<void(DrawList&)> overlay) { overlays_.push_back(std::move(overlay)); }
    // Drawn at the end of each camera's turn, over what that camera drew (canvases standing on that camera).
    void AddCameraTurn(std::function<void(const Camera&, DrawList&)> turn) { cameraTurns_.push_back(std::move(turn)); }

    // The renderers the last frame drew, in drawing order, over all cameras.
    const std::vector<const Renderer*>& LastDrawn() const { return drawn_; }

private:
    void DrawCamera(Runtime& runtime, Camera& camera, DrawList& list);

    DrawSorter sorter_;
    std::vector<DrawSorter::Key> keys_;
    std::vector<DrawSorter::Key> groups_;
    std::vector<Renderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<const Renderer*> drawn_;
    std::vector<std::function<void(DrawList&)>> overlays_;
    std::vector<std::function<void(const Camera&, DrawList&)>> cameraTurns_;
};

}  // namespace engine
