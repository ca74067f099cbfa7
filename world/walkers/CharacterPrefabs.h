#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {
class Object;
}

// The scene's named character templates.
class CharacterPrefabs : public engine::Behaviour {
public:
    struct Character {
        std::string Name;
        engine::Ref<engine::Object> Prefab;

        const std::string& ToString() const { return Name; }
        static void Describe(engine::ClassBuilder<Character>& c) {
            c.Field("Name", &Character::Name).Field("Prefab", &Character::Prefab);
        }
    };

    std::vector<Character> Prefabs;

    // The registry last enabled, while it exists.
    static CharacterPrefabs* Instance() { return instance_.Get(); }

    std::vector<std::string> GetNames() const;
    // "Default" first, then the names.
    std::vector<std::string> GetNamesWithNull() const;
    // The template of the last entry of exactly that name, or none.
    engine::Object* GetByName(std::string_view name) const;

    static void Describe(engine::ClassBuilder<CharacterPrefabs>& c) { c.Field("Prefabs", &CharacterPrefabs::Prefabs); }

protected:
    void OnEnable() override;

private:
    static inline engine::Ref<CharacterPrefabs> instance_;
};
