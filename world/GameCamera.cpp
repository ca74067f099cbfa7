#include "world/GameCamera.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Object.h"
#include "engine/display/FramePacing.h"
#include "engine/display/Screen.h"
#include "engine/input/Input.h"
#include "engine/io/PreferenceStore.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/Camera.h"
#include "engine/routine/Wait.h"
#include "engine/time/FrameTime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"
#include "engine/ui/RectTransform.h"
#include "entities/EntityBase.h"
#include "foundation/Extensions.h"
#include "foundation/ExtensionsCallbacks.h"
#include "foundation/ExtensionsVectors.h"
#include "gui/GUIManager.h"
#include "visuals/BehaviourBase.h"
#include "world/EntityView.h"
#include "world/MapObject.h"
#include "world/input/GraphicRaycasterEx.h"
#include "world/input/IClickable.h"
#include "world/input/ISwipeable.h"
#include "world/input/LayersManager.h"
#include "world/map/MapSimple.h"

REGISTER_CLASS(GameCamera, engine::Behaviour)

void GameCamera::Describe(engine::ClassBuilder<GameCamera>& c) {
    DescribeFrameRate(c);
    DescribeFraming(c);
}

// ---- input restrictions and frame-rate policy ----

namespace {
constexpr const char* kFpsPreference = "fps";
Callback<void(GraphicRaycasterEx::ResultList&, const engine::PointerEventData&)>::Token blockUIToken;

template <class V>
void Store(GameCamera::OwnerTable<V>& table, engine::Trackable* owner, V value) {
    for (auto& [entry, stored] : table) {
        if (entry.Get() == owner) {
            stored = std::move(value);
            return;
        }
    }
    table.emplace_back(owner, std::move(value));
}

template <class V>
bool Remove(GameCamera::OwnerTable<V>& table, const engine::Trackable* owner) {
    return std::erase_if(table, [owner](const auto& e) { return owner && e.first.Get() == owner; }) > 0;
}

template <class V>
void RemoveDestroyed(GameCamera::OwnerTable<V>& table) {
    std::erase_if(table, [](const auto& e) { return e.first.Get() == nullptr; });
}

// Only the live entries are gathered, so a destroyed one never stands in the way of the entries after it.
template <class T>
void AppendLive(std::vector<engine::Ref<T>>& into, const std::shared_ptr<std::vector<engine::Ref<T>>>& from) {
    if (!from) return;
    for (const engine::Ref<T>& item : *from)
        if (item) into.push_back(item);
}

void SetEngineRate(int fps) {
    engine::FrameTime::Current().SetTargetFrameRate(fps);
}
}  // namespace

void GameCamera::DescribeFrameRate(engine::ClassBuilder<GameCamera>& c) {
    c.Field("FPS_Max", &GameCamera::FPS_Max)
        .Field("FPS_Mid", &GameCamera::FPS_Mid)
        .Field("FPS_Min", &GameCamera::FPS_Min);
}

bool GameCamera::OwnerIs(const engine::Ref<engine::Trackable>& entry, const engine::Trackable* owner) {
    return owner && entry.Get() == owner;
}

void GameCamera::Block(engine::Trackable* owner, Restrictions mask) {
    if (!owner) {
        engine::Log::Error("An input restriction needs an owner");
        return;
    }
    if (mask == Restrictions::None)
        Remove(MapRestrictions, owner);
    else
        Store(MapRestrictions, owner, mask);
    UpdateRestrictions();
}

void GameCamera::Block(Restrictions mask, bool forced) {
    if (forced) MapRestrictions.clear();
    Block(Instance(), mask);
}

void GameCamera::Unblock(engine::Trackable* owner) {
    Remove(MapRestrictions, owner);
    UpdateRestrictions();
}

void GameCamera::Unblock(bool forced) {
    if (forced) MapRestrictions.clear();
    Unblock(Instance());
}

