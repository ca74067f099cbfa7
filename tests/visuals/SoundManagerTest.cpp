/*
 * Drives the sound manager through its static calls and through item-change events, then reads the
 * outcome back from the one audio system the process shares: its play record, its category volumes
 * and its current music item. The fixture fills that system with a small catalogue before each
 * test and empties it afterwards, so tests share the object but not its contents. A manager is
 * woken only after its lists are set, and the record is cleared right after, so a test sees just
 * the plays it caused. Fades, waits and clip ends are checked by stepping frames to either side of
 * the expected moment.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/io/SqlitePreferenceStore.h"
#include "engine/log/Log.h"
#include "engine/platform/FrameStages.h"
#include "entities/farms/EntityFarmSettings.h"
#include "foundation/Extensions.h"
#include "player/Player.h"
#include "player/PlayerItems.h"
#include "player/Players.h"
#include "tests/player/PlayerFixture.h"
#include "tests/support/FarmRulesReset.h"
#include "visuals/PlaySoundOnStart.h"
#include "visuals/SoundEventHandler.h"
#include "visuals/SoundManager.h"

namespace {

using engine::AudioSystem;
using engine::SoundHandle;
using Entry = SoundManager::EntrySound;

// Item ids that key the sound lists. The scene test adds and removes the same ids, 0, 1 and 5,
// against the shipped lists.
constexpr int32_t kCoin = 0;
constexpr int32_t kGem = 1;
constexpr int32_t kSeed = 5;

// The own player loaded with the shipped parts, and a small audio set: short effects, a long looping one, and the
// two pieces of music.
class SoundManagerTest : public PlayerFixture {
protected:
    // The manager's static state and the audio system both outlive a test, so each is reset before
    // the catalogue is filled.
    SoundManagerTest() {
        SoundManager::ResetForTests();
        engine::FrameStages::Install(*runtime);
        AudioSystem& audio = Audio();
        audio.ClearCatalogue();
        audio.AddCategory("SFX");
        // At 0.2 s these clips are over within the 15 frames that the tests step to let a sound
        // end.
        for (const char* name : {"coin", "gem", "gem_sparkle", "spend", "pop", "seed"})
            audio.AddItem("SFX", {name, std::make_shared<engine::AudioClip>(name, "", 0.2f)});
        // Three seconds outlast a fade of one second, so a test that sees this sound stop early
        // knows that the fade or a stop ended it.
        audio.AddItem("SFX", {"hum", std::make_shared<engine::AudioClip>("hum", "", 3.0f)});
        audio.AddCategory("Music");
        // The order matters: the manager asks for music by its index in the category, with item 0
        // the ordinary music and item 1 the rain music.
        for (const char* name : {"theme", "rain"})
            audio.AddItem("Music", {name, std::make_shared<engine::AudioClip>(name, "", 4.0f), 1.0f, 1.0f, true});
        audio.ClearRecord();
    }
    // The runtime goes first, so that the objects in it end while the catalogue they play from
    // still stands. The farm values are static as well and are changed by the rain test, so they
    // are put back here.
    ~SoundManagerTest() override {
        runtime.reset();
        Audio().ClearCatalogue();
        Audio().ClearRecord();
        ResetFarmRulesValues();
        SoundManager::ResetForTests();
    }

    static AudioSystem& Audio() { return AudioSystem::Main(); }

    // The manager on an object of its own, woken with these lists.
    SoundManager* MakeManager(std::vector<Entry> gains = {}, std::vector<Entry> spends = {}) {
        engine::Object* object = engine::Object::Create("Sound");
        // Added to an active object, the component would wake with empty lists. Kept inactive, it
        // wakes at the second SetActive, when both lists are in place.
        object->SetActive(false);
        auto* manager = object->AddComponent<SoundManager>();
        manager->soundsOnGet = std::move(gains);
        manager->soundsOnSpend = std::move(spends);
        object->SetActive(true);
        // What the start-up played (the music) is not what a test looks at.
        Audio().ClearRecord();
        return manager;
    }
    // Names in the order they were played, so comparing the whole vector checks the sequence as
    // well as the choice of sounds.
    static std::vector<std::string> Played() {
        std::vector<std::string> names;
        for (const auto& record : Audio().Played())
            names.push_back(record.item);
        return names;
    }
    // Raises the event by hand instead of changing a stored amount. That lets a test send changes
    // such as exactly 0, or an id that has no entry in the lists.
    static void RaiseItemChange(PlayerItems& items, int32_t id, double count) {
        Extensions::Execute(items.ItemUpdatedEventEnd, id, count, nullptr, DisplayType::Normal, false);
    }
};

// Six start-ups on one player. A missing value and a 1 count as on, every other stored value tried
// here as off, and the result is written back as plain 1 or 0. A stored 2 for the effects, for
// example, gives sfx() false, a stored 0 and a category volume of 0.
TEST_F(SoundManagerTest, StartUpReadsBothSettingsAndWritesBackWhatItRead) {
    MakeLoadedPlayer();
    struct Case {
        const char* what;
        std::optional<int> sfx, music;  // stored before the start; none: missing
        bool sfxOn, musicOn;
    };
    const Case cases[] = {
        {"a first run", std::nullopt, std::nullopt, true, true},
        {"both on", 1, 1, true, true},
        {"effects off", 0, 1, false, true},
        {"a stored 2 reads as off", 2, 1, false, true},
        {"music off", 1, 0, true, false},
        {"a stored -1 reads as off", 1, -1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs.DeleteAll();
        if (c.sfx) prefs.SetInt("SFX", *c.sfx);
        if (c.music) prefs.SetInt("Music", *c.music);
        // The audio system outlives each round's manager. A theme still playing from the round
        // before could hide a wrong start in a round that expects no music item.
        Audio().StopAll();
        Audio().ClearRecord();
        Audio().SetCategoryVolume("Music", 1.0f);
        SoundManager* manager = MakeManager();
        EXPECT_EQ(SoundManager::instance(), manager);
        EXPECT_EQ(SoundManager::sfx(), c.sfxOn);
        EXPECT_EQ(SoundManager::music(), c.musicOn);
        // The fallback of -9 is neither 0 nor 1, so a setting that was never written back fails
        // the check instead of passing as a default.
        EXPECT_EQ(prefs.GetInt("SFX", -9), c.sfxOn ? 1 : 0);
        EXPECT_EQ(prefs.GetInt("Music", -9), c.musicOn ? 1 : 0);
        EXPECT_EQ(Audio().CategoryVolume("SFX"), c.sfxOn ? 1.0f : 0.0f);
        EXPECT_EQ(Audio().MusicItem(), c.musicOn ? "theme" : "");
        // Destroyed at once rather than at the end of a frame, so that the next round starts
        // without this manager.
        engine::DestroyNow(&manager->Owner());
    }
}

// Each block opens the same file anew and stands for one run of the game. The first turns the
// effects off, the second reads that back and plants a 2 for the music, the third reads the 2 as
// off, and the last opening looks at what the file holds.
TEST_F(SoundManagerTest, ASettingTurnedOffStaysOffInTheStoreOnDiskAcrossRuns) {
    const std::filesystem::path file = dataPath / "preferences.sqlite";
    MakeLoadedPlayer();
    {
        auto store = engine::SqlitePreferenceStore::Open(file);
        ASSERT_NE(store, nullptr);
        // Makes this store the current one for the block. It is declared after the store and so
        // ends before it, and the manager is destroyed while both still exist.
        engine::PreferenceScope scope(*store);
        SoundManager* manager = MakeManager();
        EXPECT_EQ(store->GetInt("SFX"), 1);
        SoundManager::ToggleSound(false);
        engine::DestroyNow(&manager->Owner());
    }
    {
        auto store = engine::SqlitePreferenceStore::Open(file);
        ASSERT_NE(store, nullptr);
        engine::PreferenceScope scope(*store);
        // Forgets the settings held in static state, so that the values checked below have to come
        // from the file.
        SoundManager::ResetForTests();
        SoundManager* manager = MakeManager();
        EXPECT_FALSE(SoundManager::sfx());
        EXPECT_TRUE(SoundManager::music());
        EXPECT_EQ(Audio().CategoryVolume("SFX"), 0.0f);
        // Written after this run's start-up has read its settings, so the next run is the first to
        // meet the 2.
        store->SetInt("Music", 2);
        engine::DestroyNow(&manager->Owner());
    }
    {
        auto store = engine::SqlitePreferenceStore::Open(file);
        ASSERT_NE(store, nullptr);
        engine::PreferenceScope scope(*store);
        SoundManager::ResetForTests();
        MakeManager();
        EXPECT_FALSE(SoundManager::music()) << "a stored 2 is off";
    }
    auto store = engine::SqlitePreferenceStore::Open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("Music", -9), 0) << "and is written back as 0";
    EXPECT_EQ(store->GetInt("SFX", -9), 0);
}

// The sign of the change picks the list: above 0 the gains, otherwise the spends. The chosen list
// is walked from its end and every entry with the id plays, so for the gem, at places 1 and 3 of
// the gains, place 3 sounds first and gives "gem_sparkle", "gem".
TEST_F(SoundManagerTest, ItemChangesPlayTheirListsSoundsLastEntryFirst) {
    Player* own = MakeLoadedPlayer();
    PlayerItems& items = *own->GetComponent<PlayerItems>();
    MakeManager({{kCoin, "coin"}, {kGem, "gem"}, {kSeed, "seed"}, {kGem, "gem_sparkle"}},
                {{kCoin, "spend"}, {kGem, "spend"}});
    struct Case {
        const char* what;
        int32_t id;
        double count;
        std::vector<std::string> played;
    };
    const Case cases[] = {
        {"a gain", kCoin, 5.0, {"coin"}},
        {"a loss", kCoin, -5.0, {"spend"}},
        {"a change of exactly 0 is a spend", kCoin, 0.0, {"spend"}},
        {"two entries for one id both play, the last first", kGem, 2.0, {"gem_sparkle", "gem"}},
        {"a seed has no spend sound", kSeed, -1.0, {}},
        {"an item without entries", 7, 3.0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Audio().ClearRecord();
        RaiseItemChange(items, c.id, c.count);
        EXPECT_EQ(Played(), c.played);
    }

    // The record is cleared once for both silent cases, so the final check covers the two gains
    // together.
    Audio().ClearRecord();
    SoundManager::ToggleSound(false);
    RaiseItemChange(items, kCoin, 5.0);
    // Back on before the phase changes, so that the loading phase alone has to keep the second
    // gain silent.
    SoundManager::ToggleSound(true);
    own->LoadingPhase = Player::LoadPhase::Load;
    RaiseItemChange(items, kCoin, 5.0);
    own->LoadingPhase = Player::LoadPhase::Success;
    EXPECT_TRUE(Played().empty()) << "nothing while the effects are off or the profile is loading";
}

// The effects are audible in one of the four combinations, on and not muted. The mute acts on the
// category volume and leaves both the setting and its stored value alone.
TEST_F(SoundManagerTest, TheMuteFollowsTheSettingAndIsNotRemembered) {
    MakeLoadedPlayer();
    MakeManager();
    struct Case {
        bool sfx, mute;
        float volume;
    };
    for (const Case& c :
         {Case{true, true, 0.0f}, Case{true, false, 1.0f}, Case{false, false, 0.0f}, Case{false, true, 0.0f}}) {
        SCOPED_TRACE(std::string("effects ") + (c.sfx ? "on" : "off") + ", mute " + (c.mute ? "on" : "off"));
        // The toggle has to come before the mute, because a toggle sets the volume from the
        // setting without regard to a mute, as the end of this test shows.
        SoundManager::ToggleSound(c.sfx);
        SoundManager::ForceMute(c.mute);
        EXPECT_EQ(Audio().CategoryVolume("SFX"), c.volume);
        EXPECT_EQ(SoundManager::sfx(), c.sfx) << "the mute leaves the setting";
        EXPECT_EQ(prefs.GetInt("SFX"), c.sfx ? 1 : 0);
    }
    SoundManager::ToggleSound(true);
    SoundManager::ForceMute(true);
    // The setting was already on, yet the call still writes the volume, which takes it from the
    // muted 0 back to 1.
    SoundManager::ToggleSound(true);
    EXPECT_EQ(Audio().CategoryVolume("SFX"), 1.0f) << "a toggle during a video makes the effects audible";
}

// With the effects off a named sound is still started, recorded and given a handle. It is the
// category volume of 0 that makes it silent, so the third play appears in the record with volume
// 0.
TEST_F(SoundManagerTest, TheNamedEffectsPlayThroughTheToolkitAndFallSilentWithTheSetting) {
    MakeLoadedPlayer();
    MakeManager();
    SoundHandle pop = SoundManager::Play("pop");
    EXPECT_TRUE(Audio().IsPlaying(pop));
    SoundManager::PlayAt("coin", {1.0f, 2.0f, 3.0f});
    SoundManager::ToggleSound(false);
    SoundHandle hum = SoundManager::Play("hum");
    // Fatal on purpose: the lines below index the record up to 2.
    ASSERT_EQ(Audio().Played().size(), 3u);
    EXPECT_EQ(Audio().Played()[0].item, "pop");
    EXPECT_EQ(Audio().Played()[1].kind, AudioSystem::PlayKind::AtPoint);
    EXPECT_EQ(Audio().Played()[1].position, engine::Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(Audio().Played()[2].volume, 0.0f) << "the effects' category silences it";
    SoundManager::Stop(hum);
    EXPECT_FALSE(Audio().IsPlaying(hum));
}

// Stopping clears the music item at once but lowers the category volume only about a second later.
// A play in between has to cancel that pending drop, otherwise the restarted theme would go
// silent.
TEST_F(SoundManagerTest, AStopFollowedAtOnceByAPlayOnlyRestartsTheMusic) {
    MakeLoadedPlayer();
    MakeManager();
    ASSERT_EQ(Audio().MusicItem(), "theme");
    SoundManager::StopMusic();
    SoundManager::PlayMusic();
    // Well past the second after which a stop lowers the volume, so a wait that survived the play
    // would show here as 0.
    Frames(100);
    EXPECT_EQ(Audio().CategoryVolume("Music"), 1.0f);
    EXPECT_EQ(Audio().MusicItem(), "theme");

    SoundManager::StopMusic();
    Frames(25);
    EXPECT_EQ(Audio().CategoryVolume("Music"), 1.0f) << "the fade is still running";
    EXPECT_EQ(Audio().MusicItem(), "");
    // 55 frames since the stop, beyond the second that 25 frames had not yet filled.
    Frames(30);
    EXPECT_EQ(Audio().CategoryVolume("Music"), 0.0f);

    // A second stop starts the wait anew, so only one runs and the volume drops a second after the last stop.
    SoundManager::PlayMusic();
    SoundManager::StopMusic();
    Frames(30);
    SoundManager::StopMusic();
    Frames(30);
    // 60 frames have passed since the first stop, more than the 55 that sufficed above, but only
    // 30 since the second. The volume is still 1, so the first wait is gone.
    EXPECT_EQ(Audio().CategoryVolume("Music"), 1.0f);
    Frames(25);
    EXPECT_EQ(Audio().CategoryVolume("Music"), 0.0f);
}

// On an inactive object the drop is not put off: the volume is 0 without a single frame being
// stepped. The next play still brings it back to 1.
TEST_F(SoundManagerTest, AStopOnAnInactiveManagerSilencesTheMusicAtOnce) {
    MakeLoadedPlayer();
    SoundManager* manager = MakeManager();
    manager->Owner().SetActive(false);
    SoundManager::StopMusic();
    EXPECT_EQ(Audio().CategoryVolume("Music"), 0.0f);
    SoundManager::PlayMusic();
    EXPECT_EQ(Audio().CategoryVolume("Music"), 1.0f);
}

TEST_F(SoundManagerTest, TheRainBonusPicksTheRainMusic) {
    MakeLoadedPlayer();
    // Stored before the manager wakes, so the start-up plays nothing and the first music heard is
    // the one chosen after the bonus is applied.
    prefs.SetInt("Music", 0);
    MakeManager();
    EXPECT_EQ(Audio().MusicItem(), "");
    EntityFarmSettings::BonusApply("bRain", 1.0f, 2.0f, 0.0f, 0);
    SoundManager::ToggleMusic(true);
    EXPECT_EQ(Audio().MusicItem(), "rain");
    EntityFarmSettings::BonusRemove("bRain", true);
    // The choice is made when the music is started or asked for again. Removing the bonus is
    // followed by this call, which then picks the theme.
    SoundManager::RainMusic();
    EXPECT_EQ(Audio().MusicItem(), "theme");
    // Long enough for a volume drop left over from the change of music to strike, so a volume of 1
    // shows that none is pending.
    Frames(60);
    EXPECT_EQ(Audio().CategoryVolume("Music"), 1.0f);
    SoundManager::ToggleMusic(false);
    // Unlike a named effect, which starts silently, music that is switched off is not started at
    // all, so the item stays empty.
    SoundManager::PlayMusic();
    EXPECT_EQ(Audio().MusicItem(), "") << "nothing plays while the music is off";
}

TEST_F(SoundManagerTest, AMusicCategoryWithoutTheRainMusicPlaysNothingAndSaysWhy) {
    MakeLoadedPlayer();
    // Removing and adding the category leaves it present but empty, so the lookup fails on the
    // item and not on the category.
    Audio().RemoveCategory("Music");
    Audio().AddCategory("Music");
    {
        engine::LogCapture log;
        MakeManager();
        EXPECT_EQ(log.Errors(), std::vector<std::string>{
                                    "SoundManager: the audio category \"Music\" has no item 0 (the ordinary music); "
                                    "no music plays"});
    }
    // Now item 0 exists and item 1 does not. No rain bonus is applied, yet the play reports the
    // missing rain music, so both items have to be there before either one plays.
    Audio().AddItem("Music", {"theme", std::make_shared<engine::AudioClip>("theme", "", 4.0f), 1.0f, 1.0f, true});
    engine::LogCapture log;
    SoundManager::PlayMusic();
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"SoundManager: the audio category \"Music\" has no item 1 (the "
                                                     "rain music); no music plays"});
    EXPECT_EQ(Audio().MusicItem(), "");
    for (const auto& record : Audio().Played())
        EXPECT_NE(record.kind, AudioSystem::PlayKind::Music);
}

// A held sound is known by its handle. Sustaining moves the sound while the handle is still
// playing and starts a new one otherwise; interrupting and fading return false once the handle's
// sound has ended.
TEST_F(SoundManagerTest, HeldSoundsAreOnlyEverTheOnesTheyStarted) {
    MakeLoadedPlayer();
    MakeManager();
    SoundHandle held;
    // An empty handle counts as not playing, so this call starts the sound and fills the handle
    // in.
    SoundManager::SustainSound(held, "pop", {1.0f, 0.0f, 0.0f});
    ASSERT_TRUE(Audio().IsPlaying(held));
    const SoundHandle first = held;
    SoundManager::SustainSound(held, "pop", {2.0f, 0.0f, 0.0f});
    EXPECT_EQ(held, first) << "a playing sound moves";
    EXPECT_EQ(Audio().Position(held), engine::Vector3(2.0f, 0.0f, 0.0f));
    Frames(15);
    EXPECT_FALSE(Audio().IsPlaying(first));
    // The ended sound's voice goes to another; the old handle touches nothing.
    const SoundHandle other = SoundManager::Play("hum");
    EXPECT_FALSE(SoundManager::InterruptSound(held));
    EXPECT_FALSE(SoundManager::FadeOutSound(held));
    EXPECT_TRUE(Audio().IsPlaying(other));
    SoundManager::SustainSound(held, "pop", {3.0f, 0.0f, 0.0f});
    EXPECT_NE(held, first) << "an ended sound starts anew";
    EXPECT_EQ(Audio().Played().back().kind, AudioSystem::PlayKind::AtPoint);

    EXPECT_TRUE(SoundManager::InterruptSound(held));
    EXPECT_FALSE(Audio().IsPlaying(held));
    SoundHandle fading = other;
    EXPECT_TRUE(SoundManager::FadeOutSound(fading));
    // The fade lasts about a second: the sound is still playing after 25 frames and has stopped
    // after 55.
    Frames(25);
    EXPECT_TRUE(Audio().IsPlaying(fading));
    Frames(30);
    EXPECT_FALSE(Audio().IsPlaying(fading)) << "stopped once faded";
}

// The handler's player field names only the latest sound it started. Earlier handles are copied
// out before the next play overwrites them, so that the test can still ask about them.
TEST_F(SoundManagerTest, AHandlerStopsItsHeldSoundBeforeANewOneUnlessOverlapIsAllowed) {
    MakeLoadedPlayer();
    MakeManager();
    auto* handler = engine::Object::Create("Bird")->AddComponent<SoundEventHandler>();
    handler->playSound("hum");
    const SoundHandle first = handler->player;
    handler->playSound("hum");
    EXPECT_FALSE(Audio().IsPlaying(first)) << "the first stops at once";
    EXPECT_TRUE(Audio().IsPlaying(handler->player));

    handler->preventOverlap = false;
    const SoundHandle second = handler->player;
    handler->playSound("pop");
    EXPECT_TRUE(Audio().IsPlaying(second));
    EXPECT_TRUE(Audio().IsPlaying(handler->player));
    EXPECT_EQ(Audio().Played().back().kind, AudioSystem::PlayKind::Attached);
    // The pop ends first; the earlier hum ends later and touches nothing.
    Frames(15);
    // The handler listens for the end of the sound it holds and empties its handle then.
    EXPECT_FALSE(handler->player);
    handler->playSound("pop");
    const SoundHandle third = handler->player;
    // 175 frames since the hum was last started, enough for its three seconds. The third sound, a
    // short pop, ended long before.
    Frames(160);
    EXPECT_FALSE(Audio().IsPlaying(second));
    EXPECT_FALSE(handler->player);
    EXPECT_FALSE(Audio().IsPlaying(third));
}

TEST_F(SoundManagerTest, AHandlerPlaysNothingWhenItMustNot) {
    Player* own = MakeLoadedPlayer();
    MakeManager();
    auto* handler = engine::Object::Create("Bird")->AddComponent<SoundEventHandler>();
    handler->playSound("");
    // Where SoundManager::Play would start a silent sound, the handler starts none while the
    // effects are off, so the record stays empty.
    SoundManager::ToggleSound(false);
    handler->playSound("pop");
    SoundManager::ToggleSound(true);
    own->LoadingPhase = Player::LoadPhase::Deserialize;
    handler->playSound("pop");
    own->LoadingPhase = Player::LoadPhase::Success;
    EXPECT_TRUE(Audio().Played().empty());
    // An unknown name is not held back by the settings or the phase, but it yields no sound, so
    // the handle stays empty.
    handler->playSound("missing");
    EXPECT_FALSE(handler->player);
}

TEST_F(SoundManagerTest, AHandlersStopsFadeOrCutAndItsObjectsEndStopsTheSound) {
    MakeLoadedPlayer();
    MakeManager();
    auto* handler = engine::Object::Create("Bird")->AddComponent<SoundEventHandler>();
    handler->playSound("hum");
    const SoundHandle faded = handler->player;
    // The handle is let go at once while the sound itself lives on until its half second of fading
    // is over.
    handler->stopSound(0.5f);
    EXPECT_FALSE(handler->player);
    EXPECT_TRUE(Audio().IsPlaying(faded));
    Frames(30);
    EXPECT_FALSE(Audio().IsPlaying(faded));

    handler->playSound("hum");
    const SoundHandle cut = handler->player;
    handler->stopPermanent(0.0f);
    EXPECT_FALSE(Audio().IsPlaying(cut));

    // With this flag the handler keeps its handle after the sound has ended. The stop further down
    // therefore works with an outdated handle and must leave the hum started meanwhile alone.
    handler->remainOnDestroy = true;
    handler->playSound("pop");
    const SoundHandle kept = handler->player;
    Frames(15);
    EXPECT_EQ(handler->player, kept) << "it does not listen for the end";
    EXPECT_FALSE(Audio().IsPlaying(kept));
    const SoundHandle other = SoundManager::Play("hum");
    handler->stopSound(-1.0f);
    EXPECT_TRUE(Audio().IsPlaying(other)) << "the old handle never stops another sound";

    handler->playSound("hum");
    const SoundHandle last = handler->player;
    // remainOnDestroy is still set here, and the sound stops with its object all the same.
    engine::DestroyNow(&handler->Owner());
    EXPECT_FALSE(Audio().IsPlaying(last));
}

TEST_F(SoundManagerTest, PlaySoundOnStartPlaysAtTheFlaggedMomentsWhateverTheSetting) {
    MakeLoadedPlayer();
    // Keeps the music out of the playing counts below, which are to cover the hums alone.
    prefs.SetInt("Music", 0);
    MakeManager();
    SoundManager::ToggleSound(false);
    engine::Object* object = engine::Object::Create("Chime");
    object->SetActive(false);
    auto* sound = object->AddComponent<PlaySoundOnStart>();
    sound->audioID = "hum";
    sound->PlayOnStart = true;
    sound->PlayOnEnable = true;
    // Enabling plays the first sound inside this call; the start moment comes with the first
    // frame, which brings the record to two.
    object->SetActive(true);
    EXPECT_EQ(Audio().Played().size(), 1u) << "on enable";
    Frames(1);
    ASSERT_EQ(Audio().Played().size(), 2u) << "and on start";
    EXPECT_EQ(Audio().Played()[1].volume, 0.0f) << "silent through the category";
    EXPECT_EQ(Audio().Played()[1].kind, AudioSystem::PlayKind::Attached);

    // Disabled with both flags, the sound it starts is the one that fades out, and outlives the object.
    Audio().ClearRecord();
    sound->PlayOnEnable = false;
    sound->PlayOnDisable = true;
    sound->StopOnDisable = true;
    object->SetActive(false);
    ASSERT_EQ(Audio().Played().size(), 1u);
    // The handle is emptied as soon as the fade begins, so destroying the object next has no hold
    // on the fading sound.
    EXPECT_FALSE(sound->sound);
    engine::DestroyNow(object);
    EXPECT_EQ(Audio().PlayingCount(), 3u) << "the two earlier hums and the fading one";
    Frames(25);
    EXPECT_EQ(Audio().PlayingCount(), 3u);
    // 55 frames after the disabling the one-second fade is over, while the two earlier hums, 56
    // frames old, still have most of their three seconds left.
    Frames(30);
    EXPECT_EQ(Audio().PlayingCount(), 2u) << "the fading one stopped after a second";

    auto* silent = engine::Object::Create("Silent")->AddComponent<PlaySoundOnStart>();
    silent->Play();
    EXPECT_FALSE(silent->sound) << "an empty name plays nothing";
}

// The own player's items stay one object through a reload and a visit, so the one subscription keeps playing.
class SoundManagerVisitTest : public SoundManagerTest {
protected:
    Player* own = nullptr;
    Players* players = nullptr;

    // Called from the test body and not done in the constructor, because a fatal assertion needs a
    // void function to return from. The manager comes last, after the own player has loaded, and
    // is not made again, so the later checks rest on this one subscription.
    void Begin() {
        StartGameServer();
        StoreProfile(0, Profile("5", "local"));
        own = MakePlayer(AllHolders());
        Frames(5);
        ASSERT_TRUE(own->Loaded());
        players = engine::Object::Create("Players")->AddComponent<Players>();
        PutOnServer("anna", Profile("12", "anna"));
        MakeManager({{kCoin, "coin"}});
    }
    // Two more frames run after the loading flag drops. If the wait times out, the && skips them
    // and the result is false.
    bool Settle() {
        return FramesUntil([&] { return !players->isLoading; }) && (Frames(2), true);
    }
    // Looks up the current player's items at each call. Had a reload or a visit replaced that
    // object, the event would reach no subscriber and the result would be empty.
    std::vector<std::string> GainSounds() {
        Audio().ClearRecord();
        RaiseItemChange(*Player::Current()->Items, kCoin, 10.0);
        return Played();
    }
};

TEST_F(SoundManagerVisitTest, AGainStillSoundsAfterAReloadAndAfterComingHome) {
    Begin();
    ASSERT_EQ(GainSounds(), std::vector<std::string>{"coin"});

    own->Load(std::nullopt, true);
    ASSERT_TRUE(FramesUntil([&] { return own->Loaded(); }));
    EXPECT_EQ(GainSounds(), std::vector<std::string>{"coin"}) << "after a second load";

    players->LoadFriend("anna", "Anna");
    ASSERT_TRUE(Settle());
    // Makes sure the visit really took place; without it the return home would prove nothing.
    ASSERT_NE(Player::Active(), own);
    players->ReturnHome(true);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Player::Active(), own);
    EXPECT_EQ(GainSounds(), std::vector<std::string>{"coin"}) << "after the visit";
}

}  // namespace
