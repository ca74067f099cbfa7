/*
 * Registers the bubble base and describes its group reference as "Owner".
 */
#include "gui/markers/Bubble.h"

#include "engine/reflect/ClassRegistry.h"
#include "gui/markers/BubbleGroup.h"

REGISTER_CLASS(Bubble, engine::Behaviour)

void Bubble::Describe(engine::ClassBuilder<Bubble>& c) {
    c.Field("Owner", &Bubble::OwnerGroup);
}
