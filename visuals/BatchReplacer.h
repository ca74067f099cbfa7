#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "visuals/BatchAnimatorBase.h"

namespace engine {
class Transform;
}  // namespace engine
class TweenScaleMulti;

// Turns one set of child objects into another: a new object standing where an old one stood replaces it at once,
// the other old ones pop out and the other new ones pop in, a few at a time.
class BatchReplacer : public BatchAnimatorBase {
public:
    enum class StepKind : int32_t { Disable = 0, Enable = 1, Replace = 2 };
    struct Step {
        StepKind Kind = StepKind::Disable;
        engine::Ref<engine::Object> TargetA;
        // Only for a replacement: what shows instead of TargetA.
        engine::Ref<engine::Object> TargetB;
    };

    // Within this squared distance a new child stands where an old one stood.
    static constexpr float kSamePlace = 0.02f;

    // Its children are the old look.
    engine::Ref<engine::Object> Source;
    // Its children are the new look.
    engine::Ref<engine::Object> Target;
    // The pause in seconds between batches.
    float Time = 0.2f;
    // Pops per batch; 0 or less pauses after every step, replacements included.
    int32_t PausePer = 5;
    // Built from the children's places once the scene is loaded.
    std::vector<Step> Steps;

    engine::RoutineHandle Show() override;

    // Matches each old child to the first remaining new child at the same place; empty without both ends.
    void BuildSteps();
    // The multi-stage scale tween on the target (on its billboard's object when it has an active one).
    static TweenScaleMulti* DoScaling(engine::Transform* target, float time, const std::vector<engine::Vector2>& sizes);

    static void Describe(engine::ClassBuilder<BatchReplacer>& c);
    // The scene file is loaded and placed: the children's world positions are final.
    void OnAfterDeserialize() { BuildSteps(); }

protected:
    void OnEnable() override;

private:
    engine::Routine ShowRoutine();
};
