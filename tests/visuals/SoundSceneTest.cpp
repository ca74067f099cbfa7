/*
 * Starts the whole town and checks that its sound object, its settings and its shipped sound lists
 * work together. The start-up music is read from the play record first, because the item changes
 * that follow clear it. The changes then go through the real AddItem and RemoveItem, so the path
 * from stored amount to event to sound is covered, not just the manager's answer to an event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/io/PreferenceStore.h"
#include "engine/log/Log.h"
#include "player/Player.h"
#include "player/PlayerItems.h"
#include "tests/support/TownWorld.h"
#include "visuals/SoundManager.h"

namespace {

// The shipped main scene as `./town play` starts it, headless: no sound device, so everything plays silently and
// the audio toolkit's record shows what would be heard.
TEST(SoundSceneTest, TheTownStartsTheOrdinaryMusicAndItsItemsSound) {
    engine::AudioSystem& audio = engine::AudioSystem::Main();
    audio.ClearRecord();
    {
        testsupport::TownWorld world(7);
        engine::LogCapture log;
        ASSERT_TRUE(world.Start());
        // The message, and with it front(), is evaluated only when the check fails, so the list is
        // not empty there.
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
        EXPECT_FALSE(audio.Audible());

        SoundManager* manager = SoundManager::instance();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->Owner().Name(), "Sound");
        EXPECT_TRUE(SoundManager::sfx());
        EXPECT_TRUE(SoundManager::music());
        EXPECT_EQ(engine::PreferenceStore::Current().GetInt("SFX"), 1);
        EXPECT_EQ(engine::PreferenceStore::Current().GetInt("Music"), 1);
        EXPECT_EQ(audio.MusicItem(), "theme");
        ASSERT_FALSE(audio.Played().empty());
        EXPECT_EQ(audio.Played().front().item, "theme");
        EXPECT_EQ(audio.Played().front().kind, engine::AudioSystem::PlayKind::Music);

        // The shipped gain and spend lists: coins, gems and the apple seed.
        struct Case {
            int32_t id;
            double count;
            const char* sound;
        };
        PlayerItems& items = *Player::Current()->Items;
        // The gains come before the spends of the same id, so the 50 coins and 2 gems taken away
        // are ones just added.
        for (const Case& c : {Case{0, 50, "coin"}, Case{0, -50, "spend"}, Case{1, 2, "gem"}, Case{1, -2, "spend"},
                              Case{5, 1, "seed"}}) {
            SCOPED_TRACE(c.sound);
            audio.ClearRecord();
            if (c.count > 0) {
                ASSERT_TRUE(items.AddItem(c.id, c.count));
            } else {
                // RemoveItem takes the amount as a positive number, hence the changed sign.
                ASSERT_TRUE(items.RemoveItem(c.id, -c.count));
            }
            ASSERT_FALSE(audio.Played().empty());
            EXPECT_EQ(audio.Played().front().item, c.sound);
        }
    }
    // Checked after the block has ended the world, since the audio system itself outlives it.
    EXPECT_FALSE(audio.HasCategory("Music")) << "the audio set goes with the scene";
}

}  // namespace
