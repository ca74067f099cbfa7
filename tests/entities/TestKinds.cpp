/*
 * Registers the test kinds, their settings and their data for reflection, and logs each destroyed
 * TickSettings by name.
 */
#include "TestKinds.h"

#include "engine/reflect/ClassRegistry.h"

void TickSettings::Destroy() {
    DestroyedSettings().push_back(Name());
}

namespace {
using TickBase = ComponentBase<TickSettings, TickData>;
}

// Goes through the alias because the comma in the template's arguments would split the macro's
// argument in two.
ENGINE_REFLECT_REGISTER(TickBase, engine::DataObject, "ComponentBase<TickSettings, TickData>", "game")
REGISTER_CLASS(TickKind, TickBase)
REGISTER_CLASS(SecondKind, TickKind)
REGISTER_CLASS(BothKind, TickKind)
REGISTER_CLASS(QuietKind, TickKind)
REGISTER_CLASS(InheritedSecondKind, SecondKind)
REGISTER_CLASS(TickSettings, ComponentSettingsBase)
REGISTER_CLASS(OtherSettings, ComponentSettingsBase)
REGISTER_ROOT_CLASS(TickData)
