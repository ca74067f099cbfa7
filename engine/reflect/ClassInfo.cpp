/*
 * Describes one registered class at run time: its names, its place in the chain of parents, and
 * how to reach its fields on a live object. The constructor only derives names; parent_ and
 * fields_ are filled in later by ClassRegistry, and the lookups here depend on them. Fill ties the
 * parts together, since each member name goes through FindField and Upcast before the value is
 * stored.
 */
#include "engine/reflect/ClassInfo.h"

#include "engine/reflect/DataValue.h"
#include "engine/reflect/FillContext.h"

namespace engine {

namespace {

// "ComponentBase<A, B>" and "ns::Farm" give "ComponentBase<A, B>" and "Farm": the last name outside brackets.
std::string ShortName(std::string_view full) {
    // Separators inside template brackets don't count: "a::Box<b::C>" gives "Box<b::C>", as the
    // second "::" is met at depth 1.
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        const char c = full[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') start = i + 2;
    }
    return std::string(full.substr(start));
}

}  // namespace

// The names read registration_, not the parameter, which has already been moved from; this relies
// on registration_ being declared first.
ClassInfo::ClassInfo(Registration registration)
    : registration_(std::move(registration)),
      name_(ShortName(registration_.fullName)),
      qualifiedName_(registration_.fullName + ", " + registration_.module) {}

// Compares addresses, so both classes must come from the same registry.
bool ClassInfo::DerivesFrom(const ClassInfo& base) const {
    for (const ClassInfo* c = this; c; c = c->parent_) {
        if (c == &base) return true;
    }
    return false;
}

ClassInfo::FieldRef ClassInfo::FindField(std::string_view name) const {
    // Parents' fields come first in the list, so searching from the back lets a class's own field
    // win over an inherited one of the same name.
    for (auto it = fields_.rbegin(); it != fields_.rend(); ++it) {
        if (it->field->Name() == name) return *it;
    }
    return {};
}

void* ClassInfo::CreateRaw() const {
    if (IsAbstract()) return nullptr;
    return registration_.create();
}

// Climbs one parent at a time because a base may sit at a different address than the object, and a
// void pointer can't be adjusted without each class's own toParent.
void* ClassInfo::Upcast(void* object, std::type_index target) const {
    const ClassInfo* c = this;
    while (c && object) {
        if (c->Type() == target) return object;
        // A root class has no toParent to call, so the climb has to stop here.
        if (!c->parent_) break;
        object = c->registration_.toParent(object);
        c = c->parent_;
    }
    return nullptr;
}

bool ClassInfo::Fill(void* object, const DataValue& value, FillContext& context,
                     std::span<const std::string_view> skip) const {
    auto lookup = [&](std::string_view name) -> std::pair<const FieldInfo*, void*> {
        FieldRef ref = FindField(name);
        if (!ref.field) return {nullptr, nullptr};
        // The field belongs to the class that declares it, so the object pointer is converted to
        // that class first.
        return {ref.field, Upcast(object, ref.owner->Type())};
    };
    // The hook of the class itself: C++ dispatch reaches an override, and a parent's hook runs through it.
    return FieldTable::FillMembers(value, context, lookup, Table().AfterLoad(), object, skip);
}

}  // namespace engine
