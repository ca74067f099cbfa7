/*
 * Turns JSON content files into live data objects in several passes. Each file is parsed, the
 * object of the class it names is made and filled, and every reference to an entry by id met
 * inside a load is queued as a link. Only when the load's files are all read are the links
 * resolved, so files may refer to each other in either order; the hooks and content checks follow.
 * The fields loading_ and filling_ tell LinkEntry which load and which database a reference
 * belongs to. Problems are reported and counted, and mostly cost one object or one file.
 */
#include "foundation/ContentLoader.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "engine/core/Runtime.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/FillContext.h"
#include "engine/reflect/JsonDocument.h"
#include "engine/reflect/SceneLoader.h"
#include "foundation/Database.h"
#include "foundation/DatabaseEntry.h"

namespace {

// The id table holds a slot for every id up to the largest; ids beyond this many slots per entry are left to the
// search outside the table, which finds them all the same, so a stray huge id cannot claim the memory.
constexpr size_t kSlotsPerEntry = 16;
// The floor for small databases: 3 entries alone would allow 48 slots, yet an id of 900 still gets
// its place. It is a limit, not a size, since the table ends at the largest id.
constexpr size_t kMinimumSlots = 1024;

bool IsList(const engine::DataValue& value, std::string_view what, engine::FillContext& context) {
    if (value.IsArray()) return true;
    context.Error("expected a list of " + std::string(what) + ", found " + engine::detail::FoundText(value), &value);
    return false;
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// Null for a type that was never registered; Holds and ClassName both allow for that.
const engine::ClassInfo* ClassNamed(std::type_index type) {
    return engine::ClassRegistry::Global().ClassOf(type);
}

// Whether a database of entries of class `held` can answer a reference to entries of class `wanted`.
bool Holds(const Database<>& database, std::type_index wanted) {
    // Equal types match without the registry, so an unregistered entry class can still answer for
    // itself.
    if (database.GetElementType() == wanted) return true;
    const engine::ClassInfo* held = ClassNamed(database.GetElementType());
    const engine::ClassInfo* want = ClassNamed(wanted);
    // This works one way only: a database of a derived class answers for its base class, but a
    // database of the base does not answer for the derived one.
    return held && want && held->DerivesFrom(*want);
}

std::string ClassName(std::type_index type) {
    const engine::ClassInfo* info = ClassNamed(type);
    return info ? info->Name() : std::string(type.name());
}

// Constructors and hooks are game code: one that throws costs its object or its step, not the load.
template <class B>
std::unique_ptr<B> Make(const engine::ClassInfo& info, const engine::DataValue& at, engine::FillContext& context) {
    // Each way to a null result has reported its own error, so callers just skip the object.
    try {
        if (auto made = info.Create<B>()) return made;
        context.Error("class " + info.Name() + " cannot be made here", &at);
    } catch (const std::exception& e) {
        context.Error("making a " + info.Name() + " failed: " + e.what(), &at);
    } catch (...) {
        context.Error("making a " + info.Name() + " failed", &at);
    }
    return nullptr;
}

// A failure goes into the file's context, so Load must read that context's error count after the
// last guarded step.
template <class F>
void Guarded(engine::FillContext& context, const char* step, F&& run) {
    try {
        run();
    } catch (const std::exception& e) {
        context.Error(std::string(step) + " failed: " + e.what());
    } catch (...) {
        context.Error(std::string(step) + " failed");
    }
}

// References to database files, from scenes and data files alike, reach the game content's one load.
const bool kDatabaseSource = [] {
    // The constant exists for its initializer, which registers the source during static
    // initialization. Game() is called only inside the lambda, so registering loads no content by
    // itself.
    engine::SceneLoader::SetDataSource(std::string(ContentLoader::kDatabaseFolder),
                                       [](std::string_view path) { return ContentLoader::Game().Find(path); });
    return true;
}();

}  // namespace

// One file of a load: its document and fill context stay until the load's hooks have run, since deferred work
// and error lines refer into them.
struct ContentLoader::File {
    std::string path;
    std::unique_ptr<engine::JsonDocument> document;
    // Declared after the document so that it is destroyed first, as it refers into the document.
    // Load releases the two in the same order.
    std::unique_ptr<engine::FillContext> context;
    engine::Ref<engine::DataObject> object;
};

// Constructor and destructor are defined here because File is complete only from this point, and
// destroying the list of files needs the full type.
ContentLoader::ContentLoader() = default;
ContentLoader::~ContentLoader() = default;

// Loads on the first call, and again when no object of the last load is left. A load that kept no
// file counts as not alive, so the next call tries again. The returned reference ends when a later
// call replaces the loader, so callers should not store it.
ContentLoader& ContentLoader::Game() {
    static std::unique_ptr<ContentLoader> game;
    if (!game || !game->Alive()) {
        game = std::make_unique<ContentLoader>();
        game->LoadFolder(kDatabaseFolder);
    }
    return *game;
}

void ContentLoader::LoadFolder(std::string_view folder) {
    std::vector<std::string> paths;
    for (std::string& path : engine::ResourceLoader::Current().List(folder)) {
        // The match is exact on lower case; a name ending in ".JSON" is passed over.
        if (path.ends_with(".json")) paths.push_back(std::move(path));
    }
    Load(paths);
}

void ContentLoader::Load(std::span<const std::string> paths) {
    // Kept and put back so that a load started while another is reading collects its own links and
    // then hands over to the outer one.
    ContentLoader* outer = loading_;
    loading_ = this;
    // Files of earlier loads have already run their hooks and given up their contexts, so the
    // loops below start here. With 3 files held and 2 added, they visit indices 3 and 4.
    const size_t first = files_.size();
    for (const std::string& path : paths)
        ReadFile(path);
    // Links come before all hooks, so a hook finds the references of its object already set.
    ResolveLinks();
    // From here a link asked for by a hook is resolved at once, or queued on the outer load if
    // there is one.
    loading_ = outer;

    // After-load hooks first, file by file, then the enable hooks and the checks that need the whole content.
    for (size_t i = first; i < files_.size(); ++i)
        files_[i]->context->Finish();
    for (size_t i = first; i < files_.size(); ++i) {
        if (auto* database = dynamic_cast<Database<>*>(files_[i]->object.Get()))
            Guarded(*files_[i]->context, "the enable hook", [database] { database->OnEnable(); });
    }
    for (size_t i = first; i < files_.size(); ++i) {
        File& file = *files_[i];
        if (auto* database = dynamic_cast<Database<>*>(file.object.Get()))
            Guarded(*file.context, "the content check", [&] { database->CheckContent(*file.context); });
        // Counted after the check so that its errors are included, and before the context that
        // holds the count is released.
        errors_ += file.context->ErrorCount();
        file.context.reset();
        file.document.reset();
    }
}

// A file that cannot be used is left out of files_ and the load goes on with the next.
void ContentLoader::ReadFile(std::string_view path) {
    auto asset = engine::ResourceLoader::Current().Load(path);
    if (!asset) return Error(std::string(path) + ": no such content file");
    engine::JsonDocument::Error error;
    auto document = engine::JsonDocument::Parse(asset->Text(), &error);
    if (!document) return Error(asset->Path() + ": " + error.Text());

    auto file = std::make_unique<File>();
    file->path = asset->Path();
    file->context = std::make_unique<engine::FillContext>(file->path);
    engine::FillContext& context = *file->context;
    const engine::DataValue& root = document->Root();
    const engine::ClassInfo* info = ClassOfFile(root, context);
    if (!info) {
        // Load adds up the errors of kept files only, so a file dropped here must add its own.
        errors_ += context.ErrorCount();
        return;
    }
    std::unique_ptr<engine::DataObject> made = Make<engine::DataObject>(*info, root, context);
    if (!made) {
        errors_ += context.ErrorCount();
        return;
    }
    engine::DataObject* object = engine::DataObject::Adopt(std::move(made));
    // The name is the file name without its last extension: "farms.json" gives "farms".
    object->SetName(std::filesystem::path(file->path).stem().string());
    file->object = object;
    // Databases need their own path because the classes of their entries and folder settings are
    // known only at run time.
    if (auto* database = dynamic_cast<Database<>*>(object)) {
        FillDatabase(*database, *info, root, context);
    } else {
        // Casting to void* gives the start of the whole object, which the class's field table
        // needs; the DataObject part may lie elsewhere in it.
        info->Fill(dynamic_cast<void*>(object), root, context);
    }
    // Only the pointer moves. The parsed values stay where they are, so what the context noted
    // about them remains valid.
    file->document = std::move(document);
    // Joining the list last means Find does not hand out an object that is still being filled.
    files_.push_back(std::move(file));
}

const engine::ClassInfo* ContentLoader::ClassOfFile(const engine::DataValue& root, engine::FillContext& context) {
    // The object test comes first, so a root that is a list or a plain value ends in the error
    // below instead of being searched.
    const engine::DataValue* className = root.IsObject() ? root.Find("class") : nullptr;
    if (!className || !className->IsText()) {
        context.Error("a content file is an object that names its \"class\"", &root);
        return nullptr;
    }
    const engine::ClassInfo* info = context.FindClass(className->TextValue());
    if (!info) {
        context.Error("no class is registered as " + Quoted(className->TextValue()), className);
        return nullptr;
    }
    // Being registered is not enough: the class must derive from DataObject and be concrete, since
    // ReadFile creates it through that base.
    const engine::ClassInfo* dataClass = context.ClassOf(typeid(engine::DataObject));
    if (!dataClass || !info->DerivesFrom(*dataClass) || info->IsAbstract()) {
        context.Error("class " + info->Name() + " is not a data object that can be created", className);
        return nullptr;
    }
    return info;
}

void ContentLoader::FillDatabase(Database<>& database, const engine::ClassInfo& info, const engine::DataValue& root,
                                 engine::FillContext& context) {
    // The entries and the tree are made here, the database's other fields by its field table. Entries come first,
    // so their after-load hooks run before the database's.
    static constexpr std::string_view kStructure[] = {"entries", "treeElements", "sortedEntries"};
    // While this is set, LinkEntry records the database as the home of each link, which Resolve
    // asks first. The outer value is restored for fills within fills.
    Database<>* outer = filling_;
    filling_ = &database;
    // Entries must be read before the id table, which points at them.
    if (const engine::DataValue* list = root.Find("entries")) ReadEntries(database, *list, context);
    if (const engine::DataValue* list = root.Find("treeElements")) ReadFolders(database, *list, context);
    if (const engine::DataValue* list = root.Find("sortedEntries")) {
        ReadIdTable(database, *list, context);
    } else {
        // Starting at -1 makes the table empty when there are no entries or only negative ids.
        int32_t largest = -1;
        for (const auto& entry : database.entries)
            largest = std::max(largest, entry->id);
        // With 100 entries the limit is 1600 slots: ids up to 1599 get one, while an entry with id
        // 5000 gets none and does not lengthen the table further.
        const size_t limit = std::max(kMinimumSlots, database.entries.size() * kSlotsPerEntry);
        database.sortedEntries.assign(std::min(static_cast<size_t>(largest + 1), limit), nullptr);
        for (const auto& entry : database.entries) {
            const int32_t id = entry->id;
            if (id >= 0 && static_cast<size_t>(id) < database.sortedEntries.size() && !database.sortedEntries[id])
                database.sortedEntries[id] = entry;
        }
    }
    // The three parts read above are passed as names to leave out, or the field table would meet
    // them again.
    info.Fill(dynamic_cast<void*>(&database), root, context, kStructure);
    filling_ = outer;
}

void ContentLoader::ReadEntries(Database<>& database, const engine::DataValue& list, engine::FillContext& context) {
    engine::FillContext::Step step(context, "entries");
    if (!IsList(list, "entries", context)) return;
    const engine::ClassInfo* base = context.ClassOf(database.GetElementType());
    // Without a registered entry class nothing can be made, so the database stays without entries.
    if (!base) {
        context.Error("the database's entry class is not registered", &list);
        return;
    }
    // The id and the name are read before anything else, so an entry left out has asked for no links.
    static constexpr std::string_view kOwn[] = {"name", "id"};
    // Serves only this call: it finds a repeated id quickly and names the entry that holds it.
    std::unordered_map<int32_t, DatabaseEntry<>*> byId;
    for (size_t i = 0; i < list.Count(); ++i) {
        engine::FillContext::Step element(context, i);
        const engine::DataValue& value = *list.At(i);
        if (!value.IsObject()) {
            context.Error("an entry is an object, found " + engine::detail::FoundText(value), &value);
            continue;
        }
        const engine::ClassInfo* info = engine::detail::ClassForObject(value, base, nullptr, context);
        if (!info) continue;
        std::unique_ptr<engine::DataObject> made = Make<engine::DataObject>(*info, value, context);
        // Only a view: until Adopt below, `made` owns the object, so each `continue` before that
        // destroys it.
        auto* entry = dynamic_cast<DatabaseEntry<>*>(made.get());
        if (!entry) {
            if (made) context.Error("class " + info->Name() + " is not a database entry", &value);
            continue;
        }
        // Without an "id" the entry keeps the one its constructor gave and is checked for
        // duplicates under that value.
        if (const engine::DataValue* id = value.Find("id")) {
            engine::FillContext::Step member(context, "id");
            engine::FieldCodec<int32_t>::Read(entry->id, *id, context);
        }
        if (const engine::DataValue* name = value.Find("name")) {
            engine::FillContext::Step member(context, "name");
            std::string text;
            if (engine::FieldCodec<std::string>::Read(text, *name, context)) entry->SetName(std::move(text));
        }
        // The first entry with an id wins. For ids 4, 7, 4 the third is dropped before it has an
        // owner or a place in the list.
        if (auto kept = byId.find(entry->id); kept != byId.end()) {
            context.Error("the id " + std::to_string(entry->id) + " is already given to entry " +
                              Quoted(kept->second->engine::DataObject::Name()) + "; this entry is left out",
                          &value);
            continue;
        }
        // Ownership passes on here, while `entry` still points at the same object.
        engine::DataObject::Adopt(std::move(made));
        byId.emplace(entry->id, entry);
        entry->Owner(&database);
        database.entries.emplace_back(entry);
        // The entry has its owner and its place before its fields are read. A field may refer to
        // an entry further down the list, because its link waits for the end of the load.
        info->Fill(dynamic_cast<void*>(entry), value, context, kOwn);
    }
}

void ContentLoader::ReadFolders(Database<>& database, const engine::DataValue& list, engine::FillContext& context) {
    engine::FillContext::Step step(context, "treeElements");
    if (!IsList(list, "folders", context)) return;
    // May be null; that becomes an error only for a folder that really carries settings.
    const engine::ClassInfo* settingsClass = context.ClassOf(database.GetSettingsType());
    const engine::FieldTable& table = engine::TableOf<Database<>::Folder>();
    static constexpr std::string_view kOwn[] = {"Settings"};
    // Sized once up front so that the folders do not move while they are filled. A folder that
    // fails keeps its position with default values, so the later ones do not shift.
    database.treeElements.resize(list.Count());
    for (size_t i = 0; i < list.Count(); ++i) {
        engine::FillContext::Step element(context, i);
        const engine::DataValue& value = *list.At(i);
        Database<>::Folder& folder = database.treeElements[i];
        auto lookup = [&](std::string_view name) -> std::pair<const engine::FieldInfo*, void*> {
            const engine::FieldInfo* field = table.Find(name);
            return {field, field ? &folder : nullptr};
        };
        // "Settings" is left out here because the class of its object has to be chosen first.
        if (!engine::FieldTable::FillMembers(value, context, lookup, nullptr, nullptr, kOwn)) continue;
        const engine::DataValue* settings = value.Find("Settings");
        // Missing and null mean the same: the folder has no settings, and that is no error.
        if (!settings || settings->IsNull()) continue;
        engine::FillContext::Step member(context, "Settings");
        if (!settingsClass) {
            context.Error("the database's settings class is not registered", settings);
            continue;
        }
        if (!settings->IsObject()) {
            context.Error("expected an object, found " + engine::detail::FoundText(*settings), settings);
            continue;
        }
        // Without a "class" the folder's settings are of the database's own settings class.
        const engine::ClassInfo* info = engine::detail::ClassForObject(*settings, settingsClass, nullptr, context);
        if (!info) continue;
        std::shared_ptr<Database<>::Settings> made = Make<Database<>::Settings>(*info, *settings, context);
        if (!made) continue;
        info->Fill(dynamic_cast<void*>(made.get()), *settings, context);
        // Set only after filling; the object keeps its address, so links queued by its fields
        // still reach it.
        folder.Settings = std::move(made);
    }
}

// Takes over an authored table in which each slot holds its own index or null. In [null, 1, 5]
// slot 1 gets entry 1, while slot 2 is an error and stays null.
void ContentLoader::ReadIdTable(Database<>& database, const engine::DataValue& list, engine::FillContext& context) {
    engine::FillContext::Step step(context, "sortedEntries");
    if (!IsList(list, "ids and nulls", context)) return;
    database.sortedEntries.assign(list.Count(), nullptr);
    for (size_t slot = 0; slot < list.Count(); ++slot) {
        engine::FillContext::Step element(context, slot);
        const engine::DataValue& value = *list.At(slot);
        if (value.IsNull()) continue;
        int32_t id = -1;
        if (!engine::FieldCodec<int32_t>::Read(id, value, context)) continue;
        // The sign is tested before the cast, which would turn a negative id into a huge slot
        // number.
        if (id < 0 || static_cast<size_t>(id) != slot) {
            context.Error(
                "slot " + std::to_string(slot) + " holds the entry of that id or null, found " + std::to_string(id),
                &value);
            continue;
        }
        auto found = std::find_if(database.entries.begin(), database.entries.end(),
                                  [id](const Database<>::EntryRef& e) { return e && e->id == id; });
        if (found == database.entries.end()) {
            context.Error("no entry has the id " + std::to_string(id), &value);
            continue;
        }
        database.sortedEntries[slot] = *found;
    }
}

void ContentLoader::LinkEntry(std::type_index entryClass, int32_t id, Assign assign, engine::FillContext& context,
                              const engine::DataValue& at) {
    // The place is written out as text now, because a queued link is reported without its fill
    // context.
    Link link{entryClass, id, std::move(assign), context.Describe("", &at), filling_};
    // During a load the entry may be in a file not read yet, so the link waits for ResolveLinks.
    if (loading_) {
        loading_->links_.push_back(std::move(link));
        return;
    }
    // Outside a load (an overwrite from a text) the databases that exist now answer, and the fill hears of it.
    const std::string problem = Resolve(link, Database<>::Registered());
    if (!problem.empty()) context.Error(problem, &at);
}

// Returns an empty text on success, otherwise the problem for the caller to report with the place.
std::string ContentLoader::Resolve(const Link& link, const std::vector<Database<>*>& databases) {
    // The home database goes first, so equal ids in other databases do not compete. If it holds
    // the right class but lacks the id, no other database is tried.
    Database<>* holder = dynamic_cast<Database<>*>(link.home.Get());
    if (!holder || !Holds(*holder, link.entryClass)) {
        auto found =
            std::find_if(databases.begin(), databases.end(), [&](Database<>* d) { return Holds(*d, link.entryClass); });
        holder = found == databases.end() ? nullptr : *found;
    }
    const std::string wanted = ClassName(link.entryClass);
    const std::string id = std::to_string(link.id);
    if (!holder) return "no database of " + wanted + " entries is loaded to look the id " + id + " up in";
    DatabaseEntry<>* entry = (*holder)[link.id];
    if (!entry) return "no " + wanted + " has the id " + id;
    if (!link.assign(entry)) return "the entry with the id " + id + " is not a " + wanted;
    return std::string();
}

void ContentLoader::ResolveLinks() {
    // This load's databases answer first; a reference into content loaded before falls to the registered ones.
    std::vector<Database<>*> databases;
    // Order matters: Resolve takes the first database that fits, so files count in reading order
    // and come before the registered ones.
    for (const auto& file : files_) {
        if (auto* database = dynamic_cast<Database<>*>(file->object.Get())) databases.push_back(database);
    }
    for (Database<>* registered : Database<>::Registered()) {
        if (std::find(databases.begin(), databases.end(), registered) == databases.end())
            databases.push_back(registered);
    }
    // A link that fails leaves the others unaffected.
    for (const Link& link : links_) {
        const std::string problem = Resolve(link, databases);
        if (!problem.empty()) Error(link.where + problem);
    }
    // Emptied so that a later load by this loader does not assign these links again.
    links_.clear();
}

// For problems outside a fill context; those inside one reach errors_ through the context's own
// count.
void ContentLoader::Error(const std::string& text) {
    ++errors_;
    engine::Log::Error(text);
}

engine::DataObject* ContentLoader::Find(std::string_view path) const {
    for (const auto& file : files_) {
        // The extension may be left off: "farms" and "farms.json" find the same file. The result
        // is null if that file's object is gone.
        if (file->path == path || file->path == std::string(path) + ".json") return file->object.Get();
    }
    return nullptr;
}

bool ContentLoader::Alive() const {
    // One remaining object is enough; with no files the answer is false, which makes Game load.
    return std::any_of(files_.begin(), files_.end(), [](const auto& file) { return file->object.Get() != nullptr; });
}
