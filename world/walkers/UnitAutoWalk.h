#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"

class UnitPathBehaviour;

// Sends the unit on its own object walking as the scene starts: over the graph when one is named, else on its
// stroll where it stands (a yard unit walks its yard).
class UnitAutoWalk : public engine::Behaviour {
public:
    engine::Ref<UnitPathBehaviour> Path;

    static void Describe(engine::ClassBuilder<UnitAutoWalk>& c) { c.Field("Path", &UnitAutoWalk::Path); }

protected:
    void Start() override;
};
