#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/ClassInfo.h"
#include "engine/reflect/ClassRegistry.h"

// The concrete classes of the game's own module below a base class, in a stable order with display paths:
// class pickers in authored data and code that must know every subclass (the player's stored parts) read it.
class ScriptInfo {
public:
    // Lists the classes of `_baseClass`'s module that can stand where it is expected and can be created.
    ScriptInfo(const engine::ClassInfo* _baseClass, bool includeBase, bool includeEmpty,
               const engine::ClassRegistry& registry = engine::ClassRegistry::Global());

    // The listing of that base class, built once with the empty entry. The cache knows only the base class,
    // so the `includeBase` of the first request wins.
    static const ScriptInfo& Get(const engine::ClassInfo* _baseClass, bool includeBase = false);
    template <class T>
    static const ScriptInfo& Get(bool includeBase = false) {
        return Get(engine::ClassRegistry::Global().ClassOf<T>(), includeBase);
    }
    // A new listing, not cached.
    static ScriptInfo GetOnce(const engine::ClassInfo* _baseClass, bool includeBase = false, bool includeNull = true);

    // Entry `_i`, nullptr outside the list (and for the empty entry).
    const engine::ClassInfo* operator[](int _i) const;
    // The class's index in Subtypes, -1 when it is not listed.
    int FindIndex(const engine::ClassInfo* type) const;

    // The class's path below the base class: "Leaf" for a direct subclass, "Middle/Leaf" one level further.
    static std::string GetFullPath(const engine::ClassInfo* _type, const engine::ClassInfo* _baseClass,
                                   std::string path = "");

    const engine::ClassInfo* BaseClass = nullptr;
    // Sorted by path; nullptr stands for the empty entry, which comes first.
    std::vector<const engine::ClassInfo*> Subtypes;
    // One per entry of Subtypes: the path, or "None" for the empty entry.
    std::vector<std::string> Names;

private:
    static std::map<const engine::ClassInfo*, std::unique_ptr<ScriptInfo>>& scriptSearchIndexer();
};
