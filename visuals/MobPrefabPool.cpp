/*
 * Shows one copy of a template at a time in an interface slot and recycles hidden copies by name.
 * Init calls Pull, which puts the previous copy away, takes a hidden one or makes a new one,
 * places it and activates it; the animation loop then starts. Deinit, or disabling the slot with
 * autoDespawn set, sends the copy back through Push. The pool of hidden copies is shared by all
 * slots, while lastUsed lets a slot bring its template back when enabled again.
 */
#include "visuals/MobPrefabPool.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/ClassRegistry.h"
#include "entities/EntityBase.h"
#include "foundation/EntityData.h"
#include "foundation/ExtensionsRoutines.h"
#include "visuals/Billboard.h"
#include "world/walkers/UnitAppearance.h"
#include "world/walkers/UnitAppearanceConfig.h"
#include "world/walkers/YardUnit.h"

REGISTER_CLASS(MobPrefabPool, engine::Behaviour)

namespace {
// The interface layer, which the interface camera draws.
constexpr int kInterfaceLayer = 5;
// The slot waits this long before its first showing, so that the window around it has laid itself out.
constexpr float kFirstShowingDelay = 0.1f;

template <class T>
void DisableOnRoot(engine::Object& object) {
    if (T* component = object.GetComponent<T>()) component->SetEnabled(false);
}

void SetLayerInTree(engine::Object& object, int layer) {
    object.SetLayer(layer);
    for (engine::Object* child : object.Children())
        SetLayerInTree(*child, layer);
}
}  // namespace

void MobPrefabPool::Describe(engine::ClassBuilder<MobPrefabPool>& c) {
    c.Field("prefabParent", &MobPrefabPool::prefabParent)
        .Field("prefabDefault", &MobPrefabPool::prefabDefault)
        .Field("firstAnimation", &MobPrefabPool::firstAnimation)
        .Field("autoDespawn", &MobPrefabPool::autoDespawn);
}

// The shown copy and the running routines are not taken over: they belong to the original slot,
// and sharing them would let two slots put away the same object.
MobPrefabPool::MobPrefabPool(const MobPrefabPool& other)
    : engine::Behaviour(other),
      prefabParent(other.prefabParent),
      prefabDefault(other.prefabDefault),
      firstAnimation(other.firstAnimation),
      autoDespawn(other.autoDespawn),
      lastUsed(other.lastUsed) {}

// One static list serves every slot. It holds references that read as none once a copy is
// destroyed, and TakeHidden sweeps those out.
std::vector<engine::Ref<engine::Object>>& MobPrefabPool::prefabPool() {
    static std::vector<engine::Ref<engine::Object>> pool;
    return pool;
}

engine::Object* MobPrefabPool::Init(engine::Object* templ) {
    // An explicit showing overrules the delayed one, which would otherwise still fire later.
    CancelDelayedInit();
    lastUsed = templ;
    // A null template is remembered as nothing to bring back, but a copy already shown stays up.
    if (!templ) return nullptr;
    currentPrefab_ = Pull(*templ);
    StartClickerAnim(firstAnimation);
    return CurrentPrefab();
}

engine::Object* MobPrefabPool::Init(const EntityBase* entity) {
    if (!entity) return nullptr;
    const EntityData* definition = entity->GetEntityData();
    // A null entity changes nothing, whereas an entity without a definition or prefab goes on as a
    // null template.
    return Init(definition ? definition->prefab.Get() : nullptr);
}

void MobPrefabPool::Deinit() {
    // Forgetting the template keeps the next enable from bringing it back; a delayed showing still
    // pending then finds nothing to show.
    lastUsed = nullptr;
    StopRoutine(mobAnimatorRoutine);
    mobAnimatorRoutine.Reset();
    Push();
}

void MobPrefabPool::Deinit(engine::Object* newParent) {
    // Deinit clears currentPrefab_, so the copy is remembered first. It is in the pool by the time
    // it moves, and stays hidden under the new parent.
    engine::Ref<engine::Object> shown = currentPrefab_;
    Deinit();
    if (newParent && shown) shown->SetParent(newParent, false);
}

void MobPrefabPool::RestartClickerAnim(const StringHashed& animation) {
    if (!CurrentPrefab()) return;
    StartClickerAnim(animation.IsDefined() ? animation : firstAnimation);
}

void MobPrefabPool::StartClickerAnim(const StringHashed& animation) {
    engine::Object* shown = CurrentPrefab();
    UnitAppearance::StartAnimationLoop(shown ? shown->GetComponent<UnitAppearance>() : nullptr, *this,
                                       mobAnimatorRoutine, animation);
}

engine::Object* MobPrefabPool::Pull(engine::Object& templ) {
    // Equal names count as the same template, and the copy is returned as it stands, without being
    // placed or scaled again.
    if (engine::Object* shown = CurrentPrefab(); shown && shown->Name() == templ.Name()) return shown;
    Push();
    bool unitLook = false;
    engine::Object* copy = TakeHidden(templ.Name());
    if (copy) {
        unitLook = copy->GetComponent<UnitAppearance>() != nullptr;
    } else {
        copy = MakeCopy(templ, unitLook);
    }
    engine::Object* parent = prefabParent ? prefabParent.Get() : &Owner();
    copy->SetParent(parent, false);
    copy->GetTransform().SetLocalPosition(engine::Vector3::Zero());
    ApplyScale(*copy, unitLook, templ.Name());
    // This sets the world rotation, so it has to follow the change of parent, whose rotation would
    // otherwise be added.
    copy->GetTransform().SetRotation(engine::Quaternion::Identity());
    // Activation comes last, so the copy is never active in its old place or at its old scale.
    copy->SetActive(true);
    return copy;
}

