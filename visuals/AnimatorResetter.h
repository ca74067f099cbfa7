#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Sprite.h"

namespace engine {
class Transform;
}  // namespace engine

// Puts a hierarchy back as it was first shown each time it is hidden, so an animation cut off half-way does not
// leave its parts moved, hidden or swapped; and carries its animator's parameters and states over the hide, since
// the animator starts afresh at every show.
class AnimatorResetter : public engine::Behaviour {
public:
    struct AnimatorParameterValue {
        engine::Animator::ParameterType m_Type = engine::Animator::ParameterType::Float;
        float m_Float = 0.0f;
        bool m_Bool = false;
        int m_Int = 0;
    };
    struct AnimatorLayerState {
        int32_t m_ShortNameHash = 0;
        float m_NormalizedTime = 0.0f;
    };
    // One object of the captured pose and, in child order, the objects below it.
    struct TransformState {
        // Leave this object itself alone (the resetter's own).
        bool SkipThis = false;
        engine::Vector3 Position;
        engine::Vector3 Scale = engine::Vector3::One();
        engine::Quaternion Rotation = engine::Quaternion::Identity();
        // Active itself.
        bool Enabled = true;
        bool gotRnd = false;
        std::shared_ptr<engine::Sprite> UsedSprite;
        bool gotOrder = false;
        float Order = 0.0f;
        std::vector<TransformState> Substates;
    };

    // Left empty, the first animator among the object and its descendants, inactive ones included.
    engine::Ref<engine::Animator> Animator;
    std::optional<TransformState> cache;
    // Keyed by parameter name hash; none until the first disable of an initialised animator.
    std::optional<std::unordered_map<int32_t, AnimatorParameterValue>> m_Parameters;
    std::vector<AnimatorLayerState> m_LayerStates;

    static TransformState Capture(const engine::Transform& transform);
    // Objects the pose has no entry for keep what they show; entries past the last child are left over.
    static void Apply(const TransformState& state, engine::Transform& transform);

    static void Describe(engine::ClassBuilder<AnimatorResetter>& c);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void BuildTable();
    void Restore();
    void Save();
};
