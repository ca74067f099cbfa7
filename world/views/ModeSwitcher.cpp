#include "world/views/ModeSwitcher.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(ModeSwitcher, engine::Behaviour)

void ModeSwitcher::Describe(engine::ClassBuilder<ModeSwitcher>& c) {
    c.Field("mode", &ModeSwitcher::mode).Field("ModeObjects", &ModeSwitcher::ModeObjects);
}

void ModeSwitcher::Mode(int32_t value) {
    mode = value;
    if (value < 0 || value >= Count()) return;
    for (const ObjectArray& look : ModeObjects) {
        for (const engine::Ref<engine::Object>& object : look.Objects) {
            if (engine::Object* o = object.Get()) o->SetActive(false);
        }
    }
    for (const engine::Ref<engine::Object>& object : ModeObjects[static_cast<size_t>(value)].Objects) {
        if (engine::Object* o = object.Get()) o->SetActive(true);
    }
}
