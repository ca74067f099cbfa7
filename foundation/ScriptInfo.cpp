/*
 * Builds a sorted list of the creatable classes under a base class, each with a slash-separated
 * display path. The constructor filters the registry, sorts by path and fills Subtypes and Names
 * in step, so one index serves both. Get keeps one listing per base class in a shared map, while
 * GetOnce runs the constructor again on each call.
 */
#include "foundation/ScriptInfo.h"

#include <algorithm>
#include <utility>

namespace {

// Changes only the ASCII letters A to Z, whatever the locale; other bytes pass through as they
// are.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Alphabetical without regard to letter case; only when two paths differ in case alone does case decide,
// lower case first, at the first place where they differ.
bool PathBefore(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const char la = Lower(a[i]), lb = Lower(b[i]);
        if (la != lb) return la < lb;
    }
    // The shared part matches, so the shorter path goes first: "Middle" comes before
    // "Middle/Leaf".
    if (a.size() != b.size()) return a.size() < b.size();
    for (size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return a[i] > b[i];  // 'a' > 'A' in ASCII, and lower case goes first
    }
    return false;
}

}  // namespace

ScriptInfo::ScriptInfo(const engine::ClassInfo* _baseClass, bool includeBase, bool includeEmpty,
                       const engine::ClassRegistry& registry)
    : BaseClass(_baseClass) {
    // Without a base class both lists stay empty; even the "None" entry is left out.
    if (!_baseClass) return;
    struct Entry {
        const engine::ClassInfo* type;
        std::string path;
    };
    std::vector<Entry> entries;
    for (const engine::ClassInfo* c : registry.All()) {
        if (c->Module() != _baseClass->Module() || !c->DerivesFrom(*_baseClass)) continue;
        if (c->IsAbstract() || c->IsGeneric()) continue;
        if (c == _baseClass && !includeBase) continue;
        entries.push_back({c, GetFullPath(c, _baseClass)});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return PathBefore(a.path, b.path); });
    // Added after the sort, so "None" keeps index 0 instead of being ordered among the paths.
    if (includeEmpty) {
        Subtypes.push_back(nullptr);
        Names.emplace_back("None");
    }
    for (Entry& e : entries) {
        Subtypes.push_back(e.type);
        Names.push_back(std::move(e.path));
    }
}

std::map<const engine::ClassInfo*, std::unique_ptr<ScriptInfo>>& ScriptInfo::scriptSearchIndexer() {
    // Nothing here removes an entry, so a reference returned by Get stays valid while listings for
    // other base classes are added.
    static std::map<const engine::ClassInfo*, std::unique_ptr<ScriptInfo>> cache;
    return cache;
}

const ScriptInfo& ScriptInfo::Get(const engine::ClassInfo* _baseClass, bool includeBase) {
    auto& cache = scriptSearchIndexer();
    auto it = cache.find(_baseClass);
    if (it == cache.end())
        it = cache.emplace(_baseClass, std::make_unique<ScriptInfo>(_baseClass, includeBase, true)).first;
    return *it->second;
}

ScriptInfo ScriptInfo::GetOnce(const engine::ClassInfo* _baseClass, bool includeBase, bool includeNull) {
    return ScriptInfo(_baseClass, includeBase, includeNull);
}

const engine::ClassInfo* ScriptInfo::operator[](int _i) const {
    if (_i < 0 || static_cast<size_t>(_i) >= Subtypes.size()) return nullptr;
    return Subtypes[static_cast<size_t>(_i)];
}

int ScriptInfo::FindIndex(const engine::ClassInfo* type) const {
    // Searching for nullptr finds the empty entry, so it gives 0 when the listing has one and -1
    // otherwise.
    auto it = std::find(Subtypes.begin(), Subtypes.end(), type);
    return it == Subtypes.end() ? -1 : static_cast<int>(it - Subtypes.begin());
}

std::string ScriptInfo::GetFullPath(const engine::ClassInfo* _type, const engine::ClassInfo* _baseClass,
                                    std::string path) {
    if (!_type) return path;
    const engine::ClassInfo* current = _type;
    // Climbs until the parent is the base class. For Leaf under Middle under the base, the first
    // pass makes the path "Leaf" and moves to Middle, where the loop stops and the return puts
    // "Middle/" in front. The base class itself gives its own name, and a type outside the base's
    // line is followed up to its root.
    while (current->Parent() && current->Parent() != _baseClass && current != _baseClass) {
        path = path.empty() ? current->Name() : current->Name() + "/" + path;
        current = current->Parent();
    }
    return path.empty() ? current->Name() : current->Name() + "/" + path;
}
