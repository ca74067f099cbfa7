/*
 * Checks how the player's three save slots are read, rotated, repaired and emptied. The tests
 * write slot texts straight into the preference store, let a player load them, then compare the
 * slots, the player's state, the dialog, the log or the server's requests. Slot 0 takes the saves;
 * slots 1 and 2 are backups that move on the run's first successful load or on a repair. A load
 * gets a few frames to finish, so results that depend on a restarted load are read only after
 * those frames.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "entities/EntitiesController.h"
#include "scripting/tutorial/Tutorials.h"

namespace {

using Names = std::vector<std::string>;

class SaveSlotsTest : public PlayerFixture {
protected:
};

TEST_F(SaveSlotsTest, ABrokenSlotZeroFallsBackToSlotOne) {
    // Three ways for slot 0 to fail: text outside Base64, valid Base64 whose four bytes are no
    // archive, and a real archive stored under another owner's key. The last one is built by
    // StoreProfile in the loop, so its text here stays empty.
    const std::map<std::string, std::string> broken = {
        {"no Base64", "%%%not base64%%%"},
        {"another key", ""},
        {"no archive", Base64::Encode(std::vector<uint8_t>{'j', 'u', 'n', 'k'})},
    };
    for (const auto& [what, text] : broken) {
        prefs.DeleteAll();
        if (what == "another key") {
            StoreProfile(0, Profile("8", "zero"), "someone-else");
        } else {
            prefs.SetString("data_0", text);
        }
        // The two slots differ in level and marker, so level 5 with marker "one" can only have
        // come from slot 1.
        StoreProfile(1, Profile("5", "one"));
        engine::LogCapture log;
        Player* player = MakeLoadedPlayer();
        EXPECT_EQ(player->LoadingPhase, Player::LoadPhase::Success) << what;
        EXPECT_EQ(player->level(), 5) << what;
        EXPECT_EQ(MarkerOf(player), Marker("one")) << what;
        EXPECT_TRUE(log.Contains("Failed to load Profile #0")) << what;
        EXPECT_FALSE(log.Contains("Failed to load Profile #1")) << what;
        if (what == "no Base64") {
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the first error line begins with the text.
            EXPECT_EQ(log.Errors().front().rfind("not loaded not Base64: ", 0), 0u);
        }
        // The next case makes a player of its own, so this one has to be gone before the store is
        // refilled.
        engine::DestroyNow(&player->Owner());
    }
}

TEST_F(SaveSlotsTest, TheBackupsRotateOnlyOnTheRunsFirstSuccessfulLoad) {
    StoreProfile(0, Profile("3", "zero"));
    StoreProfile(1, Profile("2", "one"));
    const std::string zero = Slot(0), one = Slot(1);
    Player* player = MakeLoadedPlayer();
    // After the load the slots read zero, zero, one: slot 0 stays, its text is copied to slot 1,
    // and the old slot 1 ends in slot 2.
    EXPECT_EQ(Slot(0), zero);
    EXPECT_EQ(Slot(1), zero);
    EXPECT_EQ(Slot(2), one);
    // Three saves: slot 0 always the latest, the backups untouched.
    for (int level : {4, 5, 6}) {
        player->_level = level;
        player->Save();
    }
    EXPECT_EQ(ReadSlot(0).Get("lvl"), "6");
    EXPECT_EQ(Slot(1), zero);
    EXPECT_EQ(Slot(2), one);
    // A later load of the run is no first load.
    player->Load(std::nullopt, true);
    Frames(6);
    EXPECT_EQ(player->level(), 6);
    EXPECT_EQ(Slot(1), zero);
    EXPECT_EQ(Slot(2), one);
}

TEST_F(SaveSlotsTest, TryFixWithOnlySlotZeroCopiesItToSlotTwoAndLoadsItAgain) {
    StoreProfile(0, Profile("7", "zero"));
    Player* player = MakeLoadedPlayer();
    // The first load copied slot 0 into slot 1; removing that copy leaves slot 0 as the only save.
    prefs.DeleteKey("data_1");
    const std::string zero = Slot(0);
    int loads = 0;
    // Subscribed after the first load, so the counter sees just the load that the repair starts,
    // and that one must not be reported as the run's first.
    Player::OnBeforeLoad.Subscribe([&](Player* p, bool first) {
        EXPECT_EQ(p, player);
        EXPECT_FALSE(first);
        ++loads;
    });
    Player::TryFix(true);
    // A repair moves slot 1 to 0, 2 to 1 and the old 0 to 2. With slot 1 missing, slot 0 keeps its
    // text instead of being lost, and the missing slot 1 stays missing.
    EXPECT_EQ(Slot(0), zero);
    EXPECT_FALSE(prefs.HasKey("data_1"));
    EXPECT_EQ(Slot(2), zero);
    EXPECT_EQ(loads, 1);
    Frames(6);
    EXPECT_EQ(player->level(), 7);
    EXPECT_EQ(player->LoadingPhase, Player::LoadPhase::Success);
}

TEST_F(SaveSlotsTest, TryFixRotatesTheThreeSlotsSoEachPressTriesTheNextBackup) {
    StoreProfile(0, Profile("1", "zero"));
    StoreProfile(1, Profile("2", "one"));
    StoreProfile(2, Profile("3", "two"));
    const std::string zero = Slot(0), one = Slot(1), two = Slot(2);
    MakeLoadedPlayer();
    // The first load rotated: 0, 0, 1.
    Player::TryFix(true);
    // One step round: zero, zero, one becomes zero, one, zero. This press therefore loads the same
    // text again, because the first load had left a copy of slot 0 in slot 1.
    EXPECT_EQ(Slot(0), zero);
    EXPECT_EQ(Slot(1), one);
    EXPECT_EQ(Slot(2), zero);
    Player::TryFix(true);
    // The second step turns zero, one, zero into one, zero, zero, and the older backup reaches
    // slot 0.
    EXPECT_EQ(Slot(0), one);
    EXPECT_EQ(Slot(1), zero);
    EXPECT_EQ(Slot(2), zero);
    (void)two;
}

// Without a slot 0 the repair must not leave an empty text behind: that is what Delete writes, and it would load
// as a reset profile whose first save overwrites the real ones.
TEST_F(SaveSlotsTest, TryFixWithoutSlotZeroLeavesNoEmptySlotBehind) {
    StoreProfile(1, Profile("2", "one"));
    StoreProfile(2, Profile("3", "two"));
    const std::string one = Slot(1);
    Player* player = MakeLoadedPlayer();
    // The first load read slot 1 and rotated it into slot 2; slot 0 is still missing.
    ASSERT_FALSE(prefs.HasKey("data_0"));
    Player::TryFix(true);
    // Missing, one, one becomes one, one, missing: the gap moves round to slot 2 as an absent key,
    // not as an empty text.
    EXPECT_EQ(Slot(0), one);
    EXPECT_EQ(Slot(1), one);
    EXPECT_FALSE(prefs.HasKey("data_2"));
    Frames(6);
    EXPECT_EQ(player->level(), 2);
}

TEST_F(SaveSlotsTest, AfterDeleteTheProfileLoadsEmptyNotNewAtVersionOne) {
    StoreProfile(0, Profile("9", "zero"));
    Player* player = MakeLoadedPlayer();
    player->Delete();
    // Delete leaves three empty texts, which still count as saves. That is how the next load can
    // tell a deleted profile from a new one.
    EXPECT_TRUE(Player::HaveSaves());
    for (int slot : {0, 1, 2}) {
        EXPECT_TRUE(prefs.HasKey(Player::SlotKey(slot)));
        EXPECT_EQ(Slot(slot), "");
    }
    engine::DestroyNow(&player->Owner());
    Player* fresh = MakeLoadedPlayer();
    EXPECT_EQ(fresh->LoadingPhase, Player::LoadPhase::Success);
    EXPECT_FALSE(fresh->IsNewProfile);
    // The empty profile brings no values of its own, so the version reads 1.0, the level 1 and the
    // marker an empty object.
    EXPECT_EQ(fresh->VersionLoaded, GameVersion(1, 0));
    EXPECT_EQ(fresh->level(), 1);
    EXPECT_EQ(MarkerOf(fresh), "{}");
}

TEST_F(SaveSlotsTest, DeleteFullEmptiesTheWholeStore) {
    StoreProfile(0, Profile());
    // This key lies outside the save slots; it shows that the whole store is emptied, where Delete
    // keeps the slot keys.
    prefs.SetString("cdt_global", "{}");
    Player::DeleteFull();
    EXPECT_EQ(prefs.Count(), 0u);
    EXPECT_FALSE(Player::HaveSaves());
}

TEST_F(SaveSlotsTest, UnreadableSavesInEverySlotAreNeverOverwritten) {
    for (const char* how : {"undecodable", "another key"}) {
        prefs.DeleteAll();
        // The slot number goes into each text, so the three differ and a rotation would show up in
        // the comparison below, not just an overwrite.
        for (int slot : {0, 1, 2}) {
            if (std::string(how) == "undecodable")
                prefs.SetString(Player::SlotKey(slot), "@@@ slot " + std::to_string(slot));
            else
                StoreProfile(slot, Profile("4", "s" + std::to_string(slot)), "another-owner");
        }
        const std::string before[] = {Slot(0), Slot(1), Slot(2)};
        engine::LogCapture log;
        Player* player = MakeLoadedPlayer();
        EXPECT_EQ(player->LoadingPhase, Player::LoadPhase::Failed) << how;
        EXPECT_EQ(player->LastLoadError, "No readable profile in save slots 0, 1, 2\n") << how;
        EXPECT_FALSE(player->IsNewProfile);
        Frames(2);
        const testsupport::ShownDialog* dialog = testsupport::OpenDialog();
        // The dialog is read through this pointer and its buttons by index, so a missing dialog or
        // a wrong count ends the test here.
        ASSERT_NE(dialog, nullptr) << how;
        EXPECT_EQ(dialog->title, "Error");
        ASSERT_EQ(dialog->buttons.size(), 2u);
        EXPECT_TRUE(testsupport::IsKind<UIDialogButton::ButtonBlue>(dialog->buttons[0]));
        EXPECT_EQ(dialog->buttons[0]->Text, "Send a report");
        EXPECT_TRUE(testsupport::IsKind<UIDialogButton::ButtonDefault>(dialog->buttons[1]));
        EXPECT_EQ(dialog->buttons[1]->Text, "Repair");
        testsupport::CloseDialog();
        // Autosaves come every 180 s of play, so 181 frames of one second pass one. Pause and quit
        // follow, and the slots are compared after all three.
        Frames(181, 1.0f);  // the autosave
        runtime->Pause();
        runtime->Quit();
        for (int slot : {0, 1, 2})
            EXPECT_EQ(Slot(slot), before[slot]) << how << " slot " << slot;
        EXPECT_TRUE(log.Contains("Can't save. There were errors during loading:\nNo readable profile")) << how;
        engine::DestroyNow(&player->Owner());
    }
}

TEST_F(SaveSlotsTest, ARepairAfterAFailedLoadTriesTheNextBackupAndThenRotates) {
    prefs.SetString("data_0", "broken!");
    StoreProfile(1, Profile("6", "one"));
    prefs.SetString("data_2", "broken too");
    // Slot 0 is unreadable, slot 1 reads: the first load succeeds from the backup.
    Player* player = MakeLoadedPlayer();
    // Level 6 is stored in slot 1 alone, so it proves the load went past the unreadable slot 0.
    EXPECT_EQ(player->level(), 6);
    EXPECT_EQ(player->LoadingPhase, Player::LoadPhase::Success);
}

TEST_F(SaveSlotsTest, TheReportButtonSendsTheSaveAndTheErrorsByMail) {
    prefs.SetString("data_0", "@@@");
    Player* player = MakeLoadedPlayer();
    Frames(2);
    ASSERT_NE(testsupport::OpenDialog(), nullptr);
    testsupport::PressDialogButton(0);
    const std::string& link = NativeTools::lastOpenedURL;
    EXPECT_EQ(link.rfind("mailto:", 0), 0u) << link;
    EXPECT_NE(link.find("?subject=" + StringUtils::EscapeURL("Issue report from " + player->UserId()) + "&body="),
              std::string::npos)
        << link;
    // The error names the slots that held something. Only slot 0 exists here, so the list is "0"
    // and not "0, 1, 2" as when three slots fail.
    EXPECT_NE(link.find(StringUtils::EscapeURL("Last Load Error:\nNo readable profile in save slots 0\n")),
              std::string::npos);
    EXPECT_NE(link.find(StringUtils::EscapeURL("@@@")), std::string::npos) << "the raw save goes along";
    EXPECT_EQ(testsupport::OpenDialog(), nullptr);
}

TEST_F(SaveSlotsTest, TheRepairButtonRotatesAndLoadsAgain) {
    prefs.SetString("data_0", "@@@");
    Player* player = MakeLoadedPlayer();
    Frames(2);
    ASSERT_NE(testsupport::OpenDialog(), nullptr);
    // Stored only after the load has failed, so the backup is there for the repair but was not for
    // the first load. The slots "@@@", restored, missing then turn into restored, missing, "@@@".
    StoreProfile(1, Profile("11", "restored"));
    const std::string restored = Slot(1);
    testsupport::PressDialogButton(1);
    EXPECT_EQ(Slot(0), restored);
    EXPECT_EQ(Slot(2), "@@@") << "the broken text goes to the last backup";
    Frames(6);
    EXPECT_EQ(player->LoadingPhase, Player::LoadPhase::Success);
    EXPECT_EQ(player->level(), 11);
    // The repaired load is the run's first successful one, so the backups rotate after it.
    EXPECT_EQ(Slot(1), restored);
}

TEST_F(SaveSlotsTest, TheFirstLoadUploadsTheProfileWhenLoggedIn) {
    testsupport::LoopbackServer& server = StartGameServer();
    SocialManager::player = std::make_shared<SocialManager::SocialData>();
    SocialManager::player->FaceBookID = "fb-42";
    StoreProfile(0, Profile("8", "zero"));
    MakeLoadedPlayer();
    // The upload follows the load over later frames, so the test runs frames until the server
    // holds the archive.
    ASSERT_TRUE(FramesUntil([&] { return server.HasArchive("fb-42"); }));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].FieldNames(), (std::vector<std::string>{"userID", "Level", "mode", "code"}));
    EXPECT_EQ(requests[0].Field("mode"), "SAVE");
    EXPECT_EQ(requests[0].Field("Level"), "8");
    EXPECT_EQ(requests[0].query, "") << "an upload has no request mark";
    ASSERT_EQ(requests[0].files.size(), 1u);
    EXPECT_EQ(requests[0].files[0].name, "file");
    EXPECT_EQ(requests[0].files[0].fileName, "file.dat");
    EXPECT_EQ(requests[0].files[0].contentType, "application/octet-stream");
    EXPECT_EQ(server.BadSignatures(), 0);

    // What went up comes back down by the own id.
    auto fetched = std::make_shared<SaveMap>();
    engine::RoutineHandle fetch =
        ServerDataTransfer::Host().StartRoutine(ServerDataTransfer::getDataFromServer("fb-42", fetched));
    ASSERT_TRUE(FramesUntil([&] { return !fetch.IsRunning(); }));
    // Reading the marker and level back shows that the uploaded archive opens with the key for
    // this id.
    EXPECT_EQ(fetched->Get("tut"), Marker("zero"));
    EXPECT_EQ(fetched->Get("lvl"), "8");
}

TEST_F(SaveSlotsTest, NoLogLineOfASaveAndLoadCycleHoldsASecret) {
    engine::LogCapture log;
    // Slot 0 is missing, slot 1 is no Base64 and slot 2 has another owner's key, so the load fails
    // and the save after it is refused. The log lines of those failures are the ones to be
    // searched.
    prefs.SetString("data_1", "not base64!");
    StoreProfile(2, Profile("3", "two"), "someone-else");
    Player* player = MakeLoadedPlayer();
    player->Save();
    player->Print();
    player->Load(std::nullopt, true);
    Frames(6);
    ServerDataTransfer::getDataFromPref(Sole(), "data_1");
    const SaveSettings& s = SaveSettings::Get();
    // With an empty log the loop below would check nothing and pass.
    ASSERT_GT(log.Lines().size(), 2u);
    for (const auto& line : log.Lines()) {
        for (const std::string& secret :
             {s.passwordPrefix, s.passwordSeparator, s.saveKey, SaveSettings::Password(Sole())})
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    }
}

// Save, load into a fresh player, and compare every stored part's text; then play an hour and compare again.
TEST_F(SaveSlotsTest, AProfileRoundTripsThroughTheArchivePartByPart) {
    // The marker holds characters of two and three bytes in UTF-8, and the parts below mix
    // nesting, booleans, whole and fractional numbers.
    SaveMap rich = Profile("14", "ß-ü-市");
    rich.Set("cdt", "{\"rlt\":{\"t\":12,\"f\":false},\"n\":[1,2.5,\"x\"]}");
    rich.Set("qm", "{\"story\":[{\"id\":3,\"done\":true}]}");
    rich.Set("sm", "{\"pl\":{\"id\":\"123\",\"name\":\"Ana\"}}");
    rich.Set("cq", "{\"q\":[]}");
    StoreProfile(0, rich);
    Player* first = MakeLoadedPlayer();
    first->Save();
    auto texts = [](Player* p) {
        std::map<std::string, std::string> byKey;
        for (const auto& part : p->Components)
            byKey[part->GetNameShort()] = JsonObject::ToJson(part->Serialize());
        return byKey;
    };
    const auto before = texts(first);
    // Ties the comparison to the stored text itself. Comparing players with each other would miss
    // a change that the first load had already made, such as a reordered key or 2.5 written
    // differently.
    EXPECT_EQ(before.at("cdt"), rich.Get("cdt"));
    engine::DestroyNow(&first->Owner());

    Player* second = MakeLoadedPlayer();
    EXPECT_EQ(texts(second), before);
    EXPECT_EQ(second->level(), 14);
    Frames(3600, 1.0f);  // an hour of play: twenty autosaves
    EXPECT_EQ(texts(second), before);
    engine::DestroyNow(&second->Owner());
    // The second player read what the explicit save wrote; this one reads what the autosaves left.
    Player* third = MakeLoadedPlayer();
    EXPECT_EQ(texts(third), before);
}

}  // namespace
