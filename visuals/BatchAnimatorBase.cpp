#include "visuals/BatchAnimatorBase.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(BatchAnimatorBase, engine::Behaviour)

void BatchAnimatorBase::Describe(engine::ClassBuilder<BatchAnimatorBase>& c) {
    // The authored scene starts the show from an animation or interface event.
    c.Operation("Show", &BatchAnimatorBase::Show);
}

std::vector<engine::Ref<engine::Object>> BatchAnimatorBase::GetTargets() const {
    return {};
}
