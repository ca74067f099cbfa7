/*
 * Registers the map-object settings class on top of ComponentSettingsBase and ties each authored
 * field name to its member. The fields up to EditModeIcon also carry a category annotation, while
 * the footprint, tent and entrance fields are plain.
 */
#include "entities/components/ComponentMapObjectSettings.h"

#include "engine/reflect/ClassRegistry.h"
#include "entities/components/SettingCategoryGlobalAttribute.h"

REGISTER_CLASS(ComponentMapObjectSettings, ComponentSettingsBase)

void ComponentMapObjectSettings::Describe(engine::ClassBuilder<ComponentMapObjectSettings>& c) {
    // The annotation repeats the field name as separate text, so a rename has to change both
    // strings; the compiler checks only the member pointer.
    c.Field("ObjectType", &ComponentMapObjectSettings::ObjectType)
        .Annotate(SettingCategoryGlobalAttribute{"ObjectType"});
    c.Field("AreaMethod", &ComponentMapObjectSettings::AreaMethod)
        .Annotate(SettingCategoryGlobalAttribute{"AreaMethod"});
    c.Field("FocusOnTap", &ComponentMapObjectSettings::FocusOnTap)
        .Annotate(SettingCategoryGlobalAttribute{"FocusOnTap"});
    c.Field("UseSafety", &ComponentMapObjectSettings::UseSafety).Annotate(SettingCategoryGlobalAttribute{"UseSafety"});
    c.Field("Storeable", &ComponentMapObjectSettings::Storeable).Annotate(SettingCategoryGlobalAttribute{"Storeable"});
    c.Field("Sellable", &ComponentMapObjectSettings::Sellable).Annotate(SettingCategoryGlobalAttribute{"Sellable"});
    c.Field("Draggable", &ComponentMapObjectSettings::Draggable).Annotate(SettingCategoryGlobalAttribute{"Draggable"});
    c.Field("SpecifyEntrance", &ComponentMapObjectSettings::SpecifyEntrance)
        .Annotate(SettingCategoryGlobalAttribute{"SpecifyEntrance"});
    c.Field("Foundation", &ComponentMapObjectSettings::Foundation)
        .Annotate(SettingCategoryGlobalAttribute{"Foundation"});
    c.Field("EditModeIcon", &ComponentMapObjectSettings::EditModeIcon)
        .Annotate(SettingCategoryGlobalAttribute{"EditModeIcon"});
    c.Field("Size", &ComponentMapObjectSettings::Size);
    c.Field("IsUsedTentHeight", &ComponentMapObjectSettings::IsUsedTentHeight);
    // Takes effect only with IsUsedTentHeight set: with Size.y 3 and tentHeight 5, TentHeight()
    // and the y of WorldSize() are 3 while the flag is off and 5 once it is on.
    c.Field("tentHeight", &ComponentMapObjectSettings::tentHeight);
    c.Field("EntrancePosition", &ComponentMapObjectSettings::EntrancePosition);
    c.Field("PreEntrancePosition", &ComponentMapObjectSettings::PreEntrancePosition);
}
