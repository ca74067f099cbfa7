/*
 * Moves, sizes and fades one ground highlight for a map object or a rectangle. A show request
 * stops the running routines, fades out what is visible, waits until the sprite's object is
 * inactive, then activates, sizes and places it anew. That inactive state is also the signal the
 * waiting routine polls; it is set by a finish handler that Awake builds and Hide attaches to the
 * tween, so Awake has to run before Hide.
 */
#include "world/map/SelectionHighlight.h"

#include "engine/anim/TweenAlpha.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "world/MapObject.h"

REGISTER_CLASS(SelectionHighlight, engine::Behaviour)

void SelectionHighlight::Describe(engine::ClassBuilder<SelectionHighlight>& c) {
    c.Field("highlight", &SelectionHighlight::highlight)
        .Field("sprite", &SelectionHighlight::sprite)
        .Field("alphaTweener", &SelectionHighlight::alphaTweener)
        .Field("Scale", &SelectionHighlight::Scale)
        .Field("Offset", &SelectionHighlight::Offset)
        .Field("Padding", &SelectionHighlight::Padding);
}

SelectionHighlight::SelectionHighlight(const SelectionHighlight& other)
    : engine::Behaviour(other),
      highlight(other.highlight),
      sprite(other.sprite),
      alphaTweener(other.alphaTweener),
      Scale(other.Scale),
      Offset(other.Offset),
      Padding(other.Padding) {}

SelectionHighlight::~SelectionHighlight() = default;

void SelectionHighlight::Awake() {
    instance_ = this;
    if (engine::SpriteRenderer* picture = sprite.Get()) picture->Owner().SetActive(false);
    onHidden_.clear();
    // The handler holds a Ref because the sprite may be gone by the time the fade ends.
    onHidden_.emplace_back(
        [ref = engine::Ref<engine::SpriteRenderer>(sprite)](engine::Tween&, engine::Tween::Direction) {
            if (engine::SpriteRenderer* picture = ref.Get()) picture->Owner().SetActive(false);
        });
}

void SelectionHighlight::Start() {
    if (engine::TweenAlpha* tween = alphaTweener.Get()) tween->SetDuration(FadeDuration);
}

void SelectionHighlight::OnDestroy() {
    if (instance_.Get() == this) instance_ = nullptr;
}

bool SelectionHighlight::IsShown() const {
    const engine::SpriteRenderer* picture = sprite.Get();
    return picture && picture->Owner().ActiveSelf();
}

void SelectionHighlight::Hide() {
    if (!IsShown()) return;
    engine::TweenAlpha* tween = alphaTweener.Get();
    if (!tween) return;
    // Cleared first, so that hiding again during a fade-out does not attach the handler twice.
    tween->ClearOnFinished();
    for (const engine::Tween::Finished& finished : onHidden_)
        tween->AddOnFinished(finished);
    tween->PlayReverse();
}

void SelectionHighlight::ShowHighlight(MapObject* object, bool doFollow) {
    // Ends a running Follow, or a show still waiting for its fade, so that only the latest request
    // places the highlight.
    StopAllRoutines();
    StartRoutine(ShowObject(object, doFollow));
}

void SelectionHighlight::ShowHighlight(engine::Vector3 position, engine::Vector2 size) {
    StopAllRoutines();
    StartRoutine(ShowRectangle(position, size));
}

engine::Wait SelectionHighlight::HideAndWait() {
    Hide();
    return engine::Wait::Until([this] { return !IsShown(); });
}

engine::Routine SelectionHighlight::ShowObject(engine::Ref<MapObject> object, bool doFollow) {
    co_await HideAndWait();
    // The object can be destroyed during the fade, so it is resolved only now; if it is gone,
    // nothing new appears.
    MapObject* live = object.Get();
    if (!live) co_return;
    const engine::Vector3 size = live->MapSize();
    Appear({size.x, size.z});
    if (doFollow) {
        StartRoutine(Follow(object));
    } else {
        Place(live->GetTransform().Position());
    }
}

engine::Routine SelectionHighlight::ShowRectangle(engine::Vector3 position, engine::Vector2 size) {
    co_await HideAndWait();
    Appear(size);
    Place(position);
}

engine::Routine SelectionHighlight::Follow(engine::Ref<MapObject> object) {
    // Ends by itself once the object is gone, leaving the highlight at its last position.
    while (MapObject* live = object.Get()) {
        Place(live->GetTransform().Position());
        co_await engine::Wait::NextFrame();
    }
}

void SelectionHighlight::Appear(engine::Vector2 footprint) {
    engine::SpriteRenderer* picture = sprite.Get();
    if (!picture) return;
    picture->Owner().SetActive(true);
    if (engine::TweenAlpha* tween = alphaTweener.Get()) {
        // Drops the handler left by Hide, which would otherwise deactivate the sprite when this
        // fade-in finishes.
        tween->ClearOnFinished();
        tween->PlayForward();
    }
    // Padding is added once per axis, after scaling: a 2 by 3 footprint at scale 1 with padding
    // 0.1 becomes 2.1 by 3.1.
    picture->SetSize({footprint.x * Scale.x + Padding, footprint.y * Scale.y + Padding});
}

void SelectionHighlight::Place(engine::Vector3 position) {
    if (engine::Object* target = highlight.Get()) target->GetTransform().SetPosition(position + Offset);
}
