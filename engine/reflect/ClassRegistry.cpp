/*
 * Stores the registered classes and answers lookups by name or C++ type. Add only records an entry
 * and marks the registry dirty; the first lookup afterwards runs Link, which connects parents and
 * builds the field lists once the classes are known. The entries are owned by classes_, while both
 * maps hold plain pointers into it.
 */
#include "engine/reflect/ClassRegistry.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/DataObject.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

bool ByQualifiedName(const ClassInfo* a, const ClassInfo* b) {
    return a->QualifiedName() < b->QualifiedName();
}

}  // namespace

ClassRegistry& ClassRegistry::Global() {
    static ClassRegistry registry;
    // Being a static, this runs the seeding once, on the first call, before any caller can add a
    // class that names these two as its parent.
    static const bool seeded = [] {
        registry.Add<Behaviour>("Behaviour", "engine");
        registry.Add<DataObject>("DataObject", "engine");
        return true;
    }();
    (void)seeded;
    return registry;
}

const ClassInfo* ClassRegistry::Add(ClassInfo::Registration registration) {
    // The mutex is recursive, so a thread already holding it can enter again.
    std::lock_guard lock(mutex_);
    // Engine classes register from inside namespace engine, so their written name may lack it.
    if (registration.module == "engine" && !registration.fullName.starts_with("engine::"))
        registration.fullName = "engine::" + registration.fullName;
    if (byType_.count(registration.type)) {
        Log::Error("class " + registration.fullName + " is registered twice");
        return byType_[registration.type];
    }
    // Built before the name check because the constructor composes the qualified name; a refused
    // entry is destroyed on return.
    auto info = std::make_unique<ClassInfo>(std::move(registration));
    if (byQualifiedName_.count(info->QualifiedName())) {
        Log::Error("two classes are registered as " + info->QualifiedName());
        return nullptr;
    }
    // The pointer stays valid when classes_ grows, since the vector moves the owning pointers and
    // not the entries.
    ClassInfo* raw = info.get();
    byType_[raw->Type()] = raw;
    byQualifiedName_[raw->QualifiedName()] = raw;
    classes_.push_back(std::move(info));
    dirty_ = true;
    return raw;
}

void ClassRegistry::Link() const {
    std::lock_guard lock(mutex_);
    // Keeps repeated lookups cheap: without a new registration there is nothing to link.
    if (!dirty_) return;
    for (const auto& info : classes_)
        LinkClass(*info);
    dirty_ = false;
}

void ClassRegistry::LinkClass(ClassInfo& info) const {
    if (info.linked_) return;
    // Set before the recursion, so a class is linked once and its fields are never appended twice,
    // however many children reach it.
    info.linked_ = true;
    if (info.registration_.parent != typeid(void)) {
        auto it = byType_.find(info.registration_.parent);
        if (it == byType_.end()) {
            // After this error the class is linked as a root, with only its own fields.
            Log::Error("class " + info.FullName() + " names a parent class that is not registered");
        } else {
            // The parent must be complete first, because its finished field list is copied below.
            LinkClass(*it->second);
            info.parent_ = it->second;
        }
    }
    if (info.parent_) info.fields_ = info.parent_->fields_;
    for (const auto& field : info.Table().Fields())
        info.fields_.push_back({field.get(), &info});
}

// Tries the exact qualified name, then the same name with its spacing normalised, then the full
// name, then the short name. For example " Farm ,game" is looked up as "Farm, game". A name with a
// comma that matches no entry ends with nullptr and isn't tried without its module.
const ClassInfo* ClassRegistry::Find(std::string_view name) const {
    Link();
    name = Trim(name);
    if (auto it = byQualifiedName_.find(name); it != byQualifiedName_.end()) return it->second;
    if (const size_t comma = name.find(','); comma != std::string_view::npos) {
        std::string normal =
            std::string(Trim(name.substr(0, comma))) + ", " + std::string(Trim(name.substr(comma + 1)));
        auto it = byQualifiedName_.find(normal);
        return it == byQualifiedName_.end() ? nullptr : it->second;
    }
    if (const ClassInfo* found = FindByFullName(name, false)) return found;
    return FindByFullName(name, true);
}

// Two matches in the game module end the search with nullptr, without going on to the engine, so
// an ambiguous name doesn't silently pick another class.
const ClassInfo* ClassRegistry::FindByFullName(std::string_view name, bool byShortName) const {
    for (std::string_view module : {"game", "engine"}) {
        const ClassInfo* found = nullptr;
        int matches = 0;
        for (const auto& info : classes_) {
            if (info->Module() != module) continue;
            if ((byShortName ? info->Name() : info->FullName()) != name) continue;
            found = info.get();
            ++matches;
        }
        if (matches == 1) return found;
        if (matches > 1) return nullptr;
    }
    return nullptr;
}

// Matches the exact type only; an unregistered subclass of a registered class gives nullptr.
const ClassInfo* ClassRegistry::ClassOf(std::type_index type) const {
    Link();
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> ClassRegistry::All() const {
    Link();
    std::vector<const ClassInfo*> all;
    all.reserve(classes_.size());
    for (const auto& info : classes_)
        all.push_back(info.get());
    std::sort(all.begin(), all.end(), ByQualifiedName);
    return all;
}

std::vector<const ClassInfo*> ClassRegistry::ConcreteClassesOf(const ClassInfo& base, bool includeBase) const {
    Link();
    std::vector<const ClassInfo*> found;
    for (const auto& info : classes_) {
        if (!info->DerivesFrom(base) || info->IsAbstract() || info->IsGeneric()) continue;
        // A class counts as deriving from itself, so the base has to be left out explicitly.
        if (!includeBase && info.get() == &base) continue;
        found.push_back(info.get());
    }
    std::sort(found.begin(), found.end(), ByQualifiedName);
    return found;
}

}  // namespace engine
