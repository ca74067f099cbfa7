/*
 * Gives a town entity its body on the map: colliders, footprint, mirroring, scale animations and
 * the lift shown while it is selected. Enabling puts the object into a shared list that Map walks,
 * and Init reads the entity's data, sets up the colliders and announces the place through
 * Map::ApplyNavArea. Taps and swipes go to the data, while a long press goes out through a static
 * hook on which Map builds its drag. The scale animations and the mirror work from baseScale,
 * which Awake settles, so Awake has to come before them.
 */
#include "world/MapObject.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "entities/EntityBase.h"
#include "entities/components/ComponentMapObjectData.h"
#include "foundation/ExtensionsCallbacks.h"
#include "foundation/ExtensionsVectors.h"
#include "visuals/Billboard.h"
#include "visuals/FloatLinearTweener.h"
#include "visuals/TweenScaleMulti.h"
#include "visuals/TweenScaleSquash.h"
#include "world/EntityView.h"
#include "world/Map.h"
#include "world/input/LayersManager.h"

REGISTER_CLASS(MapObject, engine::Behaviour)

using engine::Vector3;

void MapObject::Describe(engine::ClassBuilder<MapObject>& c) {
    c.Field("Draggable", &MapObject::Draggable)
        .Field("GroupMask", &MapObject::GroupMask)
        .Field("Penalty", &MapObject::Penalty)
        .Field("Is2DRoot", &MapObject::Is2DRoot)
        .Field("ScalingRoot", &MapObject::ScalingRoot);
}

// A copy takes what a template presets; everything the object learns at run time starts afresh.
MapObject::MapObject(const MapObject& other)
    : engine::Behaviour(other),
      IMapObject(other),
      IClickable(other),
      ISwipeable(other),
      IClickChargeable(other),
      Draggable(other.Draggable),
      GroupMask(other.GroupMask),
      Penalty(other.Penalty),
      Is2DRoot(other.Is2DRoot),
      ScalingRoot(other.ScalingRoot),
      baseScale(other.baseScale) {}

MapObject::~MapObject() {
    // After OnDestroy the reference is already empty and nothing happens here; otherwise the
    // entity would keep a handler that holds a bare this.
    if (EntityBase* entity = entity_.Get()) entity->OnThisEntityDestroy.Unsubscribe(destroyToken_);
}

// ---- the data's say ----

MapObject::Type MapObject::ObjectType() const {
    // Without data the object counts as a walker, so IsDynamic holds and SetCollider gives it a
    // trigger box of its own.
    return data ? data->ObjectType : Type::FreeWalker;
}

MapObject::AreaType MapObject::AreaMethod() const {
    return data ? data->AreaMethod : AreaType::NoCheck;
}

bool MapObject::UseSafety() const {
    return data && data->UseSafety;
}

bool MapObject::Storeable() const {
    return data && data->Storeable;
}

Vector3 MapObject::Size() const {
    return data ? data->MapSize() : Vector3{};
}

bool MapObject::IsDynamic() const {
    if (data && data->IsDynamic) return true;
    const Type type = ObjectType();
    return type == Type::FreeWalker || type == Type::YardUnit;
}

// The box reaches from ColliderSinkHeight below the position up to size.y above it. With a height
// of 2 and a sink of 0.5, say, the centre lies 0.75 up and the box is 2.5 high, from -0.5 to 2.
engine::Bounds MapObject::BoundingBoxCeiledFor(Vector3 position, Vector3 size) {
    return engine::Bounds(position + Vector3{0.0f, (size.y - ColliderSinkHeight) / 2.0f, 0.0f},
                          Vector3{size.x, size.y + ColliderSinkHeight, size.z});
}

engine::Object* MapObject::BubbleNode() const {
    EntityView* view = View.Get();
    return view ? view->BubbleNode() : nullptr;
}

// ---- life ----

