#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

// The top of an interface tree, or a nested part of one that sorts apart. A root canvas covers the screen: as an
// overlay it draws after every camera in screen pixels; with a camera (the interface camera) it stands on the
// camera's view at the plane distance and draws in that camera's turn. A disabled canvas draws nothing and takes no
// raycasts.
//
// Root canvases follow the screen in the toolkit's frame stage: the scaler beside them sets the scale factor, the
// rectangle becomes the screen divided by it, and SizeChanged is raised with the canvas size and the screen size
// whenever the rectangle's size changes. A world canvas stays where its transform puts it, at its own size, and is
// drawn and hit through its camera (the main camera when none is given), like any object of the scene.
class Canvas : public UIBehaviour {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    Canvas() = default;
    Canvas(const Canvas& other);
    ~Canvas() override;

    RenderMode GetRenderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    Camera* WorldCamera() const { return worldCamera_.Get(); }
    void SetWorldCamera(Camera* camera);
    float PlaneDistance() const { return planeDistance_; }
    void SetPlaneDistance(float d) { planeDistance_ = d; }
    // The camera screen points go through: none for an overlay (screen pixels are world units).
    Camera* EventCamera() const;

    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool on) { overrideSorting_ = on; }
    int SortingLayerId() const { return sortingLayerId_; }
    void SetSortingLayerId(int id) { sortingLayerId_ = id; }
    void SetSortingLayerName(std::string_view name);
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // Whether this canvas sorts on its own: a root, or a nested one overriding the sorting.
    bool SortsApart() const { return IsRootCanvas() || overrideSorting_; }
    // The canvas whose sorting layer and order this one draws with.
    const Canvas& SortingCanvas() const;

    bool IsRootCanvas() const;
    Canvas* RootCanvas() const;
    // The nearest enabled canvas on the object or above it.
    static Canvas* Of(const Object& object);

    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float scale);
    float ReferencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float ppu) { referencePixelsPerUnit_ = ppu > 0.0f ? ppu : 100.0f; }

    // Canvas size and screen size, both in pixels.
    UiEvent<Vector2, Vector2>& SizeChanged() { return sizeChanged_; }

    // A root canvas takes the screen's size and its scaler's factor; the toolkit's stage calls it every frame.
    void FollowScreen();

    // Every enabled canvas on an active object, in the order they were enabled.
    static const std::vector<Canvas*>& All();

    static void Describe(ClassBuilder<Canvas>& c);
    void OnAfterDeserialize();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100.0f;
    bool overrideSorting_ = false;
    std::string sortingLayerName_;
    int sortingLayerId_ = 0;
    int sortingOrder_ = 0;
    float scaleFactor_ = 1.0f;
    float referencePixelsPerUnit_ = 100.0f;
    Vector2 lastSize_{-1.0f, -1.0f};
    UiEvent<Vector2, Vector2> sizeChanged_;
};

inline std::optional<int64_t> ReadEnumName(std::type_identity<Canvas::RenderMode>, std::string_view name) {
    if (name == "ScreenSpaceOverlay" || name == "Overlay") return 0;
    if (name == "ScreenSpaceCamera" || name == "Camera") return 1;
    if (name == "WorldSpace" || name == "World") return 2;
    return std::nullopt;
}

}  // namespace engine
