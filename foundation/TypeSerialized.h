#pragma once

#include <cstdint>
#include <string>

#include "engine/reflect/ClassBuilder.h"
#include "engine/reflect/ClassInfo.h"

// A class of the game named in authored data, such as the entity class of a definition. The data stores the
// class registry's qualified name, "<full name>, <module>" ("EntityFarm, game", "engine::Behaviour, engine"),
// which the registry finds again exactly; the class itself is resolved when the data is loaded.
//
// Holding no class is a value like any other: a name that matches no class loads as none and nothing fails.
class TypeSerialized {
public:
    // The qualified name; empty when missing.
    std::string typeName;

    TypeSerialized() = default;
    // Holds that class, with no name until it is saved.
    explicit TypeSerialized(const engine::ClassInfo* _type) : type(_type) {}

    const engine::ClassInfo* Type() const { return type; }
    static const engine::ClassInfo* GetType(const TypeSerialized* _type) { return _type ? _type->type : nullptr; }
    operator const engine::ClassInfo*() const { return type; }

    // The same class, where nothing and a TypeSerialized holding none both count as none.
    static bool AreEqual(const TypeSerialized* f1, const TypeSerialized* f2);
    friend bool operator==(const TypeSerialized& f1, const TypeSerialized& f2) { return f1.type == f2.type; }
    // Not the same as AreEqual: nothing equals only a TypeSerialized holding none, and a TypeSerialized holding
    // none equals no TypeSerialized at all.
    bool Equals(const TypeSerialized* obj) const;

    // -1 when it holds none.
    int32_t GetHashCode() const;
    // The class's short name, "" when none.
    std::string ToString() const;

    // Names the held class when no name is stored yet.
    void OnBeforeSerialize();
    // Resolves the stored name: among the game's own classes first, then by the name as it stands.
    void OnAfterDeserialize();

    static void Describe(engine::ClassBuilder<TypeSerialized>& c) { c.Field("typeName", &TypeSerialized::typeName); }

private:
    const engine::ClassInfo* type = nullptr;
};