void MapObject::Awake() {
    if (const int layer = LayersManager::clickableLayer(); layer >= 0) Owner().SetLayer(layer);
    if (engine::Object* root = ScalingRoot.Get()) {
        // The scale is kept without its signs; RestoreScale takes those from the current scale.
        baseScale = ExtensionsVectors::Abs(root->GetTransform().LocalScale());
        return;
    }
    Billboard* billboard = Owner().GetComponentInChildren<Billboard>(true);
    if (!billboard) {
        Is2DRoot = false;
        ScalingRoot = &Owner();
        baseScale = Vector3::One();
    } else {
        Is2DRoot = true;
        ScalingRoot = &billboard->Owner();
        baseScale = ExtensionsVectors::Abs(billboard->GetTransform().LocalScale());
    }
}

namespace {

// A town leaving disables its map objects in the order they came, each from the front of the list: erasing each
// there made a town's leaving quadratic. A leaving object leaves a hole instead, and the list closes up, in
// order, when it is read or once half of it is holes.
struct ObjectList {
    std::vector<MapObject*> objects;
    size_t holes = 0;
};

// Never destroyed: objects still disable at the exit of a program whose scene is torn down after the statics.
ObjectList& EnabledObjects() {
    static ObjectList* const list = new ObjectList;
    return *list;
}

}  // namespace

// Closing the holes first means a caller starts with no null entries. The reference stays tied to
// the live list, so a caller that may enable or disable objects on the way has to walk a copy, as
// Map does.
const std::vector<MapObject*>& MapObject::Objects() {
    ObjectList& list = EnabledObjects();
    if (list.holes != 0) CloseUpObjects();
    return list.objects;
}

void MapObject::CloseUpObjects() {
    ObjectList& list = EnabledObjects();
    std::erase(list.objects, nullptr);
    list.holes = 0;
    // OnDisable finds an object's slot by this index, so the numbers must follow each shift: when
    // [A, null, B] closes up, B goes from 2 to 1.
    for (size_t i = 0; i < list.objects.size(); ++i)
        list.objects[i]->listIndex_ = i;
}

void MapObject::OnEnable() {
    ObjectList& list = EnabledObjects();
    listIndex_ = list.objects.size();
    list.objects.push_back(this);
}

void MapObject::OnDisable() {
    RestoreScale();
    ObjectList& list = EnabledObjects();
    // The slot must still name this object, so a second disable cannot count a hole twice or empty
    // another object's slot.
    if (listIndex_ < list.objects.size() && list.objects[listIndex_] == this) {
        list.objects[listIndex_] = nullptr;
        ++list.holes;
        // With 8 slots the fourth hole closes the list and leaves 4 objects, so the cost of
        // closing is spread over many removals.
        if (list.holes * 2 >= list.objects.size()) CloseUpObjects();
    }
    listIndex_ = kNotListed;
    ExtensionsCallbacks::Execute(OnRemove, this);
}

void MapObject::OnDestroy() {
    if (EntityBase* entity = entity_.Get()) entity->OnThisEntityDestroy.Unsubscribe(destroyToken_);
    entity_ = nullptr;
}

engine::Object& MapObject::RootObject() const {
    engine::Object* root = ScalingRoot.Get();
    return root ? *root : Owner();
}

// The rest scale with the signs of the current one: animations are cut short, a mirror stays.
void MapObject::RestoreScale() {
    engine::Object* root = ScalingRoot.Get();
    if (!root) return;
    // A base of (1, 1, 1) and a current scale of (-0.3, 0.5, 1) give (-1, 1, 1).
    const Vector3 sign = ExtensionsVectors::Sign(root->GetTransform().LocalScale());
    root->GetTransform().SetLocalScale(Vector3::Scale(baseScale, sign));
}

// The first call binds the object to its entity, so the subscription is made once; a later one
// only restores the scale and registers the place again. Both end with the appearance animation.
void MapObject::Init() {
    if (!isInitialized_) {
        isInitialized_ = true;
        EntityBase* entity = data ? data->Entity() : nullptr;
        View = entity ? entity->ViewObject.Get() : nullptr;
        if (entity) {
            entity_ = entity;
            destroyToken_ = entity->OnThisEntityDestroy.Subscribe([this](bool clearing) { OnEntityDestroy(clearing); });
        }
        mapSize_ = data ? ExtensionsVectors::CeilXZ(data->MapSize()) : Vector3{};
        const float mean = mapSize_.z * 0.5f + mapSize_.x * 0.5f;
        // Larger footprints move less: a mean side of 3 or less gives 1, and 6 by 6 gives 3 / 6 =
        // 0.5. A zero mean is kept out of the division.
        animationKoef = mean > 0.0f ? std::min(1.0f, 3.0f / mean) : 1.0f;
        if (IsClickable()) {
            SetCollider();
        } else {
            // SetCollider is put off here, and with it the grid and OnInit, until
            // IsClickable(true) calls it.
            for (engine::BoxCollider* box : Owner().GetComponents<engine::BoxCollider>())
                box->SetEnabled(false);
        }
    } else {
        RestoreScale();
        ApplyToMap(false);
    }
    PlayAppearance();
}

