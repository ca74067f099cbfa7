/*
 * Drives the audio system by hand: a test starts sounds, moves the clock on with Update and reads
 * back what is playing, how loud and where. The clips are tone files written with known lengths,
 * and the time steps are chosen to land just before or just after an end or a fade. Volumes are
 * read from the silent backend, so nothing has to be heard. One test uses the shared main audio
 * system instead and fills it by loading the shipped scene.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/ToneFile.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Runtime.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/SceneLoader.h"

using namespace engine;

namespace {

using testsupport::WriteTone;

class AudioTest : public ::testing::Test {
protected:
    // Categories come first, since an item for an unknown category is refused. The lengths and
    // volumes set here are what the numbers in the tests rest on: tick lasts 0.25 s, pop lasts 0.5
    // s at volume 0.5, and the two music items loop.
    void SetUp() override {
        audio.AddCategory("SFX");
        audio.AddCategory("Music");
        audio.AddItem("SFX", {"tick", AudioClip::Load(WriteTone("tick", 0.25f))});
        audio.AddItem("SFX", {"pop", AudioClip::Load(WriteTone("pop", 0.5f)), 0.5f});
        audio.AddItem("Music", {"theme", AudioClip::Load(WriteTone("theme", 4.0f)), 1.0f, 1.0f, true});
        audio.AddItem("Music", {"rain", AudioClip::Load(WriteTone("rain", 4.0f)), 1.0f, 1.0f, true});
    }
    // Where the tests read a volume, the sound in question is the one started last.
    float LastVoiceVolume() {
        // The cast is not checked at run time: it holds only as long as the fixture's audio system
        // runs on the silent backend.
        auto& silent = static_cast<SilentAudioBackend&>(audio.Backend());
        return silent.VolumeOf(silent.LastStarted());
    }
    AudioSystem audio;
};

}  // namespace

TEST_F(AudioTest, ClipLengthComesFromTheFile) {
    EXPECT_NEAR(audio.FindItem("tick")->clip->Length(), 0.25f, 1e-3f);
    LogCapture log;
    auto missing = AudioClip::Load("/nonexistent/boom.wav");
    EXPECT_EQ(missing->Length(), AudioClip::kFallbackLength);
    EXPECT_EQ(missing->Name(), "boom");
    EXPECT_TRUE(log.Contains("cannot read /nonexistent/boom.wav"));
}

TEST_F(AudioTest, StaleHandleNeverStopsANewerSound) {
    int ended = 0;
    SoundHandle first = audio.Play("tick");
    audio.OnCompletelyPlayed(first, [&](SoundHandle h) {
        EXPECT_EQ(h, first);
        ++ended;
    });
    audio.Update(0.2f);
    EXPECT_TRUE(audio.IsPlaying(first));
    // 0.2 s and 0.1 s make 0.3 s, which is past the 0.25 s of the clip.
    audio.Update(0.1f);
    EXPECT_FALSE(audio.IsPlaying(first));
    EXPECT_EQ(ended, 1);
    SoundHandle second = audio.Play("tick");
    EXPECT_EQ(second.slot, first.slot);  // the voice is reused ...
    EXPECT_NE(second, first);            // ... under a new handle
    // The old handle names the same slot as the new sound, so these two calls would hit the newer
    // one if the slot alone were compared.
    audio.Stop(first);
    audio.SetPitch(first, 3.0f);
    EXPECT_TRUE(audio.IsPlaying(second));
    EXPECT_EQ(audio.Pitch(second), 1.0f);
    audio.Update(1.0f);
    // The second sound has ended by now too, but the callback belonged to the first handle and
    // must not have moved on with the slot.
    EXPECT_EQ(ended, 1);
}

TEST_F(AudioTest, StoppingIsNotCompletingAndFadesEndInAStop) {
    int ended = 0;
    SoundHandle h = audio.Play("pop");
    audio.OnCompletelyPlayed(h, [&](SoundHandle) { ++ended; });
    audio.FadeOut(h, 0.4f);
    audio.Update(0.2f);
    EXPECT_TRUE(audio.IsPlaying(h));
    EXPECT_NEAR(LastVoiceVolume(), 0.25f, 1e-4f);  // item volume 0.5, half faded
    audio.Update(0.2f);
    EXPECT_FALSE(audio.IsPlaying(h));
    // Only 0.4 s of the 0.5 s clip had been played, so it was the fade that ended the sound, and
    // that does not count as played to the end.
    EXPECT_EQ(ended, 0);

    SoundHandle quiet = audio.Play("pop");
    audio.SetStopAfterFade(quiet, false);
    audio.FadeOut(quiet, 0.1f);
    // Long enough to finish the 0.1 s fade but short of the clip's 0.5 s, so the sound must still
    // be there, only at volume zero.
    audio.Update(0.2f);
    EXPECT_TRUE(audio.IsPlaying(quiet));
    EXPECT_EQ(LastVoiceVolume(), 0.0f);
}

TEST_F(AudioTest, RecordShowsItemCategoryVolumeAndPitch) {
    audio.SetCategoryVolume("SFX", 0.0f);
    SoundHandle h = audio.Play("pop");
    audio.SetPitch(h, 1.25f);
    audio.SetCategoryVolume("SFX", 0.8f);
    // Item volume 0.5 times category volume 0.8 gives 0.4: a change to the category reaches sounds
    // that are already playing.
    EXPECT_NEAR(LastVoiceVolume(), 0.4f, 1e-5f);
    audio.PlayAt("tick", {1, 2, 3});
    ASSERT_EQ(audio.Played().size(), 2u);
    const auto& first = audio.Played()[0];
    EXPECT_EQ(first.item, "pop");
    EXPECT_EQ(first.category, "SFX");
    // The record keeps the volume the sound started with, 0.5 times 0, and not the later 0.4. The
    // pitch below does follow the change made after the start.
    EXPECT_EQ(first.volume, 0.0f);
    EXPECT_EQ(first.pitch, 1.25f);
    EXPECT_EQ(audio.Played()[1].kind, AudioSystem::PlayKind::AtPoint);
    EXPECT_EQ(audio.Played()[1].position, Vector3(1, 2, 3));
    // A higher pitch plays the clip through faster.
    audio.Update(0.41f);
    // At pitch 1.25 the 0.5 s clip lasts 0.5 / 1.25 = 0.4 s, so 0.41 s is just past its end.
    EXPECT_FALSE(audio.IsPlaying(h));
}

TEST_F(AudioTest, AttachedSoundFollowsUntilDetachedOrItsObjectIsGone) {
    Vector3 where(1, 0, 0);
    bool alive = true;
    // The callback fills in the position and returns whether the object still exists. It holds
    // references to the test's locals, so the test can move or end the object between updates.
    SoundHandle h = audio.PlayAttached("pop", [&](Vector3& p) {
        p = where;
        return alive;
    });
    EXPECT_EQ(audio.Position(h), where);
    where = Vector3(2, 0, 0);
    audio.Update(0.01f);
    EXPECT_EQ(audio.Position(h), Vector3(2, 0, 0));
    alive = false;
    where = Vector3(9, 9, 9);
    audio.Update(0.01f);
    // The callback did write 9, 9, 9, but it returned false with it, so that position is dropped
    // and the last good one stays.
    EXPECT_EQ(audio.Position(h), Vector3(2, 0, 0));

    SoundHandle other = audio.PlayAttached("pop", [&](Vector3& p) {
        p = where;
        return true;
    });
    audio.Detach(other);
    where = Vector3(5, 5, 5);
    audio.Update(0.01f);
    // The position taken at the start is kept; after Detach the move to 5, 5, 5 is no longer seen.
    EXPECT_EQ(audio.Position(other), Vector3(9, 9, 9));
}

TEST_F(AudioTest, MusicSlotHoldsOneItemAndCrossFades) {
    SoundHandle theme = audio.PlayMusic("theme");
    EXPECT_EQ(audio.MusicItem(), "theme");
    // Asking for the music that is already playing gives back the same handle instead of starting
    // it afresh.
    EXPECT_EQ(audio.PlayMusic("theme"), theme);
    audio.Update(1.0f);
    SoundHandle rain = audio.PlayMusic("rain");
    EXPECT_EQ(audio.MusicItem(), "rain");
    audio.Update(0.5f);
    EXPECT_TRUE(audio.IsPlaying(theme));
    // 1.1 s after the change the old item is gone, while at 0.5 s it was still fading out beside
    // the new one.
    audio.Update(0.6f);
    EXPECT_FALSE(audio.IsPlaying(theme));
    EXPECT_TRUE(audio.IsPlaying(rain));
    EXPECT_EQ(audio.ItemName("Music", 1), "rain");
    audio.StopMusic();
    // The slot is empty at once, although the sound itself goes on until its fade is over.
    EXPECT_FALSE(audio.Music());
    audio.Update(1.01f);
    EXPECT_FALSE(audio.IsPlaying(rain));
    EXPECT_EQ(audio.PlayingCount(), 0u);
}

TEST_F(AudioTest, UnknownNamesPlayNothingWithAWarning) {
    LogCapture log;
    EXPECT_FALSE(audio.Play("missing"));
    EXPECT_FALSE(audio.PlayMusic("missing"));
    EXPECT_FALSE(audio.AddItem("Voices", {"hello", nullptr}));
    EXPECT_FALSE(audio.AddItem("SFX", {"tick", nullptr}));
    EXPECT_TRUE(log.Contains("no item named missing"));
    EXPECT_TRUE(log.Contains("no category Voices"));
    EXPECT_TRUE(log.Contains("the item name tick is taken"));
    EXPECT_TRUE(audio.Played().empty());
}

TEST(AudioLibraryTest, TheMainScenesAudioSetIsKnownWhileTheSceneLives) {
    ResourceLoader shipped{TOWN_CONTENT_DIR};
    ResourceScope resources{shipped};
    AudioSystem& audio = AudioSystem::Main();
    {
        // The runtime lives only inside these braces. Its end takes the scene down, and with it
        // the categories and items that the scene gave to the shared audio system.
        Runtime runtime;
        SceneLoader loader;
        LogCapture log;
        ASSERT_FALSE(loader.LoadScene("scenes/main.json").empty());
        EXPECT_TRUE(log.Errors().empty());
        EXPECT_EQ(audio.ItemName("Music", 0), "theme");
        EXPECT_EQ(audio.ItemName("Music", 1), "rain");
        ASSERT_NE(audio.FindItem("RouletteTick"), nullptr);
        EXPECT_NEAR(audio.FindItem("pop")->clip->Length(), 0.15f, 0.01f);
        EXPECT_TRUE(audio.FindItem("theme")->loop);
        SoundHandle h = audio.Play("pop");
        EXPECT_TRUE(audio.IsPlaying(h));
    }
    EXPECT_FALSE(audio.HasCategory("SFX"));
    EXPECT_EQ(audio.FindItem("pop"), nullptr);
    EXPECT_EQ(audio.PlayingCount(), 0u);
}

TEST_F(AudioTest, RemovingACategoryKeepsTheOthersItems) {
    audio.RemoveCategory("SFX");
    EXPECT_FALSE(audio.HasCategory("SFX"));
    EXPECT_EQ(audio.FindItem("tick"), nullptr);
    // The index counts within the category, so it stays the same when another category is removed.
    EXPECT_EQ(audio.ItemName("Music", 1), "rain");
    EXPECT_TRUE(audio.IsPlaying(audio.PlayMusic("rain")));
}
