/*
 * On creation adds a random offset to the position the object already has, then destroys this
 * behaviour alone, so the object stays where it was put.
 */
#include "visuals/RandomOffset.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"
#include "foundation/ExtensionsVectors.h"

REGISTER_CLASS(RandomOffset, engine::Behaviour)

void RandomOffset::Describe(engine::ClassBuilder<RandomOffset>& c) {
    c.Field("MaxOffset", &RandomOffset::MaxOffset);
}

void RandomOffset::Awake() {
    engine::Transform& transform = GetTransform();
    transform.SetPosition(transform.Position() + ExtensionsVectors::RandomXYZ(MaxOffset, -1.0f, 1.0f));
    engine::Destroy(this);
}
