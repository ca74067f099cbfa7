/*
 * Keeps the list of enabled canvases, answers which canvas in a hierarchy is root, nearest or
 * sorting, and fits root canvases to the screen. The hierarchy questions are answered by walking
 * up the parents on each call and skipping disabled canvases, so enabling or disabling one changes
 * the answers at once. FollowScreen does the fitting: it places the canvas on each call but
 * resizes it and raises the event only when the size differs from lastSize_.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/display/Screen.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_CLASS(Canvas, Behaviour)

namespace {
std::vector<Canvas*>& Live() {
    // Never destroyed: a scene torn down at exit (after the statics are gone) still takes its components out.
    static std::vector<Canvas*>& live = *new std::vector<Canvas*>();
    return live;
}
}  // namespace

void Canvas::Describe(ClassBuilder<Canvas>& c) {
    c.Field("renderMode", &Canvas::renderMode_)
        .Field("worldCamera", &Canvas::worldCamera_)
        .Field("planeDistance", &Canvas::planeDistance_)
        .Field("overrideSorting", &Canvas::overrideSorting_)
        .Field("sortingLayer", &Canvas::sortingLayerName_)
        .Field("sortingOrder", &Canvas::sortingOrder_)
        .Field("scaleFactor", &Canvas::scaleFactor_)
        .Field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit_);
}

// lastSize_ is left out on purpose of the copy: it starts at -1, so the copy's first fitting sets
// its own rectangle.
Canvas::Canvas(const Canvas& other)
    : UIBehaviour(other),
      renderMode_(other.renderMode_),
      worldCamera_(other.worldCamera_),
      planeDistance_(other.planeDistance_),
      overrideSorting_(other.overrideSorting_),
      sortingLayerName_(other.sortingLayerName_),
      sortingLayerId_(other.sortingLayerId_),
      sortingOrder_(other.sortingOrder_),
      scaleFactor_(other.scaleFactor_),
      referencePixelsPerUnit_(other.referencePixelsPerUnit_),
      sizeChanged_(other.sizeChanged_) {}

Canvas::~Canvas() {
    std::erase(Live(), this);
}

void Canvas::OnAfterDeserialize() {
    // Content stores the layer by name while sorting uses the id, so the id is derived here; an
    // empty name leaves it unchanged.
    if (!sortingLayerName_.empty()) SetSortingLayerName(sortingLayerName_);
}

void Canvas::SetSortingLayerName(std::string_view name) {
    const int id = SortingLayers::IdOf(name);
    // An unknown name keeps the previous layer. "Default" is accepted even when the lookup gives a
    // negative id, which then becomes 0.
    if (id < 0 && name != "Default") {
        Log::Warning("no sorting layer is called '" + std::string(name) + "'", this);
        return;
    }
    sortingLayerId_ = std::max(id, 0);
}

void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    // No screen gives a negative size, so the next fitting counts as a change and raises the event
    // even if the size is the same.
    lastSize_ = {-1.0f, -1.0f};
    if (IsActive()) FollowScreen();
}

void Canvas::SetWorldCamera(Camera* camera) {
    worldCamera_ = camera;
    if (IsActive()) FollowScreen();
}

Camera* Canvas::EventCamera() const {
    // The root's mode and camera decide for nested canvases; their own settings are not consulted.
    const Canvas* root = RootCanvas();
    if (!root) root = this;
    switch (root->renderMode_) {
        case RenderMode::ScreenSpaceCamera:
            return root->worldCamera_.Get();
        case RenderMode::WorldSpace:
            return root->worldCamera_.Get() ? root->worldCamera_.Get() : Camera::Main();
        default:
            return nullptr;
    }
}

const Canvas& Canvas::SortingCanvas() const {
    // The walk starts at this object and stops at the latest at the topmost enabled canvas, which
    // is a root and so sorts apart. The fallback applies only when no canvas on the way up is
    // enabled.
    for (const Object* o = &Owner(); o; o = o->Parent()) {
        const Canvas* c = o->GetComponent<Canvas>();
        if (c && c->Enabled() && c->SortsApart()) return *c;
    }
    return *this;
}

bool Canvas::IsRootCanvas() const {
    // Starts at the parent, so a nested canvas becomes a root while all canvases above it are
    // disabled.
    for (const Object* o = Owner().Parent(); o; o = o->Parent()) {
        const Canvas* c = o->GetComponent<Canvas>();
        if (c && c->Enabled()) return false;
    }
    return true;
}

Canvas* Canvas::RootCanvas() const {
    Canvas* root = nullptr;
    for (const Object* o = &Owner(); o; o = o->Parent()) {
        Canvas* c = o->GetComponent<Canvas>();
        if (c && c->Enabled()) root = c;
    }
    return root;
}

Canvas* Canvas::Of(const Object& object) {
    for (const Object* o = &object; o; o = o->Parent()) {
        Canvas* c = o->GetComponent<Canvas>();
        if (c && c->Enabled()) return c;
    }
    return nullptr;
}

void Canvas::SetScaleFactor(float scale) {
    // FollowScreen divides by this factor, so 0, negatives and NaN become 1. An active scaler on
    // the object overwrites it at the next fitting.
    scaleFactor_ = scale > 0.0f ? scale : 1.0f;
    if (IsActive()) FollowScreen();
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) Owner().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    Live().push_back(this);
    CanvasUpdateRegistry::Attach(Owner().GetRuntime());
    lastSize_ = {-1.0f, -1.0f};
    FollowScreen();
}

void Canvas::OnDisable() {
    std::erase(Live(), this);
}

const std::vector<Canvas*>& Canvas::All() {
    return Live();
}

void Canvas::FollowScreen() {
    if (!IsRootCanvas() || renderMode_ == RenderMode::WorldSpace) return;
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return;
    const Vector2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->IsActive())
        scaleFactor_ = scaler->ScaleFor(screen);
    // A 1920 by 1080 screen at scale factor 2 gives a canvas of 960 by 540.
    const Vector2 size = screen / scaleFactor_;
    Transform& t = GetTransform();
    Camera* camera = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera_.Get() : nullptr;
    if (camera) {
        // Standing square to the camera at the plane distance, one canvas pixel as large as a screen pixel there.
        const float unitsPerPixel = 2.0f * camera->OrthographicSize() / screen.y;
        const Transform& ct = camera->GetTransform();
        t.SetPosition(ct.Position() + ct.Forward() * planeDistance_);
        t.SetRotation(ct.Rotation());
        // The orthographic size is half the view's height: size 5 on 1080 pixels gives 10 / 1080,
        // about 0.0093 units per pixel.
        t.SetLocalScale({scaleFactor_ * unitsPerPixel, scaleFactor_ * unitsPerPixel, scaleFactor_ * unitsPerPixel});
    } else {
        // An overlay uses screen pixels as world units, so its centred pivot belongs at half the
        // screen size.
        t.SetPosition({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
        t.SetRotation(Quaternion::Identity());
        t.SetLocalScale({scaleFactor_, scaleFactor_, 1.0f});
    }
    if (size == lastSize_) return;
    // Stored before the event is raised, so a listener that causes another fitting at the same
    // size returns early instead of recursing.
    lastSize_ = size;
    rect->SetPivot({0.5f, 0.5f});
    rect->SetRootSize(size);
    sizeChanged_.Invoke(size, screen);
}

}  // namespace engine
