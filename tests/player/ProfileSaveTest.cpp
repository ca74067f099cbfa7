/*
 * Checks how the current player's profile reaches preference slot data_0: what a save writes, what
 * refuses it, what a failed write leaves behind, and which events save without being asked.
 * ProfileSaveTest starts from a loaded player and counts saves through Player::OnSaved. A save
 * collects part texts and header values in the shared map Player::param, then packs that map into
 * the slot, so the tests seed or inspect the map directly and read the slot back with ReadSlot.
 * The last class instead loads a stored older profile through the main scene and compares it with
 * what is written again.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <stdexcept>
#include <regex>
#include <string>
#include <vector>

#include "ItemsFixture.h"
#include "PlayerFixture.h"
#include "engine/io/SqlitePreferenceStore.h"
#include "engine/reflect/SceneLoader.h"
#include "player/PlayerItems.h"
#include "scripting/tutorial/Tutorials.h"
#include "tests/support/TutorialRun.h"

namespace {

using Names = std::vector<std::string>;

// A store whose writes of one key fail, as a full disk would make them.
class FailingStore : public engine::MemoryPreferenceStore {
public:
    std::string failing;
    void SetString(std::string_view key, std::string_view value) override {
        // Throws before the base class stores anything, so the value already under the key stays
        // readable.
        if (key == failing) throw std::runtime_error("disk full");
        MemoryPreferenceStore::SetString(key, value);
    }
};

class ProfileSaveTest : public PlayerFixture {
protected:
    Player* own = nullptr;
    int saves = 0;

    void SetUp() override {
        // The load takes five frames of 0.02 s, and that 0.1 s already counts towards the autosave
        // interval.
        own = MakeLoadedPlayer();
        // Saves are refused unless the load succeeded, so going on after a bad load would fail the
        // tests for a misleading reason.
        ASSERT_EQ(own->LoadingPhase, Player::LoadPhase::Success);
        Player::OnSaved.Subscribe([this](Player*) { ++saves; });
    }
    // Everything that must not change when a save is refused.
    struct Snapshot {
        // Kept apart from the slot text so that a slot newly created by a refused save shows up
        // even if its text is empty.
        bool has0;
        std::string slot0, slot1, slot2, header;
        bool operator==(const Snapshot&) const = default;
    };
    // Reads the slots as packed text but the header from Player::param. A refused save that
    // changed only the map in memory, such as raising "sno", is therefore caught too.
    Snapshot Take() {
        return {prefs.HasKey("data_0"), Slot(0), Slot(1), Slot(2),
                Player::param.Get("lvl") + "|" + Player::param.Get("last") + "|" + Player::param.Get("sno")};
    }
};

TEST_F(ProfileSaveTest, ASaveWritesThePartsThenTheHeaderInOrderAndAnnouncesItself) {
    own->_level = 6;
    own->Save();
    EXPECT_EQ(saves, 1);
    Names keys;
    for (const auto& [key, text] : Player::param)
        keys.push_back(key);
    // The map iterates in insertion order, not sorted. The first nine keys are the parts in the
    // order of AllHolders, and the header values from "lvl" on come after them.
    EXPECT_EQ(keys, (Names{"tut", "en", "it", "qm", "cms", "cdt", "ltv", "sm", "cq", "lvl", "time", "last", "imei",
                           "sno", "ver", "zip"}));
    const SaveMap stored = ReadSlot(0);
    EXPECT_EQ(stored.Get("lvl"), "6");
    EXPECT_EQ(stored.Get("en"), kEmptyTown);
    EXPECT_EQ(stored.Get("sno"), "1");
    EXPECT_EQ(stored.Get("ver"), Player::VersionCurrent().ToString());
    EXPECT_EQ(stored.Get("zip"), "fix");
    EXPECT_EQ(stored.Get("imei"), own->IMEI());
    // The calendar is manual and stands still between the save and this check, so the time can be
    // compared exactly.
    EXPECT_EQ(stored.Get("last"), LastHeader(calendar.LocalTicks()));
    EXPECT_EQ(own->LastSaveUpdated, calendar.LocalTicks());
}

TEST_F(ProfileSaveTest, OnlyTheCurrentPlayerSaves) {
    Player* other = Player::Create();
    engine::LogCapture log;
    const Snapshot before = Take();
    // Forced, so the veto handlers cannot be the reason for the refusal: being the current player
    // is a separate condition that force does not lift.
    other->Save(true);
    EXPECT_EQ(Take(), before);
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ProfileSaveTest, ASaveDuringALoadIsRefusedSilently) {
    // No frame is stepped after this call, so the load is still under way when the save is asked
    // for.
    own->Load(std::nullopt, true);
    engine::LogCapture log;
    const Snapshot before = Take();
    own->Save(true);
    EXPECT_EQ(Take(), before);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ProfileSaveTest, AFailedLoadRefusesEverySaveWithItsErrorsOrAWarning) {
    // The phase and the error text are set by hand. The phase alone refuses the save; the text
    // only decides what is logged, an error quoting it or, when it is empty, a warning.
    own->LoadingPhase = Player::LoadPhase::Failed;
    own->LastLoadError = "Part \"Items\" not read: bad\n";
    engine::LogCapture log;
    const Snapshot before = Take();
    own->Save(true);
    EXPECT_EQ(log.Errors(), (Names{"Can't save. There were errors during loading:\nPart \"Items\" not read: bad\n"}));
    own->LastLoadError.clear();
    own->Save(true);
    EXPECT_EQ(log.Warnings(), (Names{"Can't save. The last load failed in its event handlers."}));
    EXPECT_EQ(Take(), before);
    EXPECT_EQ(saves, 0);
}

TEST_F(ProfileSaveTest, TheVetoRefusesSilentlyAndAForcedSaveSkipsOnlyTheVeto) {
    // The refusal comes from this tutorial, since the two handlers below only record that they
    // were asked and leave the flag alone.
    testsupport::MakePausedTutorial("strong")->Begin();
    std::vector<int> asked;
    auto t1 = Player::SubscribeCanSave("first", [&](bool&) { asked.push_back(1); });
    auto t2 = Player::SubscribeCanSave("second", [&](bool&) { asked.push_back(2); });
    engine::LogCapture log;
    const Snapshot before = Take();
    own->Save();
    EXPECT_EQ(Take(), before);
    EXPECT_EQ(asked, (std::vector<int>{1, 2})) << "every handler is asked, in subscription order";
    EXPECT_TRUE(log.Lines().empty());
    own->Save(true);
    EXPECT_EQ(saves, 1);
    // Still two entries: the forced save did not ask the handlers at all.
    EXPECT_EQ(asked.size(), 2u);
    // The forced save still meets the other refusals.
    own->LoadingPhase = Player::LoadPhase::Failed;
    own->Save(true);
    EXPECT_EQ(saves, 1);
    // The handlers hold a reference to the local vector, so they must be gone before it is.
    Player::UnsubscribeCanSave(t1);
    Player::UnsubscribeCanSave(t2);
}

TEST_F(ProfileSaveTest, TheBlockerListNamesTheRefusingHandlersLastSubscribedFirst) {
    EXPECT_EQ(own->GetSaveBlockerList(), "");
    bool paused = true;
    // Combines its answer with the flag it is given, so it never turns a refusal back into
    // consent. It reads the local variable at each call, which lets the test lift this block later
    // without unsubscribing.
    auto t1 = Player::SubscribeCanSave("save pause", [&](bool& ok) { ok = ok && !paused; });
    auto t2 = Player::SubscribeCanSave("cloud preview", [](bool& ok) { ok = false; });
    // Leaves the flag untouched and so must not appear in the list, although it is subscribed.
    auto t3 = Player::SubscribeCanSave("never", [](bool&) {});
    testsupport::MakePausedTutorial("strong")->Begin();
    EXPECT_EQ(own->GetSaveBlockerList(),
              "Save Blockers: \ncloud preview\nsave pause\nTutorials: a strong tutorial is running");
    paused = false;
    Player::UnsubscribeCanSave(t2);
    EXPECT_EQ(own->GetSaveBlockerList(), "Save Blockers: \nTutorials: a strong tutorial is running");
    Player::UnsubscribeCanSave(t1);
    Player::UnsubscribeCanSave(t3);
}

TEST_F(ProfileSaveTest, APartThatFailsToWriteKeepsItsOldTextAndTheSaveGoesOn) {
    auto* probe =
        dynamic_cast<ProbePart*>(own->AddComponent(engine::ClassRegistry::Global().ClassOf<ProbePart>(), true));
    // The map outlives a single save and a part replaces its text only when it writes
    // successfully, so this older text is what the slot should receive.
    Player::param.Set("probe", "{\"old\":true}");
    probe->failSerialize = true;
    engine::LogCapture log;
    own->Save();
    EXPECT_EQ(log.Errors(), (Names{"Attention! Serialization error in Probe probe cannot write"}));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(ReadSlot(0).Get("probe"), "{\"old\":true}");
}

TEST_F(ProfileSaveTest, EmptyEntitiesThenEmptyItemsRefuseTheSave) {
    // While a friend's town is shown the own parts do not write, so the map keeps what it has.
    Player* other = Player::Create();
    // No save has filled the map yet, and with another player active the own town is not written.
    // The first save therefore stops at the entities check; the second gets past it with the "en"
    // text set below and stops at the items check, where the single character "x" still counts as
    // empty.
    Player::SetActive(other);
    engine::LogCapture log;
    const Snapshot before = Take();
    // The items write themselves even then; without them the map keeps what it has.
    own->RemoveComponent(engine::ClassRegistry::Global().ClassOf<PlayerItems>());
    own->Save();
    Player::param.Set("en", "{\"e\":1}");
    Player::param.Set("it", "x");
    own->Save();
    EXPECT_EQ(log.Warnings(), (Names{"Warning! Empty Entities!", "Warning! Empty Items!"}));
    // The "en" and "it" texts set above are not part of the snapshot, so they do not disturb this
    // comparison.
    EXPECT_EQ(Take(), before);
    EXPECT_EQ(saves, 0);
}

TEST_F(ProfileSaveTest, ASaveWhileAFriendIsShownRewritesTheHeaderButNotTheOwnParts) {
    own->Save();
    Player::param.Set("en", "{\"kept\":1}");
    // The flag must stay set while the friend is shown, because the own parts have not been
    // written yet. Only the save made after switching back may clear it.
    own->IsDateChanged = true;
    Player::SetActive(Player::Create());
    own->_level = 9;
    own->Save();
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(ReadSlot(0).Get("en"), "{\"kept\":1}");
    EXPECT_EQ(ReadSlot(0).Get("lvl"), "9");
    EXPECT_TRUE(own->IsDateChanged);
    Player::SetActive(own);
    own->Save();
    EXPECT_FALSE(own->IsDateChanged);
    EXPECT_EQ(ReadSlot(0).Get("en"), kEmptyTown);
}

TEST_F(ProfileSaveTest, AFailedWriteIsLoggedKeepsTheSlotAndAnnouncesNothing) {
    own->Save();
    const std::string saved = Slot(0);
    FailingStore failing;
    // The old save is put in before the key is armed; the other way round this line itself would
    // throw.
    failing.SetString("data_0", saved);
    failing.failing = "data_0";
    engine::PreferenceScope scope(failing);
    engine::LogCapture log;
    own->_level = 4;
    own->Save();
    EXPECT_EQ(log.Errors(), (Names{"Save not stored under data_0: disk full"}));
    EXPECT_EQ(failing.GetString("data_0"), saved);
    // The one save counted is the first, made to the fixture's own store.
    EXPECT_EQ(saves, 1);
}

// The game's own store does not throw when the disk refuses a write: it logs and carries on. A save must still
// not count as done, nor leave a text in memory that the file never got.
TEST_F(ProfileSaveTest, ASlotWriteTheDiskRefusesIsNoSave) {
    own->Save();
    const std::string saved = Slot(0);
    const auto file = dataPath / "prefs.sqlite";
    auto store = engine::SqlitePreferenceStore::Open(file);
    // The row has to exist beforehand, because the trigger below fires on updates of a row and not
    // on inserts.
    store->SetString("data_0", saved);
    engine::PreferenceScope scope(*store);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // A second connection adds the trigger to the same file. It aborts updates of data_0 alone, so
    // reads and other keys work as usual.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE UPDATE ON preferences WHEN NEW.key = 'data_0' "
                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const int64_t lastSaved = own->LastSaveUpdated;
    engine::LogCapture log;
    own->_level = 4;
    // Moves the clock on so that a wrongly updated LastSaveUpdated would differ from the
    // remembered value.
    calendar.Advance(engine::ticks::kPerMinute);
    own->Save();
    // One line for the one failed write.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors().back(), "Preference store could not write \"data_0\" (disk full)");
    EXPECT_EQ(store->GetString("data_0"), saved);
    // Opened afresh to read what the file holds; the line before asks the live store, and the two
    // must agree on the old text.
    EXPECT_EQ(engine::SqlitePreferenceStore::Open(file)->GetString("data_0"), saved);
    EXPECT_EQ(own->LastSaveUpdated, lastSaved);
    EXPECT_EQ(saves, 1);
}

TEST_F(ProfileSaveTest, TheAutosaveComesAfter180SecondsOfFrameTimeAndNotBefore) {
    Frames(179, 1.0f);  // 179.1 s since the wake, counting the five load frames
    EXPECT_EQ(saves, 0);
    // The first of these frames reaches 180.1 s and saves, the second already belongs to the next
    // interval. The 180 frames that follow bring that interval to about 181 s, enough for one more
    // save but not two.
    Frames(2, 1.0f);
    EXPECT_EQ(saves, 1);
    Frames(180, 1.0f);
    EXPECT_EQ(saves, 2);
}

TEST_F(ProfileSaveTest, NoAutosaveWhileAStrongTutorialRunsAndTheBlockerListNamesIt) {
    Tutorial* tutorial = testsupport::MakePausedTutorial("strong");
    tutorial->Begin();
    // Runs to 181.1 s, past the point where the autosave is due, so it is the tutorial's veto that
    // keeps the count at zero.
    Frames(181, 1.0f);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(own->GetSaveBlockerList(), "Save Blockers: \nTutorials: a strong tutorial is running");
    // A weak tutorial does not block saving, so the same tutorial can go on running while the
    // autosave returns.
    tutorial->SetIsWeak(true);
    Frames(180, 1.0f);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(own->GetSaveBlockerList(), "");
}

// The play counts go through the save road as they are; a count that does not read as a number is dropped.
TEST_F(ProfileSaveTest, PlayCountsSurviveASaveAndALoadAndOneThatDoesNotConvertIsNotWrittenAgain) {
    auto* tutorials = own->GetComponent<Tutorials>();
    tutorials->playCount = {{"first_steps", 1}, {"harvest", 3}};
    own->Save();
    EXPECT_EQ(ReadSlot(0).Get("tut"), "{\"first_steps\":1,\"harvest\":3}");
    SaveMap stored = ReadSlot(0);
    stored.Set("tut", "{\"first_steps\":\"once\",\"harvest\":3}");
    // Overwrites the slot, so the load that follows reads the edited text and not the one just
    // saved.
    StoreProfile(0, stored);
    own->Load(std::nullopt, true);
    Frames(5);
    ASSERT_TRUE(own->Loaded()) << own->LastLoadError;
    // The unreadable count becomes 0 in memory, while its valid neighbour keeps its value. The
    // next save then leaves the zero entry out.
    EXPECT_EQ(tutorials->playCount, (std::map<std::string, int32_t>{{"first_steps", 0}, {"harvest", 3}}));
    own->Save();
    EXPECT_EQ(ReadSlot(0).Get("tut"), "{\"harvest\":3}");
}

TEST_F(ProfileSaveTest, PauseAndResumeSaveAndALongPauseStartsANewSession) {
    // A second player is present so that a pause event raised once per player would show up as
    // doubled entries in the list below.
    Player* other = Player::Create();
    (void)other;
    Names paused;
    Player::OnApplicationPaused.Subscribe([&](bool p) { paused.push_back(p ? "paused" : "resumed"); });
    const int session = own->sessionNumber;

    runtime->Pause();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(own->pauseTime, Clocks::UnixTime());
    // The autosave rests while paused.
    Frames(200, 1.0f);
    EXPECT_EQ(saves, 1);
    // A pause of 100 s continues the session, while the one of 181 s further down starts a new
    // one.
    calendar.AdvanceSeconds(100);
    runtime->Resume();
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(own->sessionNumber, session);

    runtime->Pause();
    calendar.AdvanceSeconds(181);
    runtime->Resume();
    // Pausing and resuming save once each, so the second round adds two to the earlier two. The
    // new session adds no save of its own.
    EXPECT_EQ(saves, 4);
    EXPECT_EQ(own->sessionNumber, session + 1);
    EXPECT_EQ(own->pauseTime, Clocks::UnixTime());
    EXPECT_EQ(paused, (Names{"paused", "resumed", "paused", "resumed"})) << "raised for the own player only";
    // And the autosave runs again from the resume.
    Frames(181, 1.0f);
    EXPECT_EQ(saves, 5);
}

TEST_F(ProfileSaveTest, QuittingSaves) {
    runtime->Quit();
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(prefs.HasKey("data_0"));
}

TEST_F(ProfileSaveTest, KeysNoPartWritesAreWrittenBack) {
    // Save updates the existing map instead of building a new one. Clearing it first would lose
    // data that no present part knows how to write.
    Player::param.Set("from_a_later_build", "{\"x\":1}");
    own->Save();
    EXPECT_EQ(ReadSlot(0).Get("from_a_later_build"), "{\"x\":1}");
}

TEST_F(ProfileSaveTest, ToBytePacksThePresentMapForAnOwnerKey) {
    own->Save();
    zipLoader loader;
    // The archive is opened with the same owner key it was packed for.
    loader.LoadZip(own->ToByte("friend-3"), "friend-3");
    SaveMap expected = Player::param;
    // Unpacking yields an additional "_fix" entry that the map in memory lacks. It is added to a
    // copy, so Player::param itself stays as it was.
    expected.Set("_fix", "fix");
    EXPECT_EQ(loader.loaded, expected);
}

// The build before the play counts kept the tutorials part's text as it read it, so every profile it saved holds
// "{}" there; this one it saved from the shipped main scene.
class ProfileBeforePlayCountsTest : public ItemsFixture {
protected:
    // Being a member of the derived class, it is destroyed before the base destructor takes down
    // the runtime.
    engine::SceneLoader loader;
};

TEST_F(ProfileBeforePlayCountsTest, LoadsWithNoCountsAndEveryPartWritesWhatItRead) {
    const std::string text = FixtureText("player/data_0_before_play_counts.txt");
    // FixtureText returns an empty string for a missing file, which would otherwise look like a
    // new profile.
    ASSERT_FALSE(text.empty());
    // Must come before the scene is loaded, because the scene's player starts loading from the
    // slot when it wakes.
    prefs.SetString(Player::SlotKey(0), text);
    const SaveMap before = ReadSlot(0);
    ASSERT_EQ(before.Get("tut"), "{}");

    ASSERT_FALSE(loader.LoadScene("scenes/main.json").empty());
    Frames(6);
    Player* own = Player::Current();
    ASSERT_TRUE(own && own->Loaded()) << (own ? own->LastLoadError : "");
    EXPECT_EQ(own->LastLoadError, "");
    EXPECT_EQ(own->level(), 2);
    // The first tutorial, never played by this profile, has begun after the load; nothing else is counted.
    const auto& counts = own->GetComponent<Tutorials>()->playCount;
    EXPECT_TRUE(counts.empty() || (counts.size() == 1 && counts.count("first_steps") == 1));
    // Forced, because the tutorial that begins after the load may veto an ordinary save.
    own->Save(true);
    const SaveMap after = ReadSlot(0);
    // Later builds add to three parts and lose nothing: the market placed in the starting town, with no reward
    // pending, the depot placed after it and the boilers and the rain tower after that; the clickers' own record in
    // place of the kept empty one; and the gate sign's entry in the custom data.
    std::string town = after.Get("en");
    for (const std::string added :
         {R"(,{"eId":37,"c":0,"l":0})", R"(,{"eId":41})", R"(,{"eId":71})", R"(,{"eId":73})", R"(,{"eId":75})"}) {
        // Stops here when an entry is missing, since erasing at npos would throw. With the five
        // additions cut out, the rest of the town must equal the old text exactly.
        ASSERT_NE(town.find(added), std::string::npos) << town;
        town.erase(town.find(added), added.size());
    }
    EXPECT_EQ(town, before.Get("en"));
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(after.Get("cms").rfind(R"({"t":)", 0), 0u) << after.Get("cms");
    const std::string custom = before.Get("cdt");
    // The old text without its closing brace must be the beginning of the new one: {"a":1} has to
    // continue as {"a":1,"FarmsGate": and so on. Existing entries thus keep both their values and
    // their order.
    EXPECT_EQ(after.Get("cdt").rfind(custom.substr(0, custom.size() - 1) + R"(,"FarmsGate":)", 0), 0u)
        << after.Get("cdt");
    // Accepts {} as well as a first_steps count of 0 or 1, and nothing else, because the whole
    // text has to match.
    EXPECT_TRUE(std::regex_match(after.Get("tut"), std::regex(R"(\{("first_steps":[01])?\})"))) << after.Get("tut");
    for (const std::string& part : ShortNames(*own)) {
        // These four were checked above with their permitted differences; the remaining parts must
        // come back character for character.
        if (part == "en" || part == "cms" || part == "cdt" || part == "tut") continue;
        EXPECT_EQ(after.Get(part), before.Get(part)) << part;
    }
}

}  // namespace
