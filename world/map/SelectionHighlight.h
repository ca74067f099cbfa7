#pragma once

#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Wait.h"

class MapObject;
namespace engine {
class Object;
class SpriteRenderer;
class TweenAlpha;
}  // namespace engine

// One flat highlight under a map object or over a rectangle of the ground, sized to the footprint with a margin
// and faded in and out. Showing it again while it shows first fades the old one out; it can follow a moving
// object until the next show.
class SelectionHighlight : public engine::Behaviour {
public:
    engine::Ref<engine::Object> highlight;
    // Sliced, so that it takes the footprint's size; its object is active only while shown.
    engine::Ref<engine::SpriteRenderer> sprite;
    engine::Ref<engine::TweenAlpha> alphaTweener;
    engine::Vector2 Scale{1.0f, 1.0f};
    engine::Vector3 Offset{0.15f, 0.1f, 0.15f};
    float Padding = 0.1f;

    static constexpr float FadeDuration = 0.2f;

    SelectionHighlight() = default;
    SelectionHighlight(const SelectionHighlight& other);
    ~SelectionHighlight() override;

    static SelectionHighlight* instance() { return instance_.Get(); }

    void ShowHighlight(MapObject* object, bool doFollow);
    void ShowHighlight(engine::Vector3 position, engine::Vector2 size);
    // Fades out; nothing while not shown.
    void Hide();
    bool IsShown() const;

    static void Describe(engine::ClassBuilder<SelectionHighlight>& c);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine ShowObject(engine::Ref<MapObject> object, bool doFollow);
    engine::Routine ShowRectangle(engine::Vector3 position, engine::Vector2 size);
    engine::Routine Follow(engine::Ref<MapObject> object);
    // Hides when shown, then waits from the next frame on until the sprite is gone.
    engine::Wait HideAndWait();
    void Appear(engine::Vector2 footprint);
    void Place(engine::Vector3 position);

    static inline engine::Ref<SelectionHighlight> instance_;
    std::vector<engine::Tween::Finished> onHidden_;
};
