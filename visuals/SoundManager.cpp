/*
 * Applies the effects and music settings to the audio system and writes them to the preferences.
 * Awake passes the stored values through the same toggles that a later change uses, then
 * subscribes to item updates, which play the authored sounds. The settings are static, so the
 * static calls work without a manager; only the delayed silencing of the music needs one, to run
 * its routine. StopMusic starts that routine and PlayMusic cancels it.
 */
#include "visuals/SoundManager.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/io/PreferenceStore.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/routine/Wait.h"
#include "entities/farms/EntityFarmSettings.h"
#include "player/Player.h"
#include "player/PlayerItems.h"
#include "visuals/SoundAttribute.h"

REGISTER_CLASS(SoundManager, engine::Behaviour)

namespace {

engine::AudioSystem& Audio() {
    return engine::AudioSystem::Main();
}

void Store(std::string_view key, bool on) {
    engine::PreferenceStore& preferences = engine::PreferenceStore::Current();
    preferences.SetInt(key, on ? 1 : 0);
    preferences.Save();
}

}  // namespace

void SoundManager::EntrySound::Describe(engine::ClassBuilder<EntrySound>& c) {
    c.Field("id", &EntrySound::id).Field("soundID", &EntrySound::soundID).Annotate(SoundAttribute{"soundID"});
}

void SoundManager::Describe(engine::ClassBuilder<SoundManager>& c) {
    c.Field("soundsOnGet", &SoundManager::soundsOnGet).Field("soundsOnSpend", &SoundManager::soundsOnSpend);
}

void SoundManager::Awake() {
    // Set before the toggles below, because StopMusic starts its routine through instance().
    instance_ = this;
    engine::PreferenceStore& preferences = engine::PreferenceStore::Current();
    for (std::string_view key : {kSfxKey, kMusicKey}) {
        if (!preferences.HasKey(key)) preferences.SetInt(key, 1);
    }
    // Anything but 1 is off, and the toggles write it back as 0.
    ToggleSound(preferences.GetInt(kSfxKey) == 1);
    ToggleMusic(preferences.GetInt(kMusicKey) == 1);

    // The own player's items stay the same object across reloads and friend visits, so one subscription serves
    // the whole run.
    Player* own = Player::Current();
    PlayerItems* items = own ? own->Items.Get() : nullptr;
    if (!items) {
        engine::Log::Warning("SoundManager: there is no own player with items; no item plays a sound");
        return;
    }
    items_ = items;
    engine::Ref<SoundManager> self(this);
    // The token is kept for OnDestroy, which unsubscribes only if the items still exist.
    itemsToken_ =
        items->ItemUpdatedEventEnd.Subscribe([self](int32_t id, double count, engine::Object*, DisplayType, bool) {
            if (SoundManager* manager = self.Get()) manager->OnItemUpdate(id, count);
        });
}

void SoundManager::OnDestroy() {
    if (PlayerItems* items = items_.Get()) items->ItemUpdatedEventEnd.Unsubscribe(itemsToken_);
    // A manager that woke later may have taken the place; it must stay.
    if (instance_.Get() == this) instance_ = nullptr;
}

void SoundManager::OnItemUpdate(int32_t id, double count) {
    const Player* own = Player::Current();
    if (!sfx_ || !own || !own->Loaded()) return;
    // A change of exactly 0 counts as a spend.
    const std::vector<EntrySound>& list = count > 0.0 ? soundsOnGet : soundsOnSpend;
    // The index is tested before it is lowered, so a list of 3 is walked as 2, 1, 0 and an empty
    // one not at all, without the unsigned index wrapping inside the loop.
    for (size_t i = list.size(); i-- > 0;) {
        if (list[i].id == id) Play(list[i].soundID);
    }
}

// ---- settings ----

void SoundManager::ToggleSound(bool on) {
    sfx_ = on;
    Audio().SetCategoryVolume(kSfxCategory, on ? 1.0f : 0.0f);
    Store(kSfxKey, on);
}

void SoundManager::ToggleMusic(bool on) {
    // The flag comes first, since PlayMusic returns at once while it is false.
    music_ = on;
    if (on) {
        PlayMusic();
    } else {
        StopMusic();
    }
    Store(kMusicKey, on);
}

