/*
 * Folds the input restrictions and permissions of many owners into one mask, and sets the engine's
 * frame rate from a stored preference or from whether the player is pressing. UpdateRestrictions
 * rebuilds the mask and the allowed lists from the static tables and hooks the raycast filter in
 * or out. The two halves meet there: a new UI restriction raises a dynamic rate to its maximum,
 * and SetFPSMin does nothing while the restriction holds. A press raises the rate at once, a
 * release starts a slow glide down.
 */
#include "world/GameCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/io/PreferenceStore.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "engine/time/FrameTime.h"
#include "engine/ui/RaycastResult.h"
#include "entities/EntityBase.h"
#include "foundation/Extensions.h"
#include "visuals/BehaviourBase.h"
#include "world/input/GraphicRaycasterEx.h"

REGISTER_CLASS(GameCamera, engine::Behaviour)

void GameCamera::Describe(engine::ClassBuilder<GameCamera>& c) {
    DescribeFrameRate(c);
}

// ---- input restrictions and frame-rate policy ----

namespace {
constexpr const char* kFpsPreference = "fps";
Callback<void(GraphicRaycasterEx::ResultList&, const engine::PointerEventData&)>::Token blockUIToken;

// Keeps one entry per owner: a second call replaces the value, so two masks of the same owner
// don't add up. The owner must not be null, as an entry whose owner was destroyed reads as null
// and would match.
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

// A null owner removes nothing; without that test it would match the entries of destroyed owners.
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
    // The camera stands as owner for masks set without one, so this replaces the last such mask
    // and leaves other owners' masks in place.
    Block(Instance(), mask);
}

void GameCamera::Unblock(engine::Trackable* owner) {
    Remove(MapRestrictions, owner);
    UpdateRestrictions();
}

void GameCamera::Unblock(bool forced) {
    // Drops the restrictions of all owners; permissions stay.
    if (forced) MapRestrictions.clear();
    Unblock(Instance());
}

void GameCamera::Allow(engine::Trackable* owner, Restrictions mask, std::shared_ptr<EntityList> entities,
                       std::shared_ptr<ObjectList> ui) {
    if (!owner) {
        engine::Log::Error("An input permission needs an owner");
        return;
    }
    // The lists are shared, not copied, so a later change to one shows at the next
    // UpdateRestrictions.
    Store(MapPermissions, owner, Permissions{mask, std::move(entities), std::move(ui)});
    UpdateRestrictions();
}

void GameCamera::Disallow(engine::Trackable* owner) {
    Remove(MapPermissions, owner);
    UpdateRestrictions();
}

// Starts from nothing on each call, so taking out one owner can't lift a bit that another still
// holds. Entries of destroyed owners add nothing and are erased after the loops, since erasing
// inside them would break the iteration.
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
    // Dropping the old subscription first keeps BlockUI from being registered twice.
    GraphicRaycasterEx::OnRaycast.Unsubscribe(blockUIToken);
    blockUIToken = {};
    if (Has(currentRestrictions, Restrictions::UI)) {
        GameCamera* camera = Instance();
        // Only the change from unrestricted to restricted raises the rate; later calls with UI
        // still set leave it alone.
        if (!Has(old, Restrictions::UI) && camera && camera->IsFPSDynamic()) camera->SetFPSMax();
        blockUIToken = GraphicRaycasterEx::OnRaycast.Subscribe(&GameCamera::BlockUI);
    }
    Extensions::Execute(OnUpdateRestrictions);
}

// Gives the owner's own mask as stored, with no permissions taken off, and None for a null or
// unknown owner.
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
    // Goes from the back, so an erase moves only hits that were already checked.
    for (size_t i = results.size(); i-- > 0;)
        if (CheckUI(results[i].gameObject.Get())) results.erase(results.begin() + static_cast<std::ptrdiff_t>(i));
}

// True means blocked, which includes a null object. One listed entry that the object is a child of
// is enough to let it through.
bool GameCamera::CheckUI(const engine::Object* object) {
    if (!object) return true;
    for (const engine::Ref<engine::Object>& allowed : AllowedUI) {
        const engine::Object* entry = allowed.Get();
        if (entry && object->IsChildOf(*entry)) return false;
    }
    return true;
}

// Stricter than CheckUI: only a listed object itself passes, not the objects below it.
bool GameCamera::CheckUINoChild(const engine::Object* object) {
    if (!object) return true;
    return std::none_of(AllowedUI.begin(), AllowedUI.end(),
                        [object](const engine::Ref<engine::Object>& allowed) { return allowed.Get() == object; });
}

void GameCamera::Awake() {
    instance_ = this;
    routines = Owner().AddComponent<BehaviourBase>();
    engine::PreferenceStore& preferences = engine::PreferenceStore::Current();
    const int value = preferences.HasKey(kFpsPreference) ? preferences.GetInt(kFpsPreference, -1) : -1;
    // Never equal to a stored value, so the setter runs and applies it.
    targetFPS = -100;
    TargetFPS(value);
}

void GameCamera::OnDestroy() {
    // The glide runs on another behaviour and reads this one.
    if (BehaviourBase* host = routines.Get()) host->StopRoutine(glide_);
    glide_ = {};
    // A camera that woke later may have taken the slot already, and must keep it.
    if (instance_ == this) instance_ = nullptr;
}

void GameCamera::LateUpdate() {
    FollowPress();
}

// A value above 0 is a fixed rate, so a running glide is stopped or it would soon overwrite it.
// With 30 the engine gets 30; with -1 it gets FPS_Max. Either value is stored.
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
    // A glide left running would pull the rate down again at its next step.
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
    // Acts on changes only: restarting the glide on each idle frame would keep it in its first
    // wait forever.
    if (pressed == pressedPrevious) return;
    pressedPrevious = pressed;
    if (pressed)
        SetFPSMax();
    else
        SetFPSMin();
}

// After a release the rate holds for 2 seconds, stays at FPS_Mid for 10, then falls evenly to
// FPS_Min in about 5, as t grows by 0.2 a second.
engine::Routine GameCamera::Glide() {
    co_await engine::Wait::Seconds(2.0f);
    SetEngineRate(FPS_Mid);
    co_await engine::Wait::Seconds(10.0f);
    const float f0 = static_cast<float>(engine::FrameTime::Current().TargetFrameRate());
    const float step = 0.2f;
    float t = 0.0f;
    // From 30 down to an FPS_Min of 15, t = 0.5 gives 22.5, which is set as 22.
    do {
        // nearbyint follows the default rounding mode, which rounds halves to even.
        SetEngineRate(static_cast<int>(std::nearbyint(f0 + (static_cast<float>(FPS_Min) - f0) * t)));
        t += engine::FrameTime::Current().Delta() * step;
        co_await engine::Wait::NextFrame();
    } while (t < 1.0f);
    // The loop ends once t reaches 1 without applying it, so the final rate is set here.
    SetEngineRate(FPS_Min);
    glide_ = {};
}

// ---- end of input restrictions and frame-rate policy ----