void MobPrefabPool::Push() {
    engine::Object* shown = CurrentPrefab();
    currentPrefab_ = nullptr;
    // A copy going down with its window has nothing left to reuse.
    if (!shown || shown->IsDestroying() || shown->IsDestroyPending()) return;
    prefabPool().emplace_back(shown);
    shown->SetActive(false);
}

engine::Object* MobPrefabPool::TakeHidden(const std::string& name) {
    auto& pool = prefabPool();
    // Walking from the back means an erase shifts only entries already visited, and the copy
    // hidden last is found first. The test before the decrement ends the loop at index 0 without
    // wrapping the unsigned counter.
    for (size_t i = pool.size(); i-- > 0;) {
        engine::Object* copy = pool[i].Get();
        if (!copy) {
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (copy->Name() != name) continue;
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
        return copy;
    }
    return nullptr;
}

engine::Object* MobPrefabPool::MakeCopy(engine::Object& templ, bool& unitLook) {
    engine::Object* copy = engine::Object::Instantiate(templ);
    // Pull and TakeHidden match by name, so the copy must carry exactly the template's name.
    copy->SetName(templ.Name());
    // Only the root walks, turns to the camera and takes clicks; the look below keeps its animator.
    unitLook = copy->GetComponent<UnitAppearance>() != nullptr;
    // These are switched off once, when the copy is made; a copy taken from the pool is not
    // treated again.
    DisableOnRoot<UnitAppearance>(*copy);
    DisableOnRoot<Billboard>(*copy);
    DisableOnRoot<YardUnit>(*copy);
    DisableOnRoot<engine::BoxCollider>(*copy);
    // The picture faces the interface camera as it stands, not the town's camera.
    if (Billboard* billboard = copy->GetComponentInChildren<Billboard>(true)) {
        billboard->Owner().GetTransform().SetLocalRotation(engine::Quaternion::Identity());
        billboard->SetEnabled(false);
    }
    SetLayerInTree(*copy, kInterfaceLayer);
    copy->SetActive(false);
    return copy;
}

// Sizes a unit by the inverse of its configured height and mirrors it unless the config says it is
// already inverted: height 2 gives (-0.5, 0.5, 0.5), or (0.5, 0.5, 0.5) when inverted. Copies
// without a unit look get scale 1, and so does the height when there is no config.
void MobPrefabPool::ApplyScale(engine::Object& copy, bool unitLook, const std::string& templateName) {
    if (!unitLook) {
        copy.GetTransform().SetLocalScale(engine::Vector3::One());
        return;
    }
    float x = -1.0f;
    float height = 1.0f;
    if (const auto* config = copy.GetComponent<UnitAppearanceConfig>()) {
        x = config->IsInvertedHorizontal ? 1.0f : -1.0f;
        height = config->Height;
    }
    // Written as a negation so that a height that is not a number is caught as well.
    if (!(height > 0.0f)) {
        // A height of 0 or less would give an endless or upside-down figure.
        engine::Log::Warning("MobPrefabPool: the unit '" + templateName + "' has the height " + std::to_string(height) +
                             "; its copy is shown at height 1");
        height = 1.0f;
    }
    copy.GetTransform().SetLocalScale(engine::Vector3(x, 1.0f, 1.0f) / height);
}

// With autoDespawn the default is only noted and shown after the delay; otherwise it is shown at
// once, unless an earlier Init has already put a copy up.
void MobPrefabPool::Awake() {
    if (!prefabDefault) return;
    if (autoDespawn) {
        lastUsed = prefabDefault;
        delayedInitRoutine = ExtensionsRoutines::CallTimeout(
            engine::Ref<engine::Behaviour>(this),
            [this] {
                // The handle must be cleared first, because EnableStep does nothing while it
                // counts as running.
                delayedInitRoutine.Reset();
                EnableStep();
            },
            kFirstShowingDelay);
    } else if (!CurrentPrefab()) {
        Init(prefabDefault.Get());
    }
}

void MobPrefabPool::OnEnable() {
    EnableStep();
}

void MobPrefabPool::EnableStep() {
    // An enable during the initial wait stops here, and the timer calls this step again when it
    // ends.
    if (delayedInitRoutine.IsRunning()) return;
    if (autoDespawn && !CurrentPrefab() && lastUsed) Init(lastUsed.Get());
    RestartClickerAnim();
}

void MobPrefabPool::OnDisable() {
    // Disabling during the wait drops the timer but keeps lastUsed, so the next enable shows the
    // template without delay.
    CancelDelayedInit();
    if (autoDespawn) Push();
}

void MobPrefabPool::CancelDelayedInit() {
    if (delayedInitRoutine) StopRoutine(delayedInitRoutine);
    delayedInitRoutine.Reset();
}
