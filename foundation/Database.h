#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/DataObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {
class FillContext;
}

// DatabaseEntry<> is the untyped entry, DatabaseEntry<TDatabase, TSettings> the typed layer (DatabaseEntry.h).
template <class TDatabase = void, class TSettings = void>
class DatabaseEntry;

// Database<> is the untyped core every definitions database shares; Database<TEntry, TSettings> below is the
// typed layer the concrete databases derive from.
template <class TEntry = void, class TSettings = void>
class Database;

// A definitions database: the authored entries that per-player state refers to by id, an id table for direct
// lookups, and a flat folder tree whose settings are inherited downward. Content is read, never changed, at run
// time, so everything derived from it is computed once and kept.
template <>
class Database<void, void> : public engine::DataObject {
public:
    // The per-category settings a folder hands down to the entries below it.
    class Settings {
    public:
        virtual ~Settings() = default;
        std::string Name;
        static void Describe(engine::ClassBuilder<Settings>& c) { c.Field("Name", &Settings::Name); }
    };

    // One node of the folder tree, stored depth first: a node's parent is the nearest node before it with a
    // smaller depth.
    class Folder {
    public:
        int32_t m_Depth = 0;
        std::shared_ptr<Database<void, void>::Settings> Settings;
        // The entry this node stands for; -1 for a pure category folder.
        int32_t EntryID = -1;
        bool IsHidden = false;

        // Settings are made by the content loader, which knows the database's settings class.
        static void Describe(engine::ClassBuilder<Folder>& c) {
            c.Field("m_Depth", &Folder::m_Depth)
                .Field("EntryID", &Folder::EntryID)
                .Field("IsHidden", &Folder::IsHidden);
        }
    };

    using EntryRef = engine::Ref<DatabaseEntry<>>;

    Database();
    ~Database() override = default;

    // Authored display name and icon; not read at run time. (The asset name is the data object's own.)
    std::string Name;
    std::string Icon;
    // Slot i holds the entry whose id is i, or nothing.
    std::vector<EntryRef> sortedEntries;
    // Every entry in authored order.
    std::vector<EntryRef> entries;
    std::vector<Folder> treeElements;

    // Inside the id table the slot, even an empty one; outside it (negative ids too) the first entry with that id.
    DatabaseEntry<>* operator[](int32_t id) const;
    // The first entry whose asset name is exactly the text.
    DatabaseEntry<>* operator[](std::string_view name) const { return GetEntryByName(name); }
    DatabaseEntry<>* GetEntryByName(std::string_view name) const;

    int Count() const { return static_cast<int>(entries.size()); }
    int count() const { return Count(); }
    // The largest id, computed once.
    int32_t MaxID() const;
    int32_t maxID() const { return MaxID(); }
    // The largest id counting from 0, so an empty database gives 0 and negative ids never win; not cached.
    int32_t FindMaxID() const;
    DatabaseEntry<>* First() const;

    // The settings that reach the entry through the tree; nothing without an entry or a node for it.
    std::shared_ptr<Settings> GetSettings(const DatabaseEntry<>* entry) const;
    std::shared_ptr<Settings> GetSettings(const Folder* folder) const;
    // The settings of the folder or of its nearest ancestor that has some; `position` is its place in the tree.
    std::shared_ptr<Settings> GetParentSettings(const Folder* folder, int position) const;
    std::shared_ptr<Settings> DefaultSettings() const { return GetDefaultSettings(); }
    // Hands every entry that has a node the settings that reach it.
    void ValidateSettingsHierarchy();

    // Runs once the content loader has filled the database and run the after-load hooks.
    virtual void OnEnable() { ValidateSettingsHierarchy(); }
    // Reports what the content must hold beyond well-formed fields; runs after the enable hook.
    virtual void CheckContent(engine::FillContext& /*context*/) const {}

    virtual std::type_index GetElementType() const = 0;
    virtual std::type_index GetSettingsType() const = 0;
    virtual std::shared_ptr<Settings> GetDefaultSettings() const = 0;

    // Enumeration: every element of `entries` in order (nothing for one that was destroyed).
    class Iterator {
    public:
        explicit Iterator(std::vector<EntryRef>::const_iterator at) : at_(at) {}
        DatabaseEntry<>* operator*() const;
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

    private:
        std::vector<EntryRef>::const_iterator at_;
    };
    Iterator begin() const { return Iterator(entries.begin()); }
    Iterator end() const { return Iterator(entries.end()); }

    // The database constructed last of exactly that class, while it lives.
    static Database<>* GetFirstInstance(std::type_index type);
    static Database<>* GetInstanceByType(std::type_index type) { return GetFirstInstance(type); }
    // Every live database registered under its class, in the order they were constructed.
    static std::vector<Database<>*> Registered();
    // The first element of DB.AllDatabases that `accepts`, or nothing.
    static Database<>* FindPublished(bool (*accepts)(Database<>*));

    static void Describe(engine::ClassBuilder<Database<>>& c) {
        c.Field("Name", &Database::Name).Field("Icon", &Database::Icon);
    }

private:
    // A constructor cannot know the class being constructed, so databases queue here and join the registry
    // under their concrete class on the next query; the queue keeps construction order, so a later database of
    // a class still replaces an earlier one.
    static void JoinRegistry();

    mutable int32_t _maxID = -1;
};

// The typed layer: lookups give TEntry, settings are TSettings, and the shared instance is found by class.
template <class TEntry, class TSettings>
class Database : public Database<> {
public:
    Database() : defaultSettings(std::make_shared<TSettings>()) { defaultSettings->Name = "Default"; }

    TEntry* operator[](int32_t id) const { return Typed(Database<>::operator[](id)); }
    TEntry* operator[](std::string_view name) const { return Typed(GetEntryByName(name)); }
    TEntry* GetByName(std::string_view name) const { return Typed(GetEntryByName(name)); }
    TEntry* First() const { return Typed(Database<>::First()); }
    std::shared_ptr<TSettings> DefaultSettings() const { return defaultSettings; }

    std::type_index GetElementType() const override { return typeid(TEntry); }
    std::type_index GetSettingsType() const override { return typeid(TSettings); }
    std::shared_ptr<Settings> GetDefaultSettings() const override { return defaultSettings; }

    class Iterator {
    public:
        explicit Iterator(Database<>::Iterator at) : at_(at) {}
        TEntry* operator*() const { return Typed(*at_); }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

    private:
        Database<>::Iterator at_;
    };
    Iterator begin() const { return Iterator(Database<>::begin()); }
    Iterator end() const { return Iterator(Database<>::end()); }

    // The shared instance of the concrete database T: the cached one while it lives, else the first published
    // database that is a T, else the one registered under exactly T.
    template <class T>
    static T* GetInstance() {
        if (instance) return dynamic_cast<T*>(instance.Get());
        instance = FindPublished([](Database<>* d) { return dynamic_cast<T*>(d) != nullptr; });
        if (!instance) instance = GetFirstInstance(typeid(T));
        return dynamic_cast<T*>(instance.Get());
    }

protected:
    std::shared_ptr<TSettings> defaultSettings;
    static inline engine::Ref<Database<>> instance;

private:
    static TEntry* Typed(DatabaseEntry<>* entry) { return entry ? dynamic_cast<TEntry*>(entry) : nullptr; }
};