void MapObject::OnEntityDestroy(bool isClearing) {
    if (isClearing) return;
    engine::Runtime& runtime = Owner().GetRuntime();
    for (const engine::Ref<engine::BoxCollider>& box : colliders) {
        if (engine::BoxCollider* b = box.Get()) runtime.DestroyLater(*b);
    }
    // The body goes only along with a box in collider, the one SetCollider pairs it with;
    // otherwise a body on the object is left.
    if (engine::Rigidbody* body = collider.Get() ? GetComponent<engine::Rigidbody>() : nullptr)
        runtime.DestroyLater(*body);
    runtime.DestroyLater(*this);
}

// ---- colliders ----

void MapObject::SizeCollider(engine::BoxCollider& box) const {
    const Vector3 s = Size();
    if (Is2DRoot && ScalingRoot.Get() == &Owner()) {
        // A flat sprite stands across the footprint's diagonal. A footprint of no width takes no stretch.
        const float k = s.x != 0.0f ? std::sqrt(s.x * s.x + s.z * s.z) / s.x : 1.0f;
        // For a footprint of 3 by 4 the diagonal is 5 and k is 5 / 3, so the width becomes 3 * 5 /
        // 3 = 5.
        box.SetSize(s * k);
        box.SetCenter({0.0f, s.y / 2.0f, 0.0f});
    } else {
        box.SetCenter({0.0f, (s.y - ColliderSinkHeight) / 2.0f, 0.0f});
        box.SetSize({s.x, s.y + ColliderSinkHeight, s.z});
    }
}

void MapObject::GatherColliders() {
    colliders.clear();
    for (engine::BoxCollider* box : Owner().GetComponents<engine::BoxCollider>()) {
        colliders.emplace_back(box);
        box->SetEnabled(IsClickable());
    }
    collidersGathered_ = true;
}

// A moving object gets its own trigger box and a body; others rely on the boxes they already
// carry. The new box has to exist before GatherColliders runs, or it would miss the clickable
// switch. OnInit is raised on each run, not once per object.
void MapObject::SetCollider() {
    if (IsDynamic()) {
        if (!collider.Get()) {
            collider = Owner().AddComponent<engine::BoxCollider>();
            auto* body = GetComponent<engine::Rigidbody>();
            if (!body) body = Owner().AddComponent<engine::Rigidbody>();
            body->SetKinematic(true);
            body->SetUseGravity(false);
        }
        collider->SetTrigger(true);
        SizeCollider(*collider);
    }
    GatherColliders();
    ApplyToMap(false);
    ExtensionsCallbacks::Execute(OnInit, this);
}

void MapObject::RequestColliders() {
    if (!collidersGathered_) SetCollider();
}

void MapObject::ResetCollider() {
    engine::BoxCollider* box = collider.Get();
    if (!box) return;
    SizeCollider(*box);
    ApplyToMap(false);
}

engine::BoxCollider* MapObject::Collider() {
    // SetCollider makes a box only for a dynamic object, so the result may still be null.
    if (!collider.Get()) SetCollider();
    return collider.Get();
}

void MapObject::IsClickable(bool clickable) {
    if (clickable == isClickable_) return;
    isClickable_ = clickable;
    // Gathered boxes are simply switched. If Init skipped them because the object was not
    // clickable, the postponed SetCollider runs now. Before Init the flag alone is stored, and
    // Init acts on it.
    if (collidersGathered_) {
        for (const engine::Ref<engine::BoxCollider>& box : colliders) {
            if (engine::BoxCollider* b = box.Get()) b->SetEnabled(clickable);
        }
    } else if (isInitialized_) {
        SetCollider();
    }
}

