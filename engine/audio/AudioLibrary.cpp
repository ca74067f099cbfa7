/*
 * Hands the scene's sound categories and items to the main AudioSystem when the object awakes and
 * takes the categories away again when it is destroyed. The Describe functions name the fields
 * that fill this data, which therefore has to be in place before Awake runs.
 */
#include "engine/audio/AudioLibrary.h"

#include "engine/audio/AudioSystem.h"
#include "engine/io/Asset.h"
#include "engine/io/ResourceLoader.h"
#include "engine/reflect/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(AudioLibrary, Behaviour)

void AudioLibrary::ItemEntry::Describe(ClassBuilder<ItemEntry>& c) {
    c.Field("name", &ItemEntry::name)
        .Field("clip", &ItemEntry::clip)
        .Field("volume", &ItemEntry::volume)
        .Field("pitch", &ItemEntry::pitch)
        .Field("loop", &ItemEntry::loop);
}

void AudioLibrary::CategoryEntry::Describe(ClassBuilder<CategoryEntry>& c) {
    c.Field("name", &CategoryEntry::name).Field("volume", &CategoryEntry::volume).Field("items", &CategoryEntry::items);
}

void AudioLibrary::Awake() {
    AudioSystem& audio = AudioSystem::Main();
    for (const CategoryEntry& category : categories) {
        audio.AddCategory(category.name, category.volume);
        for (const ItemEntry& entry : category.items) {
            // The mixer reads sound files itself, so the clip keeps the file's place under the content root.
            std::shared_ptr<AudioClip> clip;
            if (entry.clip) {
                clip = AudioClip::Load((ResourceLoader::Current().Root() / entry.clip->Path()).string(), entry.name);
            }
            // An entry without a file is still added, with a null clip.
            audio.AddItem(category.name, {entry.name, std::move(clip), entry.volume, entry.pitch, entry.loop});
        }
    }
}

// Removal goes by name, so category names must not change after Awake, or the ones registered
// there would stay behind.
void AudioLibrary::OnDestroy() {
    for (const CategoryEntry& category : categories)
        AudioSystem::Main().RemoveCategory(category.name);
}

}  // namespace engine
