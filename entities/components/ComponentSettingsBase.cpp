/*
 * Ties a settings object to its kind and definition and reads those links back. Both links are
 * held as plain data objects, so Owner and Data cast them back to the wanted type on each call.
 */
#include "entities/components/ComponentSettingsBase.h"

#include <string>

#include "engine/reflect/ClassRegistry.h"
#include "entities/components/ComponentCastError.h"
#include "entities/components/iComponent.h"
#include "foundation/DatabaseEntry.h"

REGISTER_CLASS(ComponentSettingsBase, engine::DataObject)

iComponent* ComponentSettingsBase::Owner() const {
    engine::DataObject* kind = owner.Get();
    if (!kind) return nullptr;
    auto* typed = dynamic_cast<iComponent*>(kind);
    if (!typed)
        throw ComponentCastError("The owner " + kind->Name() + " of settings " + Name() + " is not a component kind");
    return typed;
}

DatabaseEntry<>* ComponentSettingsBase::Data() const {
    // Gives null for a link of another type, where Owner throws.
    return dynamic_cast<DatabaseEntry<>*>(data.Get());
}

void ComponentSettingsBase::Init(iComponent* kind, DatabaseEntry<>* definition) {
    auto* object = dynamic_cast<engine::DataObject*>(kind);
    // Checked before either link is written, so a throw leaves the old binding as it was. A null
    // kind passes and clears the owner.
    if (kind && !object)
        throw ComponentCastError("Settings " + Name() + " can only belong to a kind that is a data object");
    owner = object;
    data = definition;
    OnInit();
}
