#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "foundation/Callback.h"
#include "player/DisplayType.h"

class PlayerItems;

// The game's sound layer on one object of the main scene: the two settings, effects on and music on, kept in the
// preferences "SFX" and "Music"; the ordinary or the rain music; the item gain and spend sounds; and the forced
// mute while a video plays. Every effect the game names is an item of the "SFX" category played through here, so
// switching the effects off (or muting them) silences each of them through that category's volume.
//
// The object stands after the player's in the main scene: it wakes once the own player has its items.
class SoundManager : public engine::Behaviour {
public:
    // One item sound: the audio item played when the item of that id changes.
    struct EntrySound {
        int32_t id = 0;
        std::string soundID;
        static void Describe(engine::ClassBuilder<EntrySound>& c);
    };

    static constexpr std::string_view kSfxCategory = "SFX";
    static constexpr std::string_view kMusicCategory = engine::AudioSystem::kMusicCategory;
    static constexpr std::string_view kSfxKey = "SFX";
    static constexpr std::string_view kMusicKey = "Music";
    static constexpr const char* kStopMusicRoutine = "StopMusicRoutine";
    // The fade of the music and of a held sound that fades out.
    static constexpr float kFade = 1.0f;
    // The "Music" category's items by place: the ordinary music, then the rain music.
    static constexpr size_t kOrdinaryMusic = 0;
    static constexpr size_t kRainMusic = 1;

    // Authored: the sounds of gains and of losses. Several entries for one item all play.
    std::vector<EntrySound> soundsOnGet;
    std::vector<EntrySound> soundsOnSpend;

    static void Describe(engine::ClassBuilder<SoundManager>& c);

    static SoundManager* instance() { return instance_.Get(); }
    // The settings; only this class writes them. On until the preferences say otherwise.
    static bool sfx() { return sfx_; }
    static bool music() { return music_; }

    // ---- settings ----
    // Each writes its preference (1 or 0) and saves the preferences at once.
    static void ToggleSound(bool on);
    static void ToggleMusic(bool on);
    // The "SFX" volume for the time of a video or a tutorial step: silent while muted, else as the setting says.
    // Nothing is remembered, so a ToggleSound meanwhile decides on its own.
    static void ForceMute(bool mute);

    // ---- music ----
    // The rain music while the farms' rain bonus runs, the ordinary music otherwise; nothing while music is off.
    static void PlayMusic();
    static void StopMusic();
    // The music that fits the rain state, started again.
    static void RainMusic();

    // ---- the named effects ----
    // The "SFX" item of that name, played plainly; an item authored to loop plays until stopped.
    static engine::SoundHandle Play(std::string_view name);
    static engine::SoundHandle PlayAt(std::string_view name, engine::Vector3 position);
    // Nothing for an empty or ended sound.
    static void Stop(engine::SoundHandle sound);

    // ---- held sounds (a handle reads as gone once its sound ended or the voice went to another) ----
    // The held sound moves to the point while it plays; otherwise the item starts there and is held.
    static void SustainSound(engine::SoundHandle& held, std::string_view audioItemName, engine::Vector3 position);
    // True when a held sound was playing and is stopped now.
    static bool InterruptSound(engine::SoundHandle& held);
    // True when a held sound was playing and now fades out over a second, then stops.
    static bool FadeOutSound(engine::SoundHandle& held);

    // Class-wide state as a run starts: no manager, both settings on.
    static void ResetForTests();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnItemUpdate(int32_t id, double count);
    engine::Routine StopMusicRoutine();

    static inline engine::Ref<SoundManager> instance_;
    static inline bool sfx_ = true;
    static inline bool music_ = true;

    engine::Ref<PlayerItems> items_;
    Callback<void(int32_t, double, engine::Object*, DisplayType, bool)>::Token itemsToken_;
};
