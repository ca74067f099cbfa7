#include "visuals/PopOnEnable.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"
#include "foundation/ExtensionsVectors.h"
#include "visuals/Billboard.h"
#include "visuals/TweenScaleMulti.h"

REGISTER_CLASS(PopOnEnable, engine::Behaviour)

using engine::Vector2;
using engine::Vector3;

void PopOnEnable::Describe(engine::ClassBuilder<PopOnEnable>& c) {
    c.Field("TransformTarget", &PopOnEnable::TransformTarget);
}

const std::vector<Vector2>& PopOnEnable::StandardSizes() {
    static const std::vector<Vector2> sizes{{0.2f, 0.2f}, {1.1f, 0.8f}, {0.95f, 1.1f}, {1.0f, 1.0f}};
    return sizes;
}

void PopOnEnable::OnEnable() {
    if (!TransformTarget) TransformTarget = &Owner();
    DoScaling(&TransformTarget->GetTransform());
}

TweenScaleMulti* PopOnEnable::DoScaling(engine::Transform* target) {
    return DoScaling(target, kPopTime, StandardSizes());
}

TweenScaleMulti* PopOnEnable::DoScaling(engine::Transform* target, float time, const std::vector<Vector2>& sizes) {
    if (!target || sizes.empty()) return nullptr;
    // The billboard mirrors its sprite through the sign of its scale and turns it to the camera, so only the
    // size it has there is kept and the depth, which nobody sees, is left at one.
    Billboard* billboard = target->Owner().GetComponentInChildren<Billboard>();
    engine::Object& animated = billboard ? billboard->Owner() : target->Owner();
    const Vector3 baseScale = billboard ? ExtensionsVectors::Abs(animated.GetTransform().LocalScale()) : Vector3::One();
    std::vector<Vector3> stages;
    stages.reserve(sizes.size());
    for (const Vector2& size : sizes)
        stages.emplace_back(size.x, size.y, billboard ? 1.0f : size.x);
    animated.GetTransform().SetLocalScale(Vector3::Scale(baseScale, stages.front()));
    return TweenScaleMulti::Begin(animated, time, baseScale, stages);
}
