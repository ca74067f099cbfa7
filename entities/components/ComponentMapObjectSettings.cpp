#include "entities/components/ComponentMapObjectSettings.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(ComponentMapObjectSettings, ComponentSettingsBase)

void ComponentMapObjectSettings::Describe(engine::ClassBuilder<ComponentMapObjectSettings>& c) {
    c.Field("ObjectType", &ComponentMapObjectSettings::ObjectType);
    c.Field("AreaMethod", &ComponentMapObjectSettings::AreaMethod);
    c.Field("FocusOnTap", &ComponentMapObjectSettings::FocusOnTap);
    c.Field("UseSafety", &ComponentMapObjectSettings::UseSafety);
    c.Field("Storeable", &ComponentMapObjectSettings::Storeable);
    c.Field("Sellable", &ComponentMapObjectSettings::Sellable);
    c.Field("Draggable", &ComponentMapObjectSettings::Draggable);
    c.Field("SpecifyEntrance", &ComponentMapObjectSettings::SpecifyEntrance);
    c.Field("Foundation", &ComponentMapObjectSettings::Foundation);
    c.Field("EditModeIcon", &ComponentMapObjectSettings::EditModeIcon);
    c.Field("Size", &ComponentMapObjectSettings::Size);
    c.Field("IsUsedTentHeight", &ComponentMapObjectSettings::IsUsedTentHeight);
    c.Field("tentHeight", &ComponentMapObjectSettings::tentHeight);
    c.Field("EntrancePosition", &ComponentMapObjectSettings::EntrancePosition);
    c.Field("PreEntrancePosition", &ComponentMapObjectSettings::PreEntrancePosition);
}
