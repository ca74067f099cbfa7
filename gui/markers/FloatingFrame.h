#pragma once

#include <array>
#include <span>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"
#include "engine/reflect/ClassBuilder.h"
#include "gui/markers/FloatingElement.h"

namespace engine {
class ParticleSystem;
class RectTransform;
}  // namespace engine

// The pointer that draws a padded rectangle around its target: around a building, the screen box of its box
// collider or of its map footprint; around an interface element, the element's rectangle. A particle effect runs
// along the border.
class FloatingFrame : public FloatingElement {
public:
    // The effect's emitter reaches this far past the drawn frame on each axis.
    static constexpr float kBorderReach = 40.0f;

    // Extra room in the parent's units: x left, y bottom, z right, w top.
    engine::Vector4 Padding;
    // The drawn frame, sized every frame.
    engine::Ref<engine::RectTransform> sizeTransform;
    // The border effect.
    engine::Ref<engine::ParticleSystem> part;
    // The corners of the last box listed.
    static inline std::array<engine::Vector3, 8> boxPointList{};

    void OnUpdate(const TargetElement& left, const TargetElement& right, float mix) override;

    // The target's centre and size in the parent's local units.
    void GetSizeAndPos(const TargetElement& target, engine::Vector2& position, engine::Vector2& size) const;
    // The box's eight corners into boxPointList, x changing fastest, then z, then y; through the matrix as points
    // when one is given.
    static void ListBounds(engine::Vector3 center, engine::Vector3 extents, const engine::Matrix4x4* matrix = nullptr);
    // The bounding rectangle of the points as the game camera shows them, in the parent's local units.
    engine::Rect GetScreenBounds(std::span<const engine::Vector3> points) const;
    // The world point seen by the game camera, in the parent's local units (z 0).
    engine::Vector3 WorldToGUIPoint(engine::Vector3 world) const;

    static void Describe(engine::ClassBuilder<FloatingFrame>& c);
};
