#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {
class Camera;
class Sprite;
class SpriteRenderer;
class Transform;
}  // namespace engine

// Keeps its object facing the camera: a sprite drawn upright whichever way the town is seen, mirrored as authored
// or, along rows of identical trees, by its place so that the row does not look copied.
class Billboard : public engine::Behaviour {
public:
    // Faces the camera's pitch and yaw with none of its roll; no camera: the main one, and nothing without one.
    // nullifyZ false also takes the roll out of the local rotation. A flip mirrors through a negative x scale with
    // flipWithScale, or else by half a turn about the object's own vertical axis; without a flip a mirrored scale
    // is made positive.
    static void ApplyBillboardRotation(engine::Transform& transform, engine::Camera* camera = nullptr,
                                       bool flip = false, bool flipWithScale = false, bool nullifyZ = true);
    // The same facing a given rotation instead of a camera; a half-turn flip leaves the scale as it is.
    static void ApplyBillboardRotation(engine::Transform& transform, const engine::Quaternion& rotation, bool flip,
                                       bool flipWithScale);

    // Turns with this billboard's own mirror; no camera: the one drawing now, and nothing without one.
    void Rotate(engine::Camera* camera = nullptr);
    bool GetFlipped() const;

    bool UseWarmup() const { return useWarmup; }
    // Runs the enable step again; there is no warm-up to run.
    void SetUseWarmup(bool value);

    static void Describe(engine::ClassBuilder<Billboard>& c);

    Billboard() = default;
    // A copy remembers its own transform once it is enabled, never the original's.
    Billboard(const Billboard& other);

    bool Flip = false;
    bool FlipWithScale = false;
    bool FlipRandom = false;
    engine::Transform* trans = nullptr;
    bool useWarmup = false;
    // The hidden warm-up's sprite; kept for content, never read: no warm-up runs.
    std::shared_ptr<engine::Sprite> UsedSprite;
    std::vector<engine::Ref<engine::SpriteRenderer>> NoneRenderers;
    bool initialized = false;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Only the object's own new parent turns it again: a moved ancestor does not (BillboardRealtime turns every
    // frame where that matters).
    void OnTransformParentChanged() override;

private:
    void EnableStep();
};