void GameCamera::Allow(engine::Trackable* owner, Restrictions mask, std::shared_ptr<EntityList> entities,
                       std::shared_ptr<ObjectList> ui) {
    if (!owner) {
        engine::Log::Error("An input permission needs an owner");
        return;
    }
    Store(MapPermissions, owner, Permissions{mask, std::move(entities), std::move(ui)});
    UpdateRestrictions();
}

void GameCamera::Disallow(engine::Trackable* owner) {
    Remove(MapPermissions, owner);
    UpdateRestrictions();
}

void GameCamera::UpdateRestrictions() {
    const Restrictions old = currentRestrictions;
    Restrictions folded = Restrictions::None;
    bool destroyed = false;
    for (const auto& [owner, mask] : MapRestrictions) {
        if (owner)
            folded = folded | mask;
        else
            destroyed = true;
    }
    AllowedEntities.clear();
    AllowedUI.clear();
    // Permissions come after every mask, so an owner lifts bits that any other owner set.
    for (const auto& [owner, permission] : MapPermissions) {
        if (!owner) {
            destroyed = true;
            continue;
        }
        folded = folded & ~permission.Perm;
        AppendLive(AllowedEntities, permission.AllowedObjects);
        AppendLive(AllowedUI, permission.AllowedUI);
    }
    currentRestrictions = folded;
    if (destroyed) {
        engine::Log::Warning("Permission owner got destroyed!");
        RemoveDestroyed(MapPermissions);
        RemoveDestroyed(MapRestrictions);
    }
    GraphicRaycasterEx::OnRaycast.Unsubscribe(blockUIToken);
    blockUIToken = {};
    if (Has(currentRestrictions, Restrictions::UI)) {
        GameCamera* camera = Instance();
        if (!Has(old, Restrictions::UI) && camera && camera->IsFPSDynamic()) camera->SetFPSMax();
        blockUIToken = GraphicRaycasterEx::OnRaycast.Subscribe(&GameCamera::BlockUI);
    }
    Extensions::Execute(OnUpdateRestrictions);
}

GameCamera::Restrictions GameCamera::GetRestrictions(const engine::Trackable* owner) {
    for (const auto& [entry, mask] : MapRestrictions)
        if (OwnerIs(entry, owner)) return mask;
    return Restrictions::None;
}

void GameCamera::BlockUI(std::vector<engine::RaycastResult>& results, const engine::PointerEventData& /*data*/) {
    if (AllowedUI.empty()) {
        results.clear();
        return;
    }
    for (size_t i = results.size(); i-- > 0;)
        if (CheckUI(results[i].gameObject.Get())) results.erase(results.begin() + static_cast<std::ptrdiff_t>(i));
}

bool GameCamera::CheckUI(const engine::Object* object) {
    if (!object) return true;
    for (const engine::Ref<engine::Object>& allowed : AllowedUI) {
        const engine::Object* entry = allowed.Get();
        if (entry && object->IsChildOf(*entry)) return false;
    }
    return true;
}

bool GameCamera::CheckUINoChild(const engine::Object* object) {
    if (!object) return true;
    return std::none_of(AllowedUI.begin(), AllowedUI.end(),
                        [object](const engine::Ref<engine::Object>& allowed) { return allowed.Get() == object; });
}

void GameCamera::Awake() {
    StartUpFraming();
    routines = Owner().AddComponent<BehaviourBase>();
    engine::PreferenceStore& preferences = engine::PreferenceStore::Current();
    const int value = preferences.HasKey(kFpsPreference) ? preferences.GetInt(kFpsPreference, -1) : -1;
    // Never equal to a stored value, so the setter runs and applies it.
    targetFPS = -100;
    TargetFPS(value);
    StartUpPacing();
}

void GameCamera::OnDestroy() {
    // The glide runs on another behaviour and reads this one.
    if (BehaviourBase* host = routines.Get()) host->StopRoutine(glide_);
    glide_ = {};
    if (instance_ == this) instance_ = nullptr;
}

void GameCamera::LateUpdate() {
    FollowPress();
}

