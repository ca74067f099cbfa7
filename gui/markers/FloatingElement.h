#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "gui/markers/UISpace.h"
#include "visuals/Easing.h"
#include "visuals/SpawnableProp.h"

namespace engine {
class Canvas;
class Object;
class RectTransform;
class Transform;
class TweenAlpha;
}  // namespace engine

// An interface element that points at something and follows it across the screen: an object of the town, seen
// through the game camera, or another element of the interface. It holds a list of targets and stands between two
// neighbouring ones by a fractional index, so that a pointer can glide from one to the next.
class FloatingElement : public SpawnableProp {
public:
    // One thing pointed at, and how the element moves from it to the next.
    class TargetElement {
    public:
        engine::Ref<engine::Object> Target;
        // For an interface target, in the target rectangle's own units from its pivot; else in world units.
        engine::Vector3 Offset;
        UISpace Space = UISpace::WorldSpace;
        Easing::EaseFunction Tweener = &Easing::linear;

        TargetElement() = default;
        // An interface target's offset counts in half sizes from its centre: (0, 0) is the centre and (1, 0) the
        // middle of its right edge. No easing is the linear one.
        TargetElement(engine::Transform* target, engine::Vector3 offset, Easing::EaseFunction easing);

        engine::Transform* TargetTransform() const;
        // The point in the rectangle's local units; zero once the target is gone.
        engine::Vector2 GetPosition(const engine::RectTransform* rect) const;
        float Ease(float a, float b, float fraction) const { return Tweener(a, b, fraction); }
        engine::Vector2 Ease(engine::Vector2 a, engine::Vector2 b, float fraction) const;
        engine::Vector3 Ease(engine::Vector3 a, engine::Vector3 b, float fraction) const;
    };

    // Fades the element in; its own duration is replaced by 0.2 s when the element is created.
    engine::Ref<engine::TweenAlpha> alphaTweener;
    engine::Ref<engine::RectTransform> rectTransform;
    // The parent's rectangle, the space the element's position is worked out in.
    engine::Ref<engine::RectTransform> canvasRectT;
    // Lets the element sort over a target that sits in a canvas sorting apart.
    engine::Ref<engine::Canvas> ownCanvas;
    std::vector<TargetElement> Targets;
    // False while another pointer has the focus.
    bool IsActive = true;
    // False while its owner is made invisible.
    bool IsVisible = true;
    // What an element without targets points at.
    static const TargetElement nullTarget;

    float CurrentTarget() const { return currentTarget; }
    // Clamped to the targets there are.
    void CurrentTarget(float value);

    // Of the first target.
    engine::Transform* Target() const;
    engine::Vector3 Offset() const { return GetTarget(0).Offset; }
    UISpace Space() const { return GetTarget(0).Space; }

    // Fades in: the alpha tween plays forward, with none of its earlier finish callbacks left.
    void Show();
    // Back to the pool.
    void Hide();
    // Points at the target alone, moving the element into the target's interface branch when it is one.
    virtual void Set(engine::Transform* target, engine::Vector3 offset, Easing::EaseFunction easing);
    virtual void Add(engine::Transform* target, engine::Vector3 offset, Easing::EaseFunction easing);
    // The target at the index clamped to those there are; nullTarget without any.
    const TargetElement& GetTarget(int index) const;
    // Places the element at `mix` between the two targets, along the left one's easing.
    virtual void OnUpdate(const TargetElement& left, const TargetElement& right, float mix);
    virtual void OnShow() {}
    virtual void OnHide() {}

    // The point in the rectangle's local units of a world point seen by the game camera (WorldSpace), or of an
    // interface point moved by the offset's x and y (ScreenSpace), both through the interface camera.
    static engine::Vector2 GetPosition(engine::Vector3 position, engine::Vector3 offset,
                                       const engine::RectTransform* rect, UISpace space);

    static void Describe(engine::ClassBuilder<FloatingElement>&) {}

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnTransformParentChanged() override;

    float currentTarget = 0.0f;

private:
    void AttachTo(engine::Transform& target);
    void FollowTargets();
};
