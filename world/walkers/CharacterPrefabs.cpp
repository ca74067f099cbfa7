/*
 * Looks up character templates by name and lists their names, while OnEnable makes the latest
 * enabled registry the one Instance returns.
 */
#include "world/walkers/CharacterPrefabs.h"

#include "engine/core/Object.h"
#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(CharacterPrefabs, engine::Behaviour)

void CharacterPrefabs::OnEnable() {
    instance_ = this;
}

std::vector<std::string> CharacterPrefabs::GetNames() const {
    std::vector<std::string> names;
    names.reserve(Prefabs.size());
    for (const Character& character : Prefabs)
        names.push_back(character.Name);
    return names;
}

std::vector<std::string> CharacterPrefabs::GetNamesWithNull() const {
    std::vector<std::string> names;
    names.reserve(Prefabs.size() + 1);
    names.emplace_back("Default");
    for (const Character& character : Prefabs)
        names.push_back(character.Name);
    return names;
}

// Searching from the back lets a later entry override an earlier one of the same name. "Default"
// gets no special treatment and finds nothing unless an entry bears it.
engine::Object* CharacterPrefabs::GetByName(std::string_view name) const {
    for (auto it = Prefabs.rbegin(); it != Prefabs.rend(); ++it)
        if (it->Name == name) return it->Prefab.Get();
    return nullptr;
}
