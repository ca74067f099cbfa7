#pragma once

#include <memory>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/io/MemoryPreferenceStore.h"
#include "engine/io/PreferenceStore.h"
#include "engine/reflect/ClassBuilder.h"

// Lets a demo scene bring a player of its own: while the scene lives, the preferences (the save slots among them)
// are kept in memory, so the demo's town starts from its placements every run and the own profile on disk is
// never read nor written. It must wake before the scene's player, so it stands first in the scene.
class DemoProfile : public engine::Behaviour {
public:
    DemoProfile() = default;
    DemoProfile(const DemoProfile& other) : engine::Behaviour(other) {}

    static void Describe(engine::ClassBuilder<DemoProfile>&) {}

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::unique_ptr<engine::MemoryPreferenceStore> store_;
    std::optional<engine::PreferenceScope> scope_;
};
