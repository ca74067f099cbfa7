/*
 * Supplies components whose life and updates can be counted. The kinds and settings count their
 * OnInit calls, while TickData records the updates that reach it. Which updates a kind asks for is
 * declared in its static Describe, so a test compares that declaration with what TickData
 * recorded.
 */
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/ClassBuilder.h"
#include "entities/components/ComponentBase.h"
#include "entities/components/ComponentDataBase.h"
#include "entities/components/ComponentSettingsBase.h"
#include "entities/components/ComponentUpdate.h"

// Kinds for the framework's tests: one data class, kinds that differ only in their update declaration.
class TickSettings : public ComponentSettingsBase {
public:
    // Returned by AllowUniqueSettings, so a test can switch the answer for a single settings
    // object.
    bool unique = true;
    int inits = 0;
    bool AllowUniqueSettings() const override { return unique; }
    void Destroy() override;

protected:
    void OnInit() override { ++inits; }
};
class OtherSettings : public ComponentSettingsBase {};

// Declared ahead because TickData names its kind as a template argument, and the kind in turn
// names TickData.
class TickKind;
class TickData : public ComponentDataBase<TickKind, TickSettings> {
public:
    int frames = 0;
    std::vector<float> seconds;
    // Runs inside the update, after the delta is recorded, so a test can act in the middle of it;
    // left empty, it is skipped.
    std::function<void(TickData&)> onSecond;

    void UpdateFrame() override { ++frames; }
    void UpdateSecond(float delta) override {
        seconds.push_back(delta);
        if (onSecond) onSecond(*this);
    }
    const engine::Ref<EntityBase>& EntityField() const { return entity; }
};

class TickKind : public ComponentBase<TickSettings, TickData> {
public:
    int inits = 0;
    int creates = 0;
    std::string_view NameShort() const override { return "TICK"; }
    std::string_view NameFull() const override { return "Tick"; }
    void OnCreate() override { ++creates; }

protected:
    void OnInit() override { ++inits; }
};

// The declarations under test; TickKind itself has none.
class SecondKind : public TickKind {
public:
    static void Describe(engine::ClassBuilder<SecondKind>& c) { c.Annotate(ComponentUpdate{UpdateEvent::PerSecond}); }
};
class BothKind : public TickKind {
public:
    static void Describe(engine::ClassBuilder<BothKind>& c) {
        c.Annotate(ComponentUpdate{UpdateEvent::PerFrame | UpdateEvent::PerSecond});
    }
};
class QuietKind : public TickKind {
public:
    static void Describe(engine::ClassBuilder<QuietKind>& c) { c.Annotate(ComponentUpdate{UpdateEvent::Noone}); }
};
// Has no Describe of its own, so its update declaration can come only from SecondKind.
class InheritedSecondKind : public SecondKind {};

// Records the order in which settings are destroyed.
inline std::vector<std::string>& DestroyedSettings() {
    // One list for the whole program; names stay in it until a test clears them.
    static std::vector<std::string> names;
    return names;
}
