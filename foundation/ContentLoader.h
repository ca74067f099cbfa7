#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/DataObject.h"
#include "engine/core/Ref.h"

namespace engine {
class ClassInfo;
class DataValue;
class FillContext;
class JsonDocument;
}  // namespace engine

template <class TEntry, class TSettings>
class Database;

// Reads the game's authored content: definitions databases and other data objects from JSON files under
// content/ (content/README.md gives the format), made by class name through the class registry and filled
// through the field tables, each file in one pass.
//
// A load reads its files in order, then links every entry reference of the load by id (across databases too),
// then runs the after-load hooks of each file and last the databases' enable hooks and content checks. Bad input
// is one error line (an unknown member a warning line) naming the file and the field, and everything else still
// loads: a file that does not read is left out, an object of an unknown class is skipped, a value that does not
// convert leaves the field at its default, a repeated id keeps the first entry, a dangling reference stays none.
//
// Main thread only, like all scene work; the objects belong to the current runtime.
class ContentLoader {
public:
    // The game's own content: every file under "databases/" as one load. Loaded on first use, and again once its
    // objects are gone (a new runtime).
    static ContentLoader& Game();
    static constexpr std::string_view kDatabaseFolder = "databases";

    ContentLoader();
    ~ContentLoader();
    ContentLoader(const ContentLoader&) = delete;
    ContentLoader& operator=(const ContentLoader&) = delete;

    // Reads the files (content paths, with or without ".json") as one load.
    void Load(std::span<const std::string> paths);
    // Every file under the folder, in name order, as one load.
    void LoadFolder(std::string_view folder);

    // The object made from that file, with or without its extension; nothing when it is not of this loader or
    // has been destroyed.
    engine::DataObject* Find(std::string_view path) const;
    template <class T>
    T* Find(std::string_view path) const {
        return dynamic_cast<T*>(Find(path));
    }
    // True while an object made from one of its files lives.
    bool Alive() const;
    // Error lines written by this loader's loads (warnings not counted).
    int ErrorCount() const { return errors_; }

    // For entry-reference fields: asks for the entry of class `entryClass` (or below) with that id. Inside a load
    // it is linked after the load's last file is read; otherwise at once, from the databases registered now.
    // A database's own entries answer its references to their class, even when the load has another such
    // database.
    // `assign` answers false when the entry found cannot be held by the field.
    using Assign = std::function<bool(engine::DataObject*)>;
    static void LinkEntry(std::type_index entryClass, int32_t id, Assign assign, engine::FillContext& context,
                          const engine::DataValue& at);

private:
    struct File;
    struct Link {
        std::type_index entryClass;
        int32_t id;
        Assign assign;
        std::string where;  // the error prefix naming the file and the field
        // The database whose file holds the reference; it answers first when it holds such entries.
        engine::Ref<engine::DataObject> home;
    };

    void ReadFile(std::string_view path);
    const engine::ClassInfo* ClassOfFile(const engine::DataValue& root, engine::FillContext& context);
    void FillDatabase(Database<void, void>& database, const engine::ClassInfo& info, const engine::DataValue& root,
                      engine::FillContext& context);
    void ReadEntries(Database<void, void>& database, const engine::DataValue& list, engine::FillContext& context);
    void ReadFolders(Database<void, void>& database, const engine::DataValue& list, engine::FillContext& context);
    void ReadIdTable(Database<void, void>& database, const engine::DataValue& list, engine::FillContext& context);
    void ResolveLinks();
    // Links one reference; the problem when it does not resolve, else empty.
    static std::string Resolve(const Link& link, const std::vector<Database<void, void>*>& databases);
    void Error(const std::string& text);

    std::vector<std::unique_ptr<File>> files_;
    std::vector<Link> links_;
    int errors_ = 0;
    static inline ContentLoader* loading_ = nullptr;
    static inline Database<void, void>* filling_ = nullptr;
};
