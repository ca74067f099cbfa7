/*
 * Forwards a tap to the target behaviour, if there is one.
 */
#include "world/input/TapPasser.h"

#include <stdexcept>

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(TapPasser, engine::Behaviour)

void TapPasser::Describe(engine::ClassBuilder<TapPasser>& c) {
    c.Field("Target", &TapPasser::Target);
}

void TapPasser::OnTap() {
    engine::Behaviour* target = Target.Get();
    if (!target) return;
    // The field accepts any behaviour, so whether the target takes taps is known only at run time.
    auto* clickable = dynamic_cast<IClickable*>(target);
    if (!clickable) throw std::logic_error("TapPasser: the target " + target->LogName() + " takes no taps");
    clickable->OnTap();
}
