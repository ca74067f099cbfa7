#pragma once

#include "engine/core/DataObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "entities/components/AuthoredInPlace.h"
#include "entities/components/iComponentSettings.h"

// The base of every settings class of a component kind: the authored values of that kind for one definition,
// bound to the kind that owns them and to the definition. Loaded settings are bound by their database, which
// knows the kinds; settings made for a definition are bound by Init.
class ComponentSettingsBase : public engine::DataObject, public iComponentSettings {
public:
    // Authored inside the definition they belong to.
    static constexpr bool kAuthoredInPlace = true;

    // The kind these settings belong to.
    engine::Ref<engine::DataObject> owner;
    // The definition; none for a kind's default settings.
    engine::Ref<engine::DataObject> data;
    // The definition keeps settings of its own rather than shared ones; only authoring reads it.
    bool gotUniqueSettings = false;

    // The owning kind; none without an owner. An owner that is not a kind throws ComponentCastError.
    iComponent* Owner() const;
    DatabaseEntry<>* Data() const override;

    bool AllowUniqueSettings() const override { return true; }
    // The stored flag, and only while the class allows settings of their own.
    bool GotUniqueSettings() const final { return gotUniqueSettings && AllowUniqueSettings(); }
    void SetGotUniqueSettings(bool unique) { gotUniqueSettings = unique; }

    void OnGUIChanged() override {}
    // Binds the settings to their kind (which must be a data object, else ComponentCastError) and definition,
    // then runs OnInit.
    void Init(iComponent* kind, DatabaseEntry<>* definition) final;
    void Destroy() override {}

    static void Describe(engine::ClassBuilder<ComponentSettingsBase>& c) {
        c.Field("gotUniqueSettings", &ComponentSettingsBase::gotUniqueSettings);
    }

protected:
    virtual void OnInit() {}
};