void SoundManager::ForceMute(bool mute) {
    // Unmuting brings the effects back only if they are switched on: ForceMute(false) with sfx_
    // false still gives 0.
    Audio().SetCategoryVolume(kSfxCategory, !mute && sfx_ ? 1.0f : 0.0f);
}

// ---- music ----

void SoundManager::PlayMusic() {
    if (!music_) return;
    engine::AudioSystem& audio = Audio();
    // The rain needs the second item; a shorter list would have the rain ask past its end.
    const size_t count = audio.ItemCount(kMusicCategory);
    // The first missing item has the index count: with 0 items the message names the ordinary
    // music, with 1 the rain music. In both cases nothing plays, even if the ordinary music is
    // there.
    if (count <= kRainMusic) {
        engine::Log::Error("SoundManager: the audio category \"" + std::string(kMusicCategory) + "\" has no item " +
                           std::to_string(count) +
                           (count == kOrdinaryMusic ? " (the ordinary music)" : " (the rain music)") +
                           "; no music plays");
        return;
    }
    // An earlier StopMusicRoutine may have left the category at 0.
    audio.SetCategoryVolume(kMusicCategory, 1.0f);
    const size_t item = EntityFarmSettings::BonusGet("bRain") ? kRainMusic : kOrdinaryMusic;
    audio.PlayMusic(audio.ItemName(kMusicCategory, item), kFade);
    // A stop still waiting would otherwise silence the music just started when its second is over.
    if (SoundManager* manager = instance()) manager->StopRoutine(kStopMusicRoutine);
}

void SoundManager::StopMusic() {
    Audio().StopMusic(kFade);
    SoundManager* manager = instance();
    // The routine is started only on an active object; without one the volume drops at once
    // instead of after the fade.
    if (manager && manager->Owner().ActiveInHierarchy()) {
        // By name, so that a play or a later stop finds it: at most one waits.
        manager->StopRoutine(kStopMusicRoutine);
        manager->StartRoutine(kStopMusicRoutine, manager->StopMusicRoutine());
    } else {
        Audio().SetCategoryVolume(kMusicCategory, 0.0f);
    }
}

// The order matters: StopMusic leaves a routine waiting, and PlayMusic cancels it. With music off
// PlayMusic returns early, so the routine runs on and silences the category.
void SoundManager::RainMusic() {
    StopMusic();
    PlayMusic();
}

engine::Routine SoundManager::StopMusicRoutine() {
    // Waits as long as the fade that StopMusic began, so the volume is not cut while the music is
    // still fading.
    co_await engine::Wait::Seconds(kFade);
    Audio().SetCategoryVolume(kMusicCategory, 0.0f);
}

// ---- the named effects ----

engine::SoundHandle SoundManager::Play(std::string_view name) {
    return Audio().Play(name);
}

engine::SoundHandle SoundManager::PlayAt(std::string_view name, engine::Vector3 position) {
    return Audio().PlayAt(name, position);
}

void SoundManager::Stop(engine::SoundHandle sound) {
    Audio().Stop(sound);
}

// ---- held sounds ----

void SoundManager::SustainSound(engine::SoundHandle& held, std::string_view audioItemName, engine::Vector3 position) {
    engine::AudioSystem& audio = Audio();
    // Repeated calls with the same handle thus carry one sound along, and start a new one only
    // after it has ended.
    if (audio.IsPlaying(held)) {
        audio.SetPosition(held, position);
        return;
    }
    held = audio.PlayAt(audioItemName, position);
}

bool SoundManager::InterruptSound(engine::SoundHandle& held) {
    engine::AudioSystem& audio = Audio();
    // The handle itself is not cleared here; whether it still counts is asked of the audio system
    // each time.
    if (!audio.IsPlaying(held)) return false;
    audio.Stop(held);
    return true;
}

bool SoundManager::FadeOutSound(engine::SoundHandle& held) {
    engine::AudioSystem& audio = Audio();
    if (!audio.IsPlaying(held)) return false;
    audio.SetStopAfterFade(held, true);
    audio.FadeOut(held, kFade);
    return true;
}

// Resets the static members only; stored preferences, category volumes and item subscriptions stay
// as they are.
void SoundManager::ResetForTests() {
    instance_ = nullptr;
    sfx_ = true;
    music_ = true;
}
