/*
 * Tracks constructed databases by class and answers entry and settings lookups within one
 * database. A constructor only queues its object, and GetFirstInstance and Registered drain that
 * queue before they answer. Entry lookups use the id table or scan the entry list, while settings
 * lookups walk the flat tree backwards from a node to its ancestors. ValidateSettingsHierarchy
 * combines the two and stores the result in the entries.
 */
#include "foundation/Database.h"

#include <algorithm>
#include <unordered_map>

#include "engine/reflect/ClassRegistry.h"
#include "foundation/DB.h"
#include "foundation/DatabaseEntry.h"

REGISTER_CLASS(Database<>, engine::DataObject)
REGISTER_ROOT_CLASS(Database<>::Settings)

namespace {

// A function-local static exists from its first use, so a database constructed during static
// initialization can already queue here.
std::vector<engine::Ref<Database<>>>& Joining() {
    static std::vector<engine::Ref<Database<>>> joining;
    return joining;
}

// The static `instances`: the last database constructed of each class.
std::unordered_map<std::type_index, engine::Ref<Database<>>>& Instances() {
    static std::unordered_map<std::type_index, engine::Ref<Database<>>> instances;
    return instances;
}

std::vector<engine::Ref<Database<>>>& InstanceOrder() {
    static std::vector<engine::Ref<Database<>>> order;
    return order;
}

}  // namespace

Database<>::Database() {
    Joining().emplace_back(this);
}

void Database<>::JoinRegistry() {
    for (const auto& joining : Joining()) {
        Database<>* database = joining.Get();
        // A database destroyed before the first query leaves an empty handle, and typeid on a null
        // pointer dereference would throw.
        if (!database) continue;
        Instances()[typeid(*database)] = joining;
        InstanceOrder().push_back(joining);
    }
    Joining().clear();
}

Database<>* Database<>::GetFirstInstance(std::type_index type) {
    JoinRegistry();
    auto found = Instances().find(type);
    return found == Instances().end() ? nullptr : found->second.Get();
}

std::vector<Database<>*> Database<>::Registered() {
    JoinRegistry();
    auto& order = InstanceOrder();
    // Dead handles go first because the loop below dereferences each one.
    std::erase_if(order, [](const auto& d) { return !d; });
    std::vector<Database<>*> live;
    for (const auto& d : order) {
        // With A1, A2 and B constructed in that order, A1 and A2 sharing a class, the result is
        // A2, B. The queue was drained above, so this nested query cannot grow the vector being
        // walked.
        if (GetFirstInstance(typeid(*d)) == d.Get()) live.push_back(d.Get());
    }
    return live;
}

Database<>* Database<>::FindPublished(bool (*accepts)(Database<>*)) {
    for (const auto& database : DB::AllDatabases) {
        if (database && accepts(database.Get())) return database.Get();
    }
    return nullptr;
}

DatabaseEntry<>* Database<>::Iterator::operator*() const {
    return at_->Get();
}

DatabaseEntry<>* Database<>::operator[](int32_t id) const {
    if (id >= 0 && static_cast<size_t>(id) < sortedEntries.size()) return sortedEntries[id].Get();
    for (const EntryRef& entry : entries) {
        if (entry && entry->id == id) return entry.Get();
    }
    return nullptr;
}

DatabaseEntry<>* Database<>::GetEntryByName(std::string_view name) const {
    for (const EntryRef& entry : entries) {
        // The qualified call takes the data object's own name, without virtual dispatch.
        if (entry && entry->engine::DataObject::Name() == name) return entry.Get();
    }
    return nullptr;
}

int32_t Database<>::MaxID() const {
    // -1 means not computed yet; FindMaxID gives at least 0, so an empty database is cached too.
    if (_maxID < 0) _maxID = FindMaxID();
    return _maxID;
}

int32_t Database<>::FindMaxID() const {
    int32_t largest = 0;
    for (const EntryRef& entry : entries) {
        if (entry) largest = std::max(largest, entry->id);
    }
    return largest;
}

DatabaseEntry<>* Database<>::First() const {
    return entries.empty() ? nullptr : entries.front().Get();
}

std::shared_ptr<Database<>::Settings> Database<>::GetSettings(const DatabaseEntry<>* entry) const {
    if (!entry) return nullptr;
    for (size_t i = 0; i < treeElements.size(); ++i) {
        if (treeElements[i].EntryID == entry->id) return GetParentSettings(&treeElements[i], static_cast<int>(i));
    }
    return nullptr;
}

std::shared_ptr<Database<>::Settings> Database<>::GetSettings(const Folder* folder) const {
    if (!folder) return nullptr;
    // A folder outside the tree keeps -1, which leaves no ancestors to search, so only its own
    // settings can be returned.
    int position = -1;
    for (size_t i = 0; i < treeElements.size(); ++i) {
        if (&treeElements[i] == folder) position = static_cast<int>(i);
    }
    return GetParentSettings(folder, position);
}

std::shared_ptr<Database<>::Settings> Database<>::GetParentSettings(const Folder* folder, int position) const {
    while (folder) {
        if (folder->Settings) return folder->Settings;
        const Folder* parent = nullptr;
        // With depths 0, 1, 2, 1, 2 and position 4, the parent is node 3, and the next round
        // passes nodes 2 and 1 to reach node 0. Position shrinks at each step, so the climb ends,
        // and the min keeps a position past the end within the tree.
        for (int i = std::min(position, static_cast<int>(treeElements.size())) - 1; i >= 0; --i) {
            if (treeElements[i].m_Depth < folder->m_Depth) {
                parent = &treeElements[i];
                position = i;
                break;
            }
        }
        folder = parent;
    }
    return nullptr;
}

void Database<>::ValidateSettingsHierarchy() {
    for (size_t i = 0; i < treeElements.size(); ++i) {
        DatabaseEntry<>* entry = (*this)[treeElements[i].EntryID];
        if (!entry) continue;
        std::shared_ptr<Settings> settings = GetParentSettings(&treeElements[i], static_cast<int>(i));
        // Once stored, these settings are what the entry returns, without another tree search.
        entry->Settings(settings ? std::move(settings) : DefaultSettings());
    }
}