void GameCamera::TargetFPS(int value) {
    if (value == targetFPS) return;
    targetFPS = value;
    engine::PreferenceStore::Current().SetInt(kFpsPreference, value);
    if (value <= 0) {
        SetFPSMax();
        return;
    }
    SetEngineRate(value);
    if (BehaviourBase* host = routines.Get()) host->StopRoutine(glide_);
    glide_ = {};
}

void GameCamera::SetFPSMax() {
    if (BehaviourBase* host = routines.Get()) host->StopRoutine(glide_);
    glide_ = {};
    SetEngineRate(FPS_Max);
}

void GameCamera::SetFPSMin() {
    if (Has(currentRestrictions, Restrictions::UI)) return;
    BehaviourBase* host = routines.Get();
    if (host) host->StopRoutine(glide_);
    glide_ = engine::Behaviour::StartRoutineSafe(host, Glide());
}

void GameCamera::FollowPress() {
    if (!IsFPSDynamic()) return;
    const bool pressed = engine::Input::TouchCount() > 0 || engine::Input::GetMouseButton(0);
    if (pressed == pressedPrevious) return;
    pressedPrevious = pressed;
    if (pressed)
        SetFPSMax();
    else
        SetFPSMin();
}

engine::Routine GameCamera::Glide() {
    co_await engine::Wait::Seconds(2.0f);
    SetEngineRate(FPS_Mid);
    co_await engine::Wait::Seconds(10.0f);
    const float f0 = static_cast<float>(engine::FrameTime::Current().TargetFrameRate());
    const float step = 0.2f;
    float t = 0.0f;
    do {
        // nearbyint follows the default rounding mode, which rounds halves to even.
        SetEngineRate(static_cast<int>(std::nearbyint(f0 + (static_cast<float>(FPS_Min) - f0) * t)));
        t += engine::FrameTime::Current().Delta() * step;
        co_await engine::Wait::NextFrame();
    } while (t < 1.0f);
    SetEngineRate(FPS_Min);
    glide_ = {};
}

// ---- end of input restrictions and frame-rate policy ----

// ---- framing, touch dispatch, picking and conversions ----

namespace {

constexpr float kClickerRay = 500.0f;
constexpr float kClickableRay = 2000.0f;
constexpr int kMaxLookups = 101;

engine::Object* FirstHit(const engine::Ray& ray, float length, uint32_t mask) {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray, hit, length, mask)) return nullptr;
    return hit.object ? hit.object : (hit.collider ? &hit.collider->Owner() : nullptr);
}

engine::Object* GridObject(engine::Vector3 ground, int32_t depth) {
    MapSimple* grid = MapSimple::Instance();
    IMapObject* found = grid ? grid->GetObject(ground, depth) : nullptr;
    return found ? &found->MapGameObject() : nullptr;
}

engine::Ray MouseRayOf(const GameCamera* self) {
    engine::Camera* camera = self ? self->Camera() : nullptr;
    return camera ? ExtensionsVectors::MouseRay(*camera) : engine::Ray{};
}

// Where the ray meets the ground, at its signed distance.
engine::Vector3 GroundHit(const engine::Ray& ray) {
    float enter = 0.0f;
    GameCamera::GroundPlane.Raycast(ray, enter);
    return ray.GetPoint(enter);
}

bool IsLive(const engine::Object* object) {
    return object && !object->IsDestroying();
}

// Every active and enabled component of that one object that takes the call; neither parents nor children. A
// component that throws is an error line, and the rest still hear it.
template <class I>
void Deliver(engine::Object& object, void (I::*call)()) {
    if (!object.ActiveInHierarchy() || object.IsDestroying()) return;
    std::vector<engine::Ref<engine::Behaviour>> found;
    for (engine::Behaviour* b : object.Components()) {
        if (dynamic_cast<I*>(b) && b->IsActiveAndEnabled()) found.emplace_back(b);
    }
    const engine::Ref<engine::Object> keep(&object);
    for (const engine::Ref<engine::Behaviour>& ref : found) {
        if (!keep.Get() || keep->IsDestroying()) break;
        engine::Behaviour* b = ref.Get();
        if (!b || !b->IsActiveAndEnabled()) continue;
        try {
            (dynamic_cast<I*>(b)->*call)();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("tap delivery failed: ") + e.what(), b);
        }
    }
}

}  // namespace