void MapObject::ApplyToMap(bool forceClear) {
    Map::ApplyNavArea(BoundingBox(), this, false, forceClear);
}

// ---- flip ----

void MapObject::SetFlipped(bool flipped, bool applyToMap) {
    if (flipped == isFlipped_) return;
    isFlipped_ = flipped;
    if (Is2DRoot) {
        if (engine::Object* root = ScalingRoot.Get()) {
            Vector3 scale = baseScale;
            scale.x = std::fabs(baseScale.x) * (flipped ? -1.0f : 1.0f);
            root->GetTransform().SetLocalScale(scale);
        }
    }
    // The footprint is read again before the snap, which depends on it: an x size going from 2 to
    // 3 moves the object from a cell corner to a cell middle.
    if (data) mapSize_ = ExtensionsVectors::CeilXZ(data->MapSize());
    Map::SnapToNavGrid(this);
    if (!applyToMap) return;
    Map* map = Map::instance();
    if (map && map->currentMode() == Map::MapControlMode::Drag) {
        // In mid-drag the object is only snapped and lifted again; this path does not announce its
        // place to the grid.
        map->SwitchDrag(this);
    } else if (isInitialized_) {
        ApplyToMap(false);
    }
}

// ---- taps ----

void MapObject::OnTap() {
    if (data) data->OnObjectSelect();
}

void MapObject::OnSwipe() {
    if (data) data->OnObjectSwipe();
}

void MapObject::OnLongPress() {
    if (!Draggable) return;
    ExtensionsCallbacks::Execute(onMapObjectLongPress, this);
    // Comes after the hook, because in Normal mode the hook may deselect this very object, and the
    // lift has to be started last to win over the way back.
    Select();
}

void MapObject::StartDrag(std::function<void()> onConfirm, std::function<void()> onCancel) {
    if (Map* map = Map::instance()) map->StartDrag(this, std::move(onConfirm), std::move(onCancel));
}

// ---- scale animations ----

Vector3 MapObject::AnimKoef(Vector3 v) const {
    // Softens the distance from 1, not the factor itself: with animationKoef 0.5, (1.1, 0.8, 1)
    // becomes (1.05, 0.9, 1).
    return Vector3::One() + (v - Vector3::One()) * animationKoef;
}

Vector3 MapObject::AnimationBase() const {
    return Is2DRoot ? baseScale : Vector3::One();
}

void MapObject::PlayStages(float duration, Vector3 first) {
    const bool flat = Is2DRoot;
    // The first stage is used as given, the next two are softened for large objects, and the last
    // is 1 so that the scale ends at rest. Flat sprites keep z at 1 in the middle stages.
    const std::vector<Vector3> stages = {
        first,
        AnimKoef(flat ? Vector3{1.1f, 0.8f, 1.0f} : Vector3{1.1f, 0.8f, 1.1f}),
        AnimKoef(flat ? Vector3{0.95f, 1.1f, 1.0f} : Vector3{0.95f, 1.1f, 0.95f}),
        Vector3::One(),
    };
    TweenScaleMulti::Begin(RootObject(), duration, AnimationBase(), stages);
}

void MapObject::PlayAppearance() {
    PlayStages(0.3f, Is2DRoot ? Vector3{0.2f, 0.2f, 1.0f} : Vector3{0.2f, 0.2f, 0.2f});
}

void MapObject::Pump() {
    PlayStages(0.3f, Vector3::One());
}

namespace {
const std::vector<Vector3>& SquashStages() {
    static const std::vector<Vector3> stages = {
        Vector3::One(), {1.05f, 0.95f, 1.05f}, {0.95f, 1.05f, 0.95f}, Vector3::One()};
    return stages;
}
}  // namespace

void MapObject::StartSquash(engine::Object* target) {
    if (target) {
        TweenScaleSquash::Begin(*target, 2.0f, baseScale, SquashStages());
    } else {
        TweenScaleSquash::Begin(RootObject(), 2.0f, AnimationBase(), SquashStages());
    }
}

