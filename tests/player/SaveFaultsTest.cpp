#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "PlayerFixture.h"
#include "engine/io/SqlitePreferenceStore.h"
#include "tests/support/FaultyDisk.h"
#include "tests/support/SaveKills.h"

namespace {

using Slots = std::array<std::optional<std::string>, Player::SavesCount>;

// Runs of the game over one preference file, each a fresh process as far as the profile can tell: a new runtime,
// the store opened from the file, the shared state a process starts without, and the own player's first load.
class SaveFaultsTest : public PlayerFixture {
protected:
    SaveFaultsTest() { EndRun(); }
    ~SaveFaultsTest() override { EndRun(); }

    std::filesystem::path File() const { return dataPath / engine::SqlitePreferenceStore::kFileName; }

    void OpenStore() {
        store = engine::SqlitePreferenceStore::Open(File());
        storeScope.emplace(*store);
    }
    Player* StartRun() {
        OpenStore();
        runtime = std::make_unique<engine::Runtime>();
        engine::Object::Create("Clocks")->AddComponent<Clocks>();
        engine::Object::Create("GUI")->AddComponent<GUIManager>();
        group = engine::Object::Create("Players");
        return MakeLoadedPlayer();
    }
    void EndRun() {
        runtime.reset();
        ResetShared();
        storeScope.reset();
        store.reset();
    }
    // What the file holds in each slot, read by a store of its own.
    Slots OnDisk() const {
        auto reader = engine::SqlitePreferenceStore::Open(File());
        Slots slots;
        for (int32_t slot = 0; slot < Player::SavesCount; ++slot)
            if (reader->HasKey(Player::SlotKey(slot))) slots[slot] = reader->GetString(Player::SlotKey(slot));
        return slots;
    }

    std::unique_ptr<engine::PreferenceStore> store;
    std::optional<engine::PreferenceScope> storeScope;
};

// The save is told which of its file operations fails, for every one it makes: it reports the failure in one
// line, the file keeps both backups and a slot 0 that loads, the next run loads the last profile that was
// reported saved (or, at worst, the one before it) and never a new one, and the same run's next save writes
// everything.
TEST_F(SaveFaultsTest, ASaveFailingAtAnyOfItsFileOperationsLosesNoProfile) {
    testsupport::FaultyDisk disk;
    OpenStore();
    StoreProfile(0, Profile("3", "start"));
    EndRun();
    Player* player = StartRun();
    ASSERT_TRUE(player->Loaded());
    ASSERT_EQ(player->level(), 3);

    disk.FailAt(0);
    player->_level = 4;
    ASSERT_TRUE(player->Save(true));
    const int operations = disk.Operations();
    ASSERT_GT(operations, 3) << "a save writes, syncs and locks";
    int lastSaved = 4;
    int beforeThat = 3;

    for (int at = 1; at <= operations; ++at) {
        SCOPED_TRACE("fault at file operation " + std::to_string(at));
        const Slots before = OnDisk();
        const int level = 10 + at;
        player->_level = level;
        engine::LogCapture log;
        disk.FailAt(at,
                    at % 2 == 0 ? testsupport::FaultyDisk::Fault::DiskFull : testsupport::FaultyDisk::Fault::IoError);
        const bool saved = player->Save(true);
        const int failures = disk.Failures();
        disk.FailAt(0);
        // A save may make an operation fewer than the one counted; then nothing failed.
        EXPECT_TRUE(failures == 1 || saved);
        if (saved) {
            beforeThat = lastSaved;
            lastSaved = level;
        } else {
            EXPECT_EQ(log.Errors().size(), 1u);
        }
        const Slots after = OnDisk();
        EXPECT_EQ(after[1], before[1]);
        EXPECT_EQ(after[2], before[2]);
        if (!saved) {
            EXPECT_EQ(after[0], before[0]);
        }

        // The process ends here; the next one finds what the file kept.
        EndRun();
        player = StartRun();
        ASSERT_EQ(player->LoadingPhase, Player::LoadPhase::Success) << player->LastLoadError;
        EXPECT_EQ(player->LoadedSlot, 0);
        EXPECT_TRUE(player->level() == lastSaved || player->level() == beforeThat) << player->level();
        EXPECT_EQ(MarkerOf(player), Marker("start"));

        // A failed save leaves the game going in memory; the next save writes the whole profile.
        if (!saved) {
            player->_level = level + 100;
            ASSERT_TRUE(player->Save(true));
            beforeThat = lastSaved;
            lastSaved = level + 100;
            EndRun();
            player = StartRun();
            EXPECT_EQ(player->level(), lastSaved);
        }
    }
}

// Files the game writes through the data folder fail the same way, each with its error line, and keep what they
// held.
TEST_F(SaveFaultsTest, AFailingDataFolderWriteKeepsTheFileAndSaysSo) {
    using Fault = testsupport::FaultyDisk::Fault;
    testsupport::FaultyDisk disk;
    ASSERT_TRUE(engine::DataFolder::Write("Loaded/banner.png", "old"));
    for (auto [fault, why] :
         {std::pair{Fault::DiskFull, "No space left on device"}, {Fault::IoError, "Input/output error"}}) {
        SCOPED_TRACE(why);
        engine::LogCapture log;
        disk.FailAt(1, fault);
        EXPECT_FALSE(engine::DataFolder::Write("Loaded/banner.png", "new"));
        disk.FailAt(1, fault);
        engine::DataFolder::FileRequest request = engine::DataFolder::WriteAsync("Loaded/banner.png", "newer");
        for (int wait = 0; wait < 5000 && !request.Done(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(request.Done() && !request.Succeeded());
        disk.FailAt(1, fault);
        EXPECT_FALSE(engine::DataFolder::Rename("Loaded/banner.png", "Loaded/other.png"));
        EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                                    "Data file \"Loaded/banner.png\" could not be written (" + std::string(why) + ")",
                                    "Data file \"Loaded/banner.png\" could not be written (" + std::string(why) + ")",
                                    "Data file \"Loaded/banner.png\" could not be renamed (Input/output error)",
                                }));
        EXPECT_EQ(engine::DataFolder::ReadText("Loaded/banner.png"), "old");
        EXPECT_FALSE(engine::DataFolder::Exists("Loaded/other.png"));
    }
    disk.FailAt(0);
    EXPECT_TRUE(engine::DataFolder::Write("Loaded/banner.png", "new"));
    EXPECT_EQ(engine::DataFolder::ReadText("Loaded/banner.png"), "new");
}

// A process killed at any moment of a save leaves a file whose slot 0 loads: the profile last reported saved, or
// the one whose save was under way.
TEST_F(SaveFaultsTest, FiftySavesKilledAtRandomMomentsLoseNoProfile) {
    OpenStore();
    StoreProfile(0, Profile("3", "start"));
    EndRun();
    Player* player = StartRun();
    ASSERT_TRUE(player->Loaded());
    const testsupport::KillReport report = testsupport::KillSaves(
        50, 20261227u, std::chrono::milliseconds(100),
        [&](int level) {
            player->_level = level;
            return player->Save(true);
        },
        [&] {
            // The file as the next run finds it.
            EndRun();
            player = StartRun();
            if (!player->Loaded()) ADD_FAILURE() << player->LastLoadError;
            return player->Loaded() ? player->level() : -1;
        });
    EXPECT_EQ(report.runs, 50);
    EXPECT_EQ(report.lost, 0);
    EXPECT_GT(report.saves, 0);
}

}  // namespace