void GameCamera::DescribeFraming(engine::ClassBuilder<GameCamera>& c) {
    c.Field("BubbleScale", &GameCamera::BubbleScale)
        .Field("Size4x3", &GameCamera::Size4x3)
        .Field("Pos4x3", &GameCamera::Pos4x3)
        .Field("Size2x1", &GameCamera::Size2x1)
        .Field("Pos2x1", &GameCamera::Pos2x1);
}

void GameCamera::StartUpFraming() {
    instance_ = this;
    camera_ = Owner().GetComponentInChildren<engine::Camera>(true);
    CameraActive(camera_.Get());
    UpdateCameraSize();
}

void GameCamera::StartUpPacing() {
    engine::FramePacing::SetMaxQueuedFrames(3);
    const float pitch = GetTransform().EulerAngles().x * 0.017453292f;
    heightPerCell = std::tan(pitch) * 1.4142135f;
}

void GameCamera::OnEnable() {
    instance_ = this;
    StopRoutine(touch_);
    touch_ = StartRoutine(ScrollControlRoutine());
}

void GameCamera::OnDisable() {
    StopRoutine(touch_);
    touch_ = {};
}

void GameCamera::UpdateCameraSize() {
    const float t =
        (static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height()) - 1.3333334f) /
        0.6666666f;
    if (engine::Camera* camera = Camera()) camera->SetOrthographicSize(Size4x3 + (Size2x1 - Size4x3) * t);
    GetTransform().SetPosition(Pos4x3 + (Pos2x1 - Pos4x3) * t);
}

engine::Camera* GameCamera::CameraActive() {
    const std::vector<engine::Camera*>& all = engine::Camera::All();
    GameCamera* self = Instance();
    engine::Camera* world = self ? self->Camera() : nullptr;
    if (all.size() <= 2) {
        engine::Camera* active = cameraActive_.Get();
        if (!active || !active->Enabled() || !active->Owner().ActiveInHierarchy()) cameraActive_ = world;
        return cameraActive_.Get();
    }
    for (size_t i = all.size(); i-- > 0;) {
        engine::Camera* tagged = all[i];
        if (tagged->Owner().CompareTag("MainCamera")) {
            // Switching disables the old camera, which leaves the list being read.
            CameraActive(tagged);
            return tagged;
        }
    }
    return world;
}

void GameCamera::CameraActive(engine::Camera* camera) {
    engine::Camera* old = cameraActive_.Get();
    if (old == camera) return;
    if (old && camera) old->SetEnabled(false);
    cameraActive_ = camera;
    if (!camera) return;
    camera->SetOrthographicTransparencySort(true);
    camera->SetDepthTexture(false);
    camera->SetEnabled(true);
    camera->Owner().SetTag("MainCamera");
}

// ---- the touch routine ----

engine::Routine GameCamera::ScrollControlRoutine() {
    bool isPressed = false;
    bool isDraggable = false;
    for (;;) {
        if (engine::Input::GetMouseButton(0) || engine::Input::TouchCount() > 0) {
            if (!isPressed) isDraggable = !IsPointerOverUIObject();
            isPressed = true;
            if (isDraggable) {
                if (!Has(currentRestrictions, Restrictions::Clicks)) ExtensionsCallbacks::Execute(PreClick);
                co_await engine::Wait::For(StartRoutine(ScrollDragRoutine()));
                isDraggable = false;
                co_await engine::Wait::NextFrame();
            }
        } else {
            isPressed = false;
        }
        isDraggable = false;
        co_await engine::Wait::NextFrame();
    }
}

