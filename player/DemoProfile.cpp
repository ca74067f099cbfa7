/*
 * Puts a memory store behind the preferences while it lives, ending the scope before its store.
 */
#include "player/DemoProfile.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(DemoProfile, engine::Behaviour)

void DemoProfile::Awake() {
    store_ = std::make_unique<engine::MemoryPreferenceStore>();
    scope_.emplace(*store_);
}

void DemoProfile::OnDestroy() {
    scope_.reset();
    store_.reset();
}
