#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"

class TutorialStage;
namespace engine {
class Object;
}

// Mirrors a stage in the authoring hierarchy. The game reads only its Transform, as a branch's node.
class TutorialStageView : public engine::Behaviour {
public:
    static void Describe(engine::ClassBuilder<TutorialStageView>& c);

    bool IsDestroyed = false;
    engine::Ref<TutorialStage> Target;
    // The object whose transform stands for the stage.
    engine::Ref<engine::Object> Transform;
    int32_t SiblingIndex = 0;
};