engine::Routine GameCamera::ScrollDragRoutine() {
    const auto pointer = [] {
        const engine::Vector3 p = engine::Input::MousePosition();
        return engine::Vector3{p.x, p.y, 0.0f};
    };
    const auto sqrDistance = [](engine::Vector3 a, engine::Vector3 b) { return (a - b).SqrMagnitude(); };
    const engine::Vector3 dragStart = pointer();
    engine::Vector3 dragSwipe = dragStart;
    const int fingerId = engine::Input::TouchCount() > 0 ? engine::Input::GetTouch(0).fingerId : -1;
    bool cursorMoving = false;
    lastTarget = GetScreenPointObjectAuto();
    engine::Ref<engine::Object> targetPrev = lastTarget;
    Click(false);
    co_await engine::Wait::NextFrame();

    const float threshold = static_cast<float>(engine::Screen::Width()) / 1280.0f * 64.0f;
    const float moveThreshold = threshold * threshold;
    while (engine::Input::GetMouseButton(0)) {
        if (engine::Input::TouchCount() > 0 && engine::Input::GetTouch(0).fingerId != fingerId) co_return;
        if (GUIManager::AnyWindowsOpened(true, true, true)) co_return;
        if (!cursorMoving) {
            if (sqrDistance(dragStart, pointer()) > moveThreshold) {
                cursorMoving = true;
            } else {
                co_await engine::Wait::NextFrame();
                continue;
            }
        }
        lastTarget = GetScreenPointMapObject(0);
        if (lastTarget != targetPrev || sqrDistance(dragSwipe, pointer()) > moveThreshold) {
            targetPrev = lastTarget;
            dragSwipe = pointer();
            Click(false);
        }
        ExtensionsCallbacks::Execute(OnSwipe);
        co_await engine::Wait::NextFrame();
    }
    if (!cursorMoving) Click(true);
}

bool GameCamera::IsPointerOverUIObject() {
    engine::EventSystem* events = engine::EventSystem::Current();
    if (!events) return true;
    static std::vector<engine::RaycastResult> results;
    engine::PointerEventData data;
    const engine::Vector3 mouse = engine::Input::MousePosition();
    data.position = {mouse.x, mouse.y};
    results.clear();
    events->RaycastAll(data, results);
    const bool over = !results.empty();
    results.clear();
    return over;
}

// ---- click dispatch ----

void GameCamera::Click(bool initial) {
    const bool clicksEnabled = !Has(currentRestrictions, Restrictions::Clicks);
    engine::Object* picked = lastTarget.Get();
    if (!IsLive(picked)) {
        currentDepth = 0;
        if (clicksEnabled && onEmptySpaceClick) onEmptySpaceClick();
        ExtensionsCallbacks::Execute(OnClick, nullptr, clicksEnabled);
        return;
    }
    engine::Transform* target = &picked->GetTransform();
    const engine::Ref<engine::Object> keep(picked);
    ExtensionsCallbacks::Execute(OnClick, target, clicksEnabled);
    if (!keep.Get()) return;
    if (!CheckClickedObject(target, false) || !target) return;
    engine::Object& object = target->Owner();
    if (initial) {
        Deliver<IClickable>(object, &IClickable::OnTap);
    } else {
        Deliver<ISwipeable>(object, &ISwipeable::OnSwipe);
    }
}

bool GameCamera::CheckClickedObject(engine::Transform*& target, bool isLongPress) {
    if (Has(currentRestrictions, Restrictions::Clicks)) {
        engine::Object* object = target ? &target->Owner() : nullptr;
        bool allowed = false;
        if (!AllowedEntities.empty() && object) {
            auto* view = object->GetComponent<EntityView>();
            EntityBase* entity = view ? view->Entity.Get() : nullptr;
            allowed = entity && std::any_of(AllowedEntities.begin(), AllowedEntities.end(),
                                            [entity](const engine::Ref<EntityBase>& e) { return e.Get() == entity; });
        }
        if (!allowed && !AllowedUI.empty() && object) {
            allowed = std::any_of(AllowedUI.begin(), AllowedUI.end(),
                                  [object](const engine::Ref<engine::Object>& o) { return o.Get() == object; });
        }
        if (!allowed) return false;
    }
    const auto filters = ClickTransfer.Snapshot();
    if (!filters) return true;
    for (const auto& filter : *filters) {
        filter.function(target, isLongPress);
        if (!target || !IsLive(&target->Owner())) {
            target = nullptr;
            return false;
        }
    }
    return true;
}

