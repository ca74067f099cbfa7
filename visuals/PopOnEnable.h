#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine
class TweenScaleMulti;

// Gives its object a short squash-and-stretch pop each time it shows; the static DoScaling pops any transform.
class PopOnEnable : public engine::Behaviour {
public:
    static constexpr float kPopTime = 0.3f;
    // Small, then wide, then tall, then as drawn.
    static const std::vector<engine::Vector2>& StandardSizes();

    // The standard pop.
    static TweenScaleMulti* DoScaling(engine::Transform* target);
    // Each size is a stage of the pop's width and height. None for no target or no sizes. A sprite turned to the
    // camera pops on its billboard's object, around the size it has there and flat in depth; anything else pops
    // around scale one.
    static TweenScaleMulti* DoScaling(engine::Transform* target, float time, const std::vector<engine::Vector2>& sizes);

    static void Describe(engine::ClassBuilder<PopOnEnable>& c);

    // What pops; left empty, the own object.
    engine::Ref<engine::Object> TransformTarget;

protected:
    // Classes that pop differently override this and may call it for the plain pop.
    void OnEnable() override;
};
