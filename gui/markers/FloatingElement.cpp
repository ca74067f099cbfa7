/*
 * Keeps a pooled pointer over its targets, frame by frame. Set replaces the target list and, for
 * an interface target, moves the element into that target's canvas branch; Add lengthens the list.
 * LateUpdate drops the targets that are gone, picks the two neighbours around currentTarget and
 * passes them to OnUpdate, which a derived class can override. Positions go from world or
 * interface space to screen points and then to the local units of canvasRectT, which is why that
 * rectangle is read again when the parent changes. With no target left, the element asks
 * FloatingGUI to clean up.
 */
#include "gui/markers/FloatingElement.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/TweenAlpha.h"
#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "gui/GUIManager.h"
#include "gui/markers/FloatingGUI.h"
#include "world/GameCamera.h"

REGISTER_CLASS(FloatingElement, SpawnableProp)

namespace {

constexpr float kFadeInSeconds = 0.2f;

engine::RectTransform* ParentRectOf(const engine::Object& object) {
    engine::Object* parent = object.Parent();
    return parent ? parent->GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace

const FloatingElement::TargetElement FloatingElement::nullTarget{};

FloatingElement::TargetElement::TargetElement(engine::Transform* target, engine::Vector3 offset,
                                              Easing::EaseFunction easing)
    : Target(target ? &target->Owner() : nullptr), Offset(offset), Tweener(easing ? easing : &Easing::linear) {
    const auto* rect = target ? target->Owner().GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return;
    // Having a rectangle is what makes a target an interface one; any other keeps WorldSpace and
    // the offset as given.
    Space = UISpace::ScreenSpace;
    const engine::Vector2 size = rect->Size();
    const engine::Vector2 pivot = rect->Pivot();
    // The first term leads from the pivot to the centre, the second from there by half sizes. A
    // 200 by 100 rectangle with its pivot at (0, 0) and an offset of (1, 0) gives (100 + 100, 50 +
    // 0) = (200, 50).
    Offset = {size.x * (0.5f - pivot.x) + offset.x * size.x * 0.5f,
              size.y * (0.5f - pivot.y) + offset.y * size.y * 0.5f, 0.0f};
}

engine::Transform* FloatingElement::TargetElement::TargetTransform() const {
    engine::Object* object = Target.Get();
    return object ? &object->GetTransform() : nullptr;
}

engine::Vector2 FloatingElement::TargetElement::GetPosition(const engine::RectTransform* rect) const {
    const engine::Transform* target = TargetTransform();
    if (!target) return {};
    return FloatingElement::GetPosition(target->Position(), Offset, rect, Space);
}

engine::Vector2 FloatingElement::TargetElement::Ease(engine::Vector2 a, engine::Vector2 b, float fraction) const {
    return {Tweener(a.x, b.x, fraction), Tweener(a.y, b.y, fraction)};
}

engine::Vector3 FloatingElement::TargetElement::Ease(engine::Vector3 a, engine::Vector3 b, float fraction) const {
    return {Tweener(a.x, b.x, fraction), Tweener(a.y, b.y, fraction), Tweener(a.z, b.z, fraction)};
}

engine::Vector2 FloatingElement::GetPosition(engine::Vector3 position, engine::Vector3 offset,
                                             const engine::RectTransform* rect, UISpace space) {
    if (!rect) return {};
    const engine::Camera* interfaceCamera = GUIManager::Camera();
    engine::Vector2 screen;
    if (space == UISpace::WorldSpace) {
        engine::Camera* world = GameCamera::CameraActive();
        // Without an active game camera the main one serves; with neither, the result is zero, the
        // same as for a missing rectangle.
        if (!world) world = engine::Camera::Main();
        if (!world) return {};
        const engine::Vector3 seen = world->WorldToScreenPoint(position + offset);
        screen = {seen.x, seen.y};
    } else {
        screen = engine::RectTransformUtility::WorldToScreenPoint(interfaceCamera, position);
    }
    engine::Vector2 local;
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screen, interfaceCamera, local);
    // This offset is already in rectangle units, so it joins after the conversion; a world offset
    // went in before the projection.
    if (space == UISpace::ScreenSpace) local += {offset.x, offset.y};
    return local;
}

// Clamps against the list as it stands, so the targets have to be added first: with three of them
// 5 becomes 2, with none it becomes 0.
void FloatingElement::CurrentTarget(float value) {
    const float last = Targets.empty() ? 0.0f : static_cast<float>(Targets.size() - 1);
    currentTarget = std::clamp(value, 0.0f, last);
}

engine::Transform* FloatingElement::Target() const {
    return GetTarget(0).TargetTransform();
}

// The reference points into Targets and holds only until that list changes.
const FloatingElement::TargetElement& FloatingElement::GetTarget(int index) const {
    if (Targets.empty()) return nullTarget;
    return Targets[std::clamp(index, 0, static_cast<int>(Targets.size()) - 1)];
}

void FloatingElement::Show() {
    OnShow();
    if (engine::TweenAlpha* tween = alphaTweener.Get()) {
        tween->PlayForward();
        tween->ClearOnFinished();
    }
}

void FloatingElement::Hide() {
    // Runs before the element goes back to the pool, so an override still finds it in use.
    OnHide();
    Despawn();
}

void FloatingElement::Set(engine::Transform* target, engine::Vector3 offset, Easing::EaseFunction easing) {
    // A pooled element may carry the sorting of its last use. AttachTo takes the larger of its own
    // and the canvas's order, so an old high order would otherwise stay.
    if (engine::Canvas* canvas = ownCanvas.Get()) {
        canvas->SetOverrideSorting(false);
        canvas->SetSortingLayerId(0);
        canvas->SetSortingOrder(0);
    }
    if (target && target->Owner().GetComponent<engine::RectTransform>()) AttachTo(*target);
    // Read after AttachTo, which may have changed the parent.
    canvasRectT = ParentRectOf(Owner());
    Targets.clear();
    Add(target, offset, easing);
}

// Into the highest canvas below the interface's root that holds the target, right after the branch holding it,
// sorting over every canvas on the way that sorts apart.
void FloatingElement::AttachTo(engine::Transform& target) {
    engine::Object* child = &target.Owner();
    engine::Object* parent = child->Parent();
    engine::Object* sibling = child;
    engine::Canvas* own = ownCanvas.Get();
    // The root itself is left out, since the walk ends at an ancestor without a parent. `child`
    // trails one step behind, so at a canvas it is that canvas's direct child on the way to the
    // target.
    for (engine::Object* ancestor = parent; ancestor && ancestor->Parent(); ancestor = ancestor->Parent()) {
        if (const auto* canvas = ancestor->GetComponent<engine::Canvas>()) {
            if (own && canvas->OverrideSorting()) {
                own->SetOverrideSorting(true);
                own->SetSortingLayerId(canvas->SortingLayerId());
                own->SetSortingOrder(std::max(own->SortingOrder(), canvas->SortingOrder()));
            }
            // Overwritten at each canvas on the way up, so the highest wins. Without one, the
            // element goes beside the target under the target's own parent.
            parent = ancestor;
            sibling = child;
        }
        child = ancestor;
    }
    if (!parent) return;
    Owner().SetParent(parent, false);
    Owner().SetSiblingIndex(sibling->SiblingIndex() + 1);
}

void FloatingElement::Add(engine::Transform* target, engine::Vector3 offset, Easing::EaseFunction easing) {
    Targets.emplace_back(target, offset, easing);
}

void FloatingElement::OnUpdate(const TargetElement& left, const TargetElement& right, float mix) {
    const engine::RectTransform* space = canvasRectT.Get();
    const engine::Vector2 at = left.Ease(left.GetPosition(space), right.GetPosition(space), mix);
    engine::RectTransformUtility::SetLocalPosition(Owner(), {at.x, at.y, 0.0f});
}

void FloatingElement::Awake() {
    SpawnableProp::Awake();
    alphaTweener = GetComponent<engine::TweenAlpha>();
    if (engine::TweenAlpha* tween = alphaTweener.Get()) tween->SetDuration(kFadeInSeconds);
    rectTransform = GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = GetComponent<engine::Canvas>();
    if (!canvas) canvas = Owner().AddComponent<engine::Canvas>();
    canvas->SetOverrideSorting(false);
    ownCanvas = canvas;
    canvasRectT = ParentRectOf(Owner());
}

void FloatingElement::OnEnable() {
    if (engine::TweenAlpha* tween = alphaTweener.Get()) {
        // Turned forward first, so that the reset goes to the start of the fade-in.
        tween->PlayForward();
        tween->ResetToBeginning();
    }
}

void FloatingElement::OnTransformParentChanged() {
    canvasRectT = ParentRectOf(Owner());
}

void FloatingElement::LateUpdate() {
    FollowTargets();
}

// After every update of the frame, the camera's included, so the pointer stands where its target is drawn.
void FloatingElement::FollowTargets() {
    // Backwards, so that erasing a target does not shift those still to be checked.
    for (size_t i = Targets.size(); i-- > 0;) {
        if (!Targets[i].Target) Targets.erase(Targets.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (Targets.empty()) {
        // The clean-up may return this very element to the pool, so nothing is placed afterwards.
        FloatingGUI::CheckUnused();
        return;
    }
    if (Targets.size() == 1) {
        OnUpdate(Targets[0], Targets[0], 0.0f);
        return;
    }
    // The whole part picks the left target and the rest is the mix: 1.25 lies a quarter of the way
    // from target 1 to target 2. On the last target the right neighbour clamps to the same one,
    // and if targets have dropped out and the index lies past the end, both do.
    const float index = std::floor(currentTarget);
    const int i = static_cast<int>(index);
    OnUpdate(GetTarget(i), GetTarget(i + 1), currentTarget - index);
}