// ---- picking ----

engine::Object* GameCamera::GetScreenPointCollider(const engine::Ray& ray) {
    if (engine::Object* hit = FirstHit(ray, kClickerRay, LayersManager::clicker())) return hit;
    return FirstHit(ray, kClickableRay, LayersManager::clickable() | LayersManager::area());
}

engine::Object* GameCamera::GetScreenPointCollider() {
    return GetScreenPointCollider(MouseRayOf(this));
}

engine::Object* GameCamera::GetScreenPointMapObject(const engine::Ray& ray, int32_t depth) {
    return GridObject(GroundHit(ray), depth);
}

engine::Object* GameCamera::GetScreenPointMapObject(int32_t depth) {
    return GetScreenPointMapObject(MouseRayOf(this), depth);
}

engine::Object* GameCamera::GetScreenPointObject(const engine::Ray& ray, int32_t depth) {
    if (engine::Object* hit = GetScreenPointCollider(ray)) return hit;
    return GetScreenPointMapObject(ray, depth);
}

engine::Object* GameCamera::GetScreenPointObject(int32_t depth) {
    return GetScreenPointObject(MouseRayOf(this), depth);
}

engine::Object* GameCamera::GetScreenPointObjectAuto() {
    const engine::Ray ray = MouseRayOf(this);
    engine::Object* fallback = nullptr;
    if (engine::Object* hit = GetScreenPointCollider(ray)) {
        currentDepth = 0;
        if (hit != lastTarget.Get()) {
            lastTarget = hit;
            return hit;
        }
        // The same object tapped again: look beneath it in the grid first.
        fallback = hit;
        lastTarget = nullptr;
    }
    int32_t depth = currentDepth;
    engine::Object* found = nullptr;
    for (int lookup = 0; lookup < kMaxLookups; ++lookup) {
        found = GetScreenPointMapObject(ray, depth);
        if (found && found == lastTarget.Get()) {
            currentDepth = depth + 1;
            depth = currentDepth;
            continue;
        }
        if (found) {
            lastTarget = found;
            return found;
        }
        currentDepth = 0;
        lastTarget = GetScreenPointObject(ray, 0);
        return lastTarget.Get() ? lastTarget.Get() : fallback;
    }
    engine::Log::Error("Infinite loop detected...", this);
    return found;
}

std::vector<engine::Object*> GameCamera::GetScreenPointObjects(int32_t depth) {
    const engine::Ray ray = MouseRayOf(this);
    std::vector<engine::Object*> out;
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(ray, kClickerRay, LayersManager::clickable())) {
        engine::Object* object = hit.object ? hit.object : (hit.collider ? &hit.collider->Owner() : nullptr);
        if (object) out.push_back(object);
    }
    if (MapSimple* grid = MapSimple::Instance()) {
        for (IMapObject* found : grid->GetObjects(GroundHit(ray), depth))
            out.push_back(&found->MapGameObject());
    }
    return out;
}

bool GameCamera::PointRayContainsObject(const engine::Object* object) {
    if (!object) return false;
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(MouseRayOf(this), kClickerRay, LayersManager::clickable())) {
        const engine::Object* hitObject = hit.object ? hit.object : (hit.collider ? &hit.collider->Owner() : nullptr);
        if (hitObject == object) return true;
    }
    return false;
}

// ---- conversions ----

engine::Vector3 GameCamera::PointViewport2World(engine::Vector3 viewport, engine::Camera* camera) {
    if (!camera) {
        GameCamera* self = Instance();
        camera = self ? self->Camera() : nullptr;
    }
    if (!camera) return {};
    const engine::Vector3 ground = GroundHit(camera->ViewportPointToRay({viewport.x, viewport.y, 0.0f}));
    return {ground.x, 0.0f, ground.z};
}

engine::Vector3 GameCamera::PointScreen2World(engine::Vector3 screen, engine::Camera* camera) {
    return PointViewport2World({screen.x / static_cast<float>(engine::Screen::Width()),
                                screen.y / static_cast<float>(engine::Screen::Height()), 0.0f},
                               camera);
}

