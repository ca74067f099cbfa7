/*
 * Resolves an entry's parent and settings through its owning database and keeps the settings once
 * found.
 */
#include "foundation/DatabaseEntry.h"

#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(DatabaseEntry<>, engine::DataObject)

DatabaseEntry<>* DatabaseEntry<>::Parent() const {
    const Database<>* database = Owner();
    return database ? (*database)[ParentID] : nullptr;
}

std::shared_ptr<Database<>::Settings> DatabaseEntry<>::Settings() const {
    if (settings) return settings;
    const Database<>* database = Owner();
    // Nothing is cached here, so a later call can still resolve after an owner is set.
    if (!database) return nullptr;
    settings = database->GetSettings(this);
    if (!settings) settings = database->DefaultSettings();
    return settings;
}