void MapObject::StopSquash(engine::Object* target) {
    // Has to get the same target as StartSquash, null included, or it looks for the animation on
    // another object.
    TweenScaleSquash::Stop(target ? *target : RootObject());
}

// ---- selection ----

void MapObject::Select() {
    Pump();
    SetUpSelection();
    if (auto* tween = dynamic_cast<FloatLinearTweener*>(tweener_.Get())) tween->PlayForward();
}

void MapObject::Deselect() {
    if (auto* tween = dynamic_cast<FloatLinearTweener*>(tweener_.Get())) tween->PlayReverse();
}

void MapObject::SelectSkipToEnd() {
    if (auto* tween = dynamic_cast<FloatLinearTweener*>(tweener_.Get())) tween->value = tween->to;
}

void MapObject::SetUpSelection() {
    // A selection begun while the last one is still playing back keeps the running setup. Setting
    // up again would take the half-lifted position as liftRest_, and the object would not come
    // down fully.
    if (tweener_.Get()) return;
    auto* tween = Owner().AddComponent<FloatLinearTweener>();
    tweener_ = tween;
    engine::Object* child = Owner().Child(0);
    if (!child) return;
    liftChild_ = child;
    liftRest_ = child->GetTransform().LocalPosition();

    fadeSprites_.clear();
    sortedSprites_.clear();
    sortingGroup_ = nullptr;
    std::vector<engine::SpriteRenderer*> sprites;
    engine::SortingGroup* group = nullptr;
    for (engine::Object* c : Owner().Children()) {
        c->GetComponentsInChildren(sprites, true);
        if (!group) group = c->GetComponentInChildren<engine::SortingGroup>(true);
    }
    for (engine::SpriteRenderer* sprite : sprites)
        fadeSprites_.emplace_back(sprite);
    // Without a group the sprites are raised only if they are all at 0, because SelectionFinished
    // puts back 0 and mixed orders would be lost.
    if (group) {
        sortingGroup_ = group;
        group->SetSortingOrder(1);
    } else if (std::all_of(sprites.begin(), sprites.end(),
                           [](const engine::SpriteRenderer* r) { return r->SortingOrder() == 0; })) {
        for (engine::SpriteRenderer* sprite : sprites) {
            sprite->SetSortingOrder(1);
            sortedSprites_.emplace_back(sprite);
        }
    }
    tween->Set(
        1.0f, 1.0f, 0.6f, 2.5f, 2.5f, [this](float v) { ApplySelection(v); },
        [this](bool forward) { SelectionFinished(forward ? 1 : 0); });
}

void MapObject::ApplySelection(float value) {
    for (const engine::Ref<engine::SpriteRenderer>& ref : fadeSprites_) {
        if (engine::SpriteRenderer* sprite = ref.Get()) {
            engine::Color color = sprite->GetColor();
            color.a = value;
            sprite->SetColor(color);
        }
    }
    if (engine::Object* child = liftChild_.Get()) {
        const Vector3 lifted = liftRest_ + Vector3{0.0f, 1.0f, 0.0f};
        // At value 1 the child is at rest, at 0 it stands 1 unit higher. The square shapes the way
        // between: 0.6 gives 1 - 0.36 = 0.64 units up, with the sprites at alpha 0.6.
        child->GetTransform().SetLocalPosition(lifted + (liftRest_ - lifted) * (value * value));
    }
}

void MapObject::SelectionFinished(int direction) {
    // Finishing forward keeps the object lifted; just the way back takes the setup apart.
    if (direction != 0) return;
    if (data) data->Pump();
    if (engine::SortingGroup* group = sortingGroup_.Get()) group->SetSortingOrder(0);
    for (const engine::Ref<engine::SpriteRenderer>& ref : sortedSprites_) {
        if (engine::SpriteRenderer* sprite = ref.Get()) sprite->SetSortingOrder(0);
    }
    sortedSprites_.clear();
    sortingGroup_ = nullptr;
    // This runs from the tween's own callback, so the tween is removed later. The reference is
    // emptied at once, so the next Select makes a new tween instead of reusing the one about to
    // go.
    if (engine::Behaviour* tween = tweener_.Get()) Owner().GetRuntime().DestroyLater(*tween);
    tweener_ = nullptr;
}