engine::Vector3 GameCamera::PointMouse() {
    return PointScreen2World(engine::Input::MousePosition(), nullptr);
}

engine::Vector3 GameCamera::PointCamera() {
    return PointViewport2World({0.5f, 0.5f, 0.0f}, nullptr);
}

engine::Vector3 GameCamera::PointRaycast(engine::Vector3 world, engine::Camera* camera) {
    if (!camera) {
        GameCamera* self = Instance();
        camera = self ? self->Camera() : nullptr;
    }
    if (!camera) return {};
    const engine::Vector3 forward = camera->GetTransform().Forward();
    return GroundHit(engine::Ray(world, world.y >= 0.0f ? -forward : forward));
}

engine::Vector3 GameCamera::PointObject2Screen(const engine::Transform* transform) {
    if (!transform) return engine::Input::MousePosition();
    const engine::Object& object = transform->Owner();
    engine::Camera* camera = object.GetComponent<engine::RectTransform>() ? GUIManager::Camera() : CameraActive();
    if (!camera) return {};
    const engine::Vector3 screen = camera->WorldToScreenPoint(transform->Position());
    return {screen.x, screen.y, 0.0f};
}

engine::Vector3 GameCamera::PointScreen2FakeGUI(engine::Vector3 screen) {
    engine::Camera* camera = CameraActive();
    if (!camera) return {};
    return camera->ScreenPointToRay({screen.x, screen.y, 0.0f}).GetPoint(100.0f);
}

engine::Vector3 GameCamera::PointObject2FakeGUI(const engine::Transform* transform) {
    return PointScreen2FakeGUI(PointObject2Screen(transform));
}

engine::Vector3 GameCamera::PointHeightOffset(float height) const {
    // A camera without pitch shows no height on the ground.
    if (heightPerCell == 0.0f) return {};
    return {-height / heightPerCell, 0.0f, -height / heightPerCell};
}

engine::Vector3 GameCamera::PointHeightOffset(const MapObject* object) const {
    if (!object) return {};
    return PointHeightOffset(object->MapSize().y / 2.0f);
}

engine::Vector3 GameCamera::PointFlattenHeight(engine::Vector3 world) const {
    return engine::Vector3{world.x, 0.0f, world.z} + PointHeightOffset(world.y);
}

bool GameCamera::PointCenter(const std::vector<engine::Ref<engine::Object>>& targets, engine::Vector3& center) const {
    engine::Vector3 sum;
    int count = 0;
    for (size_t i = targets.size(); i-- > 0;) {
        const engine::Object* target = targets[i].Get();
        if (!target) continue;
        const engine::Vector3 p = target->GetTransform().Position();
        sum += engine::Vector3{p.x, 0.0f, p.z};
        ++count;
    }
    if (count == 0) return false;
    center = sum / static_cast<float>(count);
    return true;
}

float GameCamera::SqrDistanceToPivot(engine::Vector3 position) {
    return (position - PointCamera()).SqrMagnitude();
}

engine::Object* GameCamera::FindNearest(const std::vector<engine::Ref<engine::Object>>& objects) const {
    engine::Object* nearest = nullptr;
    float best = 0.0f;
    for (const engine::Ref<engine::Object>& ref : objects) {
        engine::Object* object = ref.Get();
        if (!object) continue;
        const float d = SqrDistanceToPivot(object->GetTransform().Position());
        if (!nearest || d < best) {
            nearest = object;
            best = d;
        }
    }
    return nearest;
}

void GameCamera::SortByDistance(std::vector<EntityBase*>& entities, engine::Vector3 center) const {
    const auto distance = [center](const EntityBase* e) {
        return e ? (e->ViewObjectPosition() - center).SqrMagnitude() : 0.0f;
    };
    std::sort(entities.begin(), entities.end(),
              [&](const EntityBase* a, const EntityBase* b) { return distance(a) < distance(b); });
}

// ---- end of framing, touch dispatch, picking and conversions ----
