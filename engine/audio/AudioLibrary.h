#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {

class Asset;

// The scene's audio set: its categories with their volumes and the named items in each, with their sound files.
// While the object lives, the game's audio toolkit knows them.
//
//     {"class": "AudioLibrary", "categories": [
//         {"name": "SFX", "items": [{"name": "pop", "clip": {"asset": "audio/pop.wav"}}]},
//         {"name": "Music", "items": [{"name": "theme", "clip": {"asset": "audio/theme.wav"}, "loop": true}]}]}
class AudioLibrary : public Behaviour {
public:
    struct ItemEntry {
        std::string name;
        std::shared_ptr<const Asset> clip;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        static void Describe(ClassBuilder<ItemEntry>& c);
    };
    struct CategoryEntry {
        std::string name;
        float volume = 1.0f;
        std::vector<ItemEntry> items;
        static void Describe(ClassBuilder<CategoryEntry>& c);
    };

    std::vector<CategoryEntry> categories;

    static void Describe(ClassBuilder<AudioLibrary>& c) { c.Field("categories", &AudioLibrary::categories); }

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine
