/*
 * Makes a trail and its particles follow the pointer during a swipe. While enabled it listens to
 * two GameCamera events: a press turns emission off and sets a countdown in timeout, and each
 * swipe step counts down, turns emission on when it reaches zero and moves the trail. Awake finds
 * the object that is moved.
 */
#include "visuals/UISwipeTrail.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"
#include "gui/GUIManager.h"
#include "world/GameCamera.h"

REGISTER_CLASS(UISwipeTrail, engine::Behaviour)

void UISwipeTrail::Describe(engine::ClassBuilder<UISwipeTrail>& c) {
    c.Field("Trail", &UISwipeTrail::Trail).Field("Particles", &UISwipeTrail::Particles);
}

UISwipeTrail::UISwipeTrail(const UISwipeTrail& other)
    : engine::Behaviour(other), Trail(other.Trail), Particles(other.Particles), timeout(other.timeout) {}

void UISwipeTrail::Awake() {
    if (engine::TrailRenderer* trail = Trail.Get()) trailTransform = &trail->Owner();
}

void UISwipeTrail::OnEnable() {
    if (engine::ParticleSystem* particles = Particles.Get()) particles->SetEmissionEnabled(false);
    pressToken_ = GameCamera::PreClick.Subscribe([this] { OnPress(); });
    swipeToken_ = GameCamera::OnSwipe.Subscribe([this] { OnSwipeStep(); });
}

void UISwipeTrail::OnDisable() {
    // The subscribed lambdas hold this component, so each is removed by its token on disabling;
    // OnEnable subscribes anew and gets new tokens.
    GameCamera::PreClick.Unsubscribe(pressToken_);
    GameCamera::OnSwipe.Unsubscribe(swipeToken_);
    pressToken_ = {};
    swipeToken_ = {};
}

void UISwipeTrail::OnPress() {
    // Emission is off from the press, and the swipe steps counted here bring the trail over from
    // where it last stood; drawing during that move would leave a streak.
    SetEmitting(false);
    timeout = kStepsBeforeEmitting;
}

void UISwipeTrail::OnSwipeStep() {
    // From a timeout of 3, say, the third step reaches 0 and turns emission on. Later steps fail
    // the first test, so this happens once a press.
    if (timeout > 0 && --timeout == 0) SetEmitting(true);
    FollowPointer();
}

void UISwipeTrail::SetEmitting(bool on) {
    if (engine::TrailRenderer* trail = Trail.Get()) trail->SetEmitting(on);
    if (engine::ParticleSystem* particles = Particles.Get()) particles->SetEmissionEnabled(on);
}

void UISwipeTrail::FollowPointer() {
    engine::Object* trail = trailTransform.Get();
    engine::Camera* camera = GUIManager::Camera();
    if (!trail || !camera) return;
    // The trail stays as far in front of the camera as it was authored, so the interface camera keeps drawing it.
    engine::Transform& transform = trail->GetTransform();
    engine::Vector3 pointer = engine::Input::MousePosition();
    pointer.z = camera->WorldToScreenPoint(transform.Position()).z;
    transform.SetPosition(camera->ScreenToWorldPoint(pointer));
}
