/*
 * Describes the press settings to the reflection system: the table, its entry's fields, and the
 * mark that PressSound names a sound.
 */
#include "gui/controls/EnhancedButtonSettings.h"

#include "engine/reflect/ClassRegistry.h"
#include "visuals/SoundAttribute.h"

// The table template is registered as well, because EnhancedButtonSettings names it as its base.
REGISTER_CLASS(MiniDatabase<EnhancedButtonSettingsEntry>, engine::Behaviour)
REGISTER_CLASS(EnhancedButtonSettings, MiniDatabase<EnhancedButtonSettingsEntry>)

void EnhancedButtonSettingsEntry::Describe(engine::ClassBuilder<EnhancedButtonSettingsEntry>& c) {
    // Name and Index are inherited from MiniDatabaseSettings and listed here with the entry's own
    // fields.
    c.Field("Name", &EnhancedButtonSettingsEntry::Name)
        .Field("Index", &EnhancedButtonSettingsEntry::Index)
        .Field("Duration", &EnhancedButtonSettingsEntry::Duration)
        .Field("PressedSize", &EnhancedButtonSettingsEntry::PressedSize)
        .Field("PressedStartColor", &EnhancedButtonSettingsEntry::PressedStartColor)
        .Field("PressedColor", &EnhancedButtonSettingsEntry::PressedColor)
        .Field("Mode", &EnhancedButtonSettingsEntry::Mode)
        .Field("PressSound", &EnhancedButtonSettingsEntry::PressSound)
        .Annotate(SoundAttribute{"PressSound"});
}
