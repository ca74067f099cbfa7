#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/DataObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/FieldCodec.h"
#include "foundation/ContentLoader.h"
#include "foundation/Database.h"

// One definition of a database. Entries are data objects, held through engine::Ref everywhere, so one that was
// destroyed reads as none: the truth test of an entry is that of its handle.
template <>
class DatabaseEntry<void, void> : public engine::DataObject {
public:
    ~DatabaseEntry() override = default;

    int32_t id = -1;
    // A resource name; a headless build needs only its identity. Empty for none.
    std::string icon;
    // Another entry of the same database, or -1.
    int32_t ParentID = -1;

    const std::string& Icon() const { return icon; }
    Database<>* Owner() const { return owner.Get(); }
    void Owner(Database<>* database) { owner = database; }

    DatabaseEntry<>* Parent() const;
    // Stores the entry's id, or -1 for none.
    void Parent(const DatabaseEntry<>* entry) { ParentID = entry ? entry->id : -1; }

    // The category settings that reach this entry, else the owner's default ones; resolved once.
    std::shared_ptr<Database<>::Settings> Settings() const;
    void Settings(std::shared_ptr<Database<>::Settings> value) { settings = std::move(value); }

    static void Describe(engine::ClassBuilder<DatabaseEntry<>>& c) {
        c.Field("id", &DatabaseEntry::id)
            .Field("icon", &DatabaseEntry::icon)
            .Field("ParentID", &DatabaseEntry::ParentID);
    }

private:
    engine::Ref<Database<>> owner;
    mutable std::shared_ptr<Database<>::Settings> settings;
};

// The typed layer: the owner is a TDatabase and the settings a TSettings.
template <class TDatabase, class TSettings>
class DatabaseEntry : public DatabaseEntry<> {
public:
    TDatabase* Owner() const { return dynamic_cast<TDatabase*>(DatabaseEntry<>::Owner()); }
    void Owner(Database<>* database) { DatabaseEntry<>::Owner(database); }
    std::shared_ptr<TSettings> Settings() const {
        return std::dynamic_pointer_cast<TSettings>(DatabaseEntry<>::Settings());
    }
    void Settings(std::shared_ptr<Database<>::Settings> value) { DatabaseEntry<>::Settings(std::move(value)); }
};

// A field that refers to an entry holds it as a handle and is authored as the entry's id ("QuestRequired": 1, or
// null for none). The id is looked up once the whole content load has been read, in the database of the load
// whose entries are of the field's class.
namespace engine {
template <class T>
requires std::derived_from<T, DatabaseEntry<>>
struct FieldCodec<Ref<T>> {
    static constexpr FieldKind Kind = FieldKind::Reference;
    static bool Read(Ref<T>& out, const DataValue& value, FillContext& context) {
        out = nullptr;
        if (value.IsNull()) return true;
        int32_t id = -1;
        if (!FieldCodec<int32_t>::Read(id, value, context)) return false;
        ContentLoader::LinkEntry(
            typeid(T), id,
            [&out](engine::DataObject* entry) {
                T* typed = dynamic_cast<T*>(entry);
                out = typed;
                return typed != nullptr;
            },
            context, value);
        return true;
    }
};
}  // namespace engine
