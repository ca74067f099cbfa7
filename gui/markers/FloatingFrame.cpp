/*
 * Fits a frame around its target on each update. The left target, and the right one when it is
 * another object, is measured as a centre and a size in the parent's units; the two are eased, and
 * padding is added for the drawn rectangle and the particle border. World targets with a collider
 * or a map footprint are measured by their corners: ListBounds writes them into the shared
 * boxPointList and GetScreenBounds reads them, so no other box may be listed in between.
 */
#include "gui/markers/FloatingFrame.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "world/MapObject.h"

REGISTER_CLASS(FloatingFrame, FloatingElement)

void FloatingFrame::Describe(engine::ClassBuilder<FloatingFrame>& c) {
    c.Field("Padding", &FloatingFrame::Padding)
        .Field("sizeTransform", &FloatingFrame::sizeTransform)
        .Field("part", &FloatingFrame::part);
}

void FloatingFrame::OnUpdate(const TargetElement& left, const TargetElement& right, float mix) {
    engine::Vector2 position;
    engine::Vector2 size;
    GetSizeAndPos(left, position, size);
    // A lone target arrives as both left and right, and measuring it once is enough.
    if (right.Target.Get() != left.Target.Get()) {
        engine::Vector2 position2;
        engine::Vector2 size2;
        GetSizeAndPos(right, position2, size2);
        position = left.Ease(position, position2, mix);
        size = left.Ease(size, size2, mix);
    }
    // Unequal padding shifts the centre by half the difference: with 10 on the left and 30 on the
    // right, the frame grows by 40 and its centre moves 10 to the right.
    engine::RectTransformUtility::SetLocalPosition(
        Owner(), {position.x + (Padding.z - Padding.x) / 2.0f, position.y + (Padding.w - Padding.y) / 2.0f, 0.0f});
    const engine::Vector2 framed{size.x + Padding.x + Padding.z, size.y + Padding.y + Padding.w};
    if (engine::RectTransform* drawn = sizeTransform.Get()) {
        drawn->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, framed.x);
        drawn->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, framed.y);
    }
    if (engine::ParticleSystem* border = part.Get())
        border->SetShapeScale({framed.x + kBorderReach, framed.y + kBorderReach, 0.0f});
}

void FloatingFrame::GetSizeAndPos(const TargetElement& target, engine::Vector2& position, engine::Vector2& size) const {
    const engine::RectTransform* space = canvasRectT.Get();
    engine::Object* object = target.Target.Get();
    if (target.Space == UISpace::ScreenSpace) {
        position = target.GetPosition(space);
        const auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
        size = rect ? rect->Size() : engine::Vector2{};
        return;
    }
    const auto* box = object ? object->GetComponent<engine::BoxCollider>() : nullptr;
    const auto* mapObject = object ? object->GetComponent<MapObject>() : nullptr;
    if (box) {
        // The collider's box is in the object's own space and needs the matrix; the footprint
        // below is placed in the world already. An object with both is measured by its collider.
        ListBounds(box->Center(), box->Size() * 0.5f, &object->GetTransform().LocalToWorld());
    } else if (mapObject) {
        const engine::Vector3 footprint = mapObject->MapSize();
        // The object's position counts as the middle of the footprint's base, so the centre is
        // half the height above it: a height of 4 at y 0 gives corners at 0 and 4.
        ListBounds(mapObject->GetTransform().Position() + engine::Vector3(0.0f, footprint.y / 2.0f, 0.0f),
                   footprint * 0.5f);
    } else {
        // Nothing to measure, so the frame closes to its padding around the point. Of the world
        // targets, only these use their offset.
        position = target.GetPosition(space);
        size = {};
        return;
    }
    const engine::Rect bounds = GetScreenBounds(boxPointList);
    position = bounds.Center();
    size = bounds.Size();
}

void FloatingFrame::ListBounds(engine::Vector3 c, engine::Vector3 e, const engine::Matrix4x4* matrix) {
    boxPointList = {{
        {c.x - e.x, c.y - e.y, c.z - e.z},
        {c.x + e.x, c.y - e.y, c.z - e.z},
        {c.x - e.x, c.y - e.y, c.z + e.z},
        {c.x + e.x, c.y - e.y, c.z + e.z},
        {c.x - e.x, c.y + e.y, c.z - e.z},
        {c.x + e.x, c.y + e.y, c.z - e.z},
        {c.x - e.x, c.y + e.y, c.z + e.z},
        {c.x + e.x, c.y + e.y, c.z + e.z},
    }};
    if (!matrix) return;
    for (engine::Vector3& corner : boxPointList)
        corner = matrix->MultiplyPoint3x4(corner);
}

engine::Rect FloatingFrame::GetScreenBounds(std::span<const engine::Vector3> points) const {
    if (points.empty()) return {};
    const engine::Vector3 first = WorldToGUIPoint(points[0]);
    // Starting from the first point and not from zero keeps the origin out of the bounds.
    engine::Vector2 min{first.x, first.y};
    engine::Vector2 max = min;
    for (const engine::Vector3& point : points.subspan(1)) {
        const engine::Vector3 seen = WorldToGUIPoint(point);
        min = engine::Vector2::Min(min, {seen.x, seen.y});
        max = engine::Vector2::Max(max, {seen.x, seen.y});
    }
    return engine::Rect::MinMaxRect(min.x, min.y, max.x, max.y);
}

engine::Vector3 FloatingFrame::WorldToGUIPoint(engine::Vector3 world) const {
    const engine::Vector2 local = GetPosition(world, {}, canvasRectT.Get(), UISpace::WorldSpace);
    return {local.x, local.y, 0.0f};
}
