#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Vector3.h"

namespace engine {

class Object;

// Names a sound that was started. A handle is never given to another sound: once its sound ended or was stopped
// it reads as gone, and stopping it does nothing, even when a newer sound took the same voice.
struct SoundHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0 for no sound

    explicit operator bool() const { return generation != 0; }
    bool operator==(const SoundHandle&) const = default;
};

// The game's audio toolkit: named audio items grouped in named categories, each category with its volume; sounds
// played plainly, at a world point or following an object; one music slot; fades, pitch, completion notices, and a
// record of everything started that tests read. Main thread only.
class AudioSystem {
public:
    struct Item {
        std::string name;
        std::shared_ptr<AudioClip> clip;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
    };
    enum class PlayKind { Plain, AtPoint, Attached, Music };
    // One started sound as the record keeps it; pitch follows later changes to the sound.
    struct Record {
        std::string item;
        std::string category;
        float volume = 1.0f;
        float pitch = 1.0f;
        PlayKind kind = PlayKind::Plain;
        Vector3 position;
    };
    // Answers where an attached sound is now, or false once its object is gone (the sound then stays where it was).
    using Follow = std::function<bool(Vector3&)>;
    using EndedHandler = std::function<void(SoundHandle)>;

    static constexpr float kMusicFade = 1.0f;
    static constexpr std::string_view kMusicCategory = "Music";

    // Without a backend the system plays silently.
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Stops every sound and plays through the new backend from now on (none: silent).
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& Backend() { return *backend_; }
    bool Audible() const { return backend_->Audible(); }

    // ---- catalogue ----
    void AddCategory(std::string name, float volume = 1.0f);
    // False, with an error line, when the category does not exist or the name is taken.
    bool AddItem(std::string_view category, Item item);
    bool HasCategory(std::string_view name) const { return FindCategory(name) >= 0; }
    // 0 for an unknown category.
    float CategoryVolume(std::string_view name) const;
    // Applies at once to the sounds of the category that are playing.
    void SetCategoryVolume(std::string_view name, float volume);
    size_t ItemCount(std::string_view category) const;
    // Empty past the end or for an unknown category.
    std::string ItemName(std::string_view category, size_t index) const;
    const Item* FindItem(std::string_view name) const;
    void ClearCatalogue();
    // Stops the category's sounds and forgets it with its items.
    void RemoveCategory(std::string_view name);

    // ---- sounds ----
    // An unknown item plays nothing: the handle is empty and a warning is written.
    SoundHandle Play(std::string_view item);
    SoundHandle PlayAt(std::string_view item, Vector3 position);
    SoundHandle PlayAttached(std::string_view item, Follow follow);
    // Follows the object's world position until the object is gone.
    SoundHandle PlayAttached(std::string_view item, const Object& object);

    bool IsPlaying(SoundHandle h) const;
    // Stops at once; nothing for a gone handle.
    void Stop(SoundHandle h);
    // Fades to silence over the seconds; the sound then stops when its stop-after-fade flag is set (the default),
    // or plays on silently when cleared.
    void FadeOut(SoundHandle h, float seconds);
    void SetStopAfterFade(SoundHandle h, bool stop);
    void StopAll();

    float Pitch(SoundHandle h) const;
    void SetPitch(SoundHandle h, float pitch);
    Vector3 Position(SoundHandle h) const;
    void SetPosition(SoundHandle h, Vector3 position);
    // The sound stops following its object and stays where it is.
    void Detach(SoundHandle h);

    // Runs once when the sound has played to its end (not when it is stopped). Answers an id for removal.
    int OnCompletelyPlayed(SoundHandle h, EndedHandler handler);
    void RemoveCompletelyPlayed(SoundHandle h, int id);

    // ---- music ----
    // Plays an item of the "Music" category in the one music slot: the old music fades out while the new one fades
    // in. Asking again for the item already playing keeps it.
    SoundHandle PlayMusic(std::string_view item, float fade = kMusicFade);
    void StopMusic(float fade = kMusicFade);
    SoundHandle Music() const { return IsPlaying(music_) ? music_ : SoundHandle{}; }
    std::string MusicItem() const;

    // Once a frame: moves attached sounds, runs fades, frees ended sounds and tells their listeners.
    void Update(float seconds);

    // The most recent sounds started, oldest first (a long run keeps only the last few thousand).
    const std::vector<Record>& Played() const { return record_; }
    void ClearRecord() { record_.clear(); }
    size_t PlayingCount() const;

    // The game's toolkit; the app gives it the device backend when one opens.
    static AudioSystem& Main();

private:
    struct Category {
        std::string name;
        float volume = 1.0f;
        std::vector<size_t> items;
    };
    struct Voice {
        uint32_t generation = 1;
        bool active = false;
        size_t item = 0;
        int category = 0;
        int backendVoice = -1;
        float pitch = 1.0f;
        float fade = 1.0f;
        float fadeRate = 0.0f;  // per second; below 0 fades out, above 0 in
        bool stopAfterFade = true;
        Vector3 position;
        Follow follow;
        size_t record = 0;
        std::vector<std::pair<int, EndedHandler>> onEnded;
    };

    int FindCategory(std::string_view name) const;
    SoundHandle Start(std::string_view item, PlayKind kind, Vector3 position, Follow follow, float fade);
    Voice* Find(SoundHandle h);
    const Voice* Find(SoundHandle h) const;
    float VolumeOf(const Voice& v) const;
    void Release(Voice& v);
    void TrimRecord();

    std::unique_ptr<AudioBackend> backend_;
    std::vector<Item> items_;
    std::vector<Category> categories_;
    std::vector<Voice> voices_;
    std::vector<Record> record_;
    SoundHandle music_;
    int nextHandlerId_ = 1;
};

}  // namespace engine
