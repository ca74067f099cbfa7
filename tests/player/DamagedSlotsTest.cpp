#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "entities/EntitiesController.h"
#include "tests/support/NoiseText.h"

namespace {

using Names = std::vector<std::string>;
using Stored = std::map<std::string, std::string>;

const std::string kUnreadable = "the archive cannot be read (a wrong password or damaged bytes)";
const std::string kCutShort = "cut short before its end";

// A store that refuses to take one key, as a full disk makes SQLite refuse a write.
class RefusingStore : public engine::MemoryPreferenceStore {
public:
    std::string refused;
    bool TrySetString(std::string_view key, std::string_view value) override {
        return key != refused && MemoryPreferenceStore::TrySetString(key, value);
    }
};

// Damaged save slots met the way a player meets them: a run loads, plays on (an autosave, a pause, a resume)
// and quits, and the next run loads again. Nothing that was in a slot may be lost on the way.
class DamagedSlotsTest : public PlayerFixture {
protected:
    // A profile with a bulky key in its middle, so that a cut through its archive leaves the first entries
    // readable, as a write that stopped early does.
    static SaveMap Bulky(const std::string& level, const std::string& marker) {
        SaveMap map = Profile(level, marker);
        map.Set("later", testsupport::NoiseText(6000));
        return map;
    }
    static std::string CutShort(const std::string& text) {
        std::vector<uint8_t> bytes = Base64::Decode(text);
        bytes.resize(bytes.size() / 4);
        return Base64::Encode(bytes);
    }
    // One byte changed inside the bulky entry.
    static std::string Damaged(const std::string& text) {
        std::vector<uint8_t> bytes = Base64::Decode(text);
        bytes[bytes.size() / 2] ^= 0x20;
        return Base64::Encode(bytes);
    }
    static std::string NoiseBase64() {
        const std::string noise = testsupport::NoiseText(300, 99);
        return Base64::Encode(std::vector<uint8_t>(noise.begin(), noise.end()));
    }

    // What a run does after its load.
    void PlayOn() {
        Frames(181, 1.0f);  // the autosave
        runtime->Pause();
        calendar.AdvanceSeconds(200);
        runtime->Resume();
        runtime->Quit();
    }
    // The next run of the game: the last run's player is gone and with it all it held in memory.
    Player* NextRun() {
        if (own) engine::DestroyNow(&own->Owner());
        ResetShared();
        own = MakeLoadedPlayer();
        return own;
    }

    // Every slot and every kept text by key; keys that do not exist are left out.
    Stored Keys() const {
        Stored texts;
        for (int slot = 0; slot < Player::SavesCount; ++slot)
            for (const std::string& key : {Player::SlotKey(slot), Player::SlotKeyBad(slot)})
                if (prefs.HasKey(key)) texts[key] = prefs.GetString(key);
        return texts;
    }
    // Every text that was in a slot is in a slot now or kept under that slot's ".bad" key.
    void ExpectNothingLost(const Stored& before) const {
        const Stored after = Keys();
        for (int slot = 0; slot < Player::SavesCount; ++slot) {
            const auto was = before.find(Player::SlotKey(slot));
            if (was == before.end()) continue;
            bool found = false;
            for (int other = 0; other < Player::SavesCount; ++other) {
                const auto now = after.find(Player::SlotKey(other));
                found = found || (now != after.end() && now->second == was->second);
            }
            const auto kept = after.find(Player::SlotKeyBad(slot));
            found = found || (kept != after.end() && kept->second == was->second);
            EXPECT_TRUE(found) << "the text of slot " << slot << " is in no slot and not kept";
        }
    }
    // The load read the backup in `slot` and said so once, naming slot 0 and its fault.
    static void ExpectLoadFromBackup(const Player& player, int slot, int level, const engine::LogCapture& log,
                                     const std::string& reason) {
        EXPECT_EQ(player.LoadingPhase, Player::LoadPhase::Success);
        EXPECT_EQ(player.level(), level);
        EXPECT_EQ(player.LoadedSlot, slot);
        EXPECT_EQ(log.Warnings(), (Names{"Loaded the backup Profile #" + std::to_string(slot) +
                                         "; unreadable: Profile #0 (" + reason + ")"}));
    }
    // After the run: the backups are where they were, slot 0's old text is kept, and the saves went on.
    void ExpectBackupsInPlace(const Stored& before) const {
        ExpectNothingLost(before);
        EXPECT_EQ(prefs.GetString("data_0.bad"), before.at("data_0"));
        EXPECT_EQ(prefs.GetString("data_1"), before.at("data_1")) << "no rotation after a load from a backup";
        EXPECT_EQ(prefs.GetString("data_2"), before.at("data_2"));
        EXPECT_TRUE(IsWholeSave(prefs.GetString("data_0")));
    }
    // A text that reads as a whole profile with entities and items.
    static bool IsWholeSave(const std::string& text) {
        engine::MemoryPreferenceStore scratch;
        engine::PreferenceScope scope(scratch);
        scratch.SetString("slot", text);
        zipLoader loader;
        try {
            loader.loadFromPref(SaveSettings::Sole(), "slot");
        } catch (const Base64::FormatError&) {
            return false;
        }
        return loader.Fault().empty() && loader.loaded.Get("en").size() > 1 && loader.loaded.Get("it").size() > 1;
    }

    Player* own = nullptr;
};

TEST_F(DamagedSlotsTest, ACutShortSlotGivesWayToItsBackupAndIsKeptAside) {
    // Two runs put the level-7 profile in all three slots.
    StoreProfile(0, Bulky("7", "seven"));
    NextRun();
    PlayOn();
    NextRun();
    PlayOn();
    for (int slot : {0, 1, 2})
        ASSERT_EQ(ReadSlot(slot).Get("lvl"), "7") << slot;
    prefs.SetString("data_0", CutShort(Slot(0)));
    const SaveMap cut = ReadSlot(0);
    ASSERT_EQ(cut.Get("tut"), Marker("seven")) << "only the end of the cut text tells it from a whole one";
    ASSERT_GT(cut.Get("it").size(), 1u) << "the items still read from the cut text";
    const Stored before = Keys();

    engine::LogCapture log;
    Player* player = NextRun();
    ExpectLoadFromBackup(*player, 1, 7, log, kCutShort);
    EXPECT_EQ(MarkerOf(player), Marker("seven"));
    EXPECT_EQ(log.Errors(), (Names{"Failed to load Profile #0: " + kCutShort}));
    EXPECT_EQ(log.Texts(engine::LogLevel::Info), (Names{"Kept the unreadable Profile #0 under data_0.bad"}));
    PlayOn();
    ExpectBackupsInPlace(before);
    EXPECT_EQ(ReadSlot(0).Get("lvl"), "7");

    // One run later the profile is still level 7 in every slot and the cut text is still kept.
    NextRun();
    PlayOn();
    for (int slot : {0, 1, 2})
        EXPECT_EQ(ReadSlot(slot).Get("lvl"), "7") << slot;
    EXPECT_EQ(prefs.GetString("data_0.bad"), before.at("data_0"));
}

// A slot whose archive would inflate past the reader's limit is one more unreadable slot: its error line names
// the limit, the backup loads, and every text stays where the load found it or is kept aside.
TEST_F(DamagedSlotsTest, ASlotThatInflatesPastTheLimitGivesWayToItsBackupAndNothingIsOverwritten) {
    StoreProfile(1, Bulky("6", "six"));
    StoreProfile(2, Bulky("5", "five"));
    std::ifstream file(std::string(TOWN_FIXTURES_DIR) + "/player/data_0_bomb.txt", std::ios::binary);
    prefs.SetString("data_0", std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
    const Stored before = Keys();
    const std::string limit = "zip reader: data of 'en': inflates past the limit of 16 MiB per entry";

    engine::LogCapture log;
    Player* player = NextRun();
    ExpectLoadFromBackup(*player, 1, 6, log, limit);
    EXPECT_EQ(MarkerOf(player), Marker("six"));
    EXPECT_EQ(log.Errors(), (Names{"Save archive not read whole: " + limit, "Failed to load Profile #0: " + limit}));
    Stored now = Keys();
    EXPECT_EQ(now.at("data_0"), before.at("data_0"));
    EXPECT_EQ(now.at("data_1"), before.at("data_1"));
    EXPECT_EQ(now.at("data_2"), before.at("data_2"));
    EXPECT_EQ(now.at("data_0.bad"), before.at("data_0"));
    PlayOn();
    ExpectBackupsInPlace(before);
}

TEST_F(DamagedSlotsTest, AStaleEmptyBackupNeverStandsInForSavesThatCannotBeRead) {
    StoreProfile(0, Bulky("7", "seven"));
    NextRun()->Delete();
    PlayOn();  // the run plays on, and its saves write slot 0 again
    ASSERT_EQ(ReadSlot(0).Get("lvl"), "7");
    NextRun();
    PlayOn();
    ASSERT_EQ(Slot(2), "") << "the first load's rotation moved the empty text down";
    // The save key changes: slots 0 and 1 hold archives for another key now.
    for (int slot : {0, 1})
        StoreProfile(slot, ReadSlot(slot), "an-older-key");
    const Stored before = Keys();

    engine::LogCapture log;
    Player* player = NextRun();
    EXPECT_EQ(player->LoadingPhase, Player::LoadPhase::Failed);
    EXPECT_FALSE(player->IsNewProfile);
    EXPECT_EQ(player->LastLoadError, "No readable profile in save slots 0, 1\n");
    EXPECT_EQ(log.Errors(),
              (Names{"Failed to load Profile #0: " + kUnreadable, "Failed to load Profile #1: " + kUnreadable,
                     "No readable profile in save slots 0, 1\n"}));
    EXPECT_TRUE(log.Warnings().empty());
    Frames(2);
    ASSERT_NE(testsupport::OpenDialog(), nullptr) << "the report dialog offers the repair";
    testsupport::CloseDialog();
    PlayOn();
    EXPECT_EQ(Keys(), before) << "nothing rotated, nothing saved";
    NextRun();
    PlayOn();
    EXPECT_EQ(Keys(), before) << "one run later";
}

TEST_F(DamagedSlotsTest, ALoadFromABackupLeavesBothBackupsInTheirPlaces) {
    struct Case {
        const char* what;
        std::function<void()> damage;
        std::string reason;
    };
    const Case cases[] = {
        {"garbage", [&] { prefs.SetString("data_0", "%%% garbage %%%"); }, "not Base64: '%' at position 0"},
        {"Base64 of noise", [&] { prefs.SetString("data_0", NoiseBase64()); }, kUnreadable},
        {"another password", [&] { StoreProfile(0, Bulky("9", "zero"), "someone-else"); }, kUnreadable},
        {"no \"en\"",
         [&] {
             SaveMap map = Bulky("9", "zero");
             map.Set("en", "");
             StoreProfile(0, map);
         },
         "no \"en\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs.DeleteAll();
        StoreProfile(1, Bulky("5", "one"));
        StoreProfile(2, Bulky("4", "two"));
        c.damage();
        const Stored before = Keys();
        engine::LogCapture log;
        ExpectLoadFromBackup(*NextRun(), 1, 5, log, c.reason);
        PlayOn();
        ExpectBackupsInPlace(before);
        EXPECT_EQ(ReadSlot(0).Get("tut"), Marker("one")) << "the saves go on from the backup";
    }
}

TEST_F(DamagedSlotsTest, EveryUnreadableSlotIsNamedWithItsReasonAndAMissingOneIsNoFailure) {
    const std::string whole = [&] {
        StoreProfile(0, Bulky("9", "zero"));
        return Slot(0);
    }();
    struct Case {
        const char* what;
        std::function<void()> damage;
        std::string reason;
    };
    auto put = [&](const std::string& text) { return [&, text] { prefs.SetString("data_0", text); }; };
    auto without = [&](const char* key) {
        return [&, key] {
            SaveMap map = Bulky("9", "zero");
            map.Set(key, "");
            StoreProfile(0, map);
        };
    };
    const Case cases[] = {
        {"not Base64", put("%%%"), "not Base64: '%' at position 0"},
        {"Base64 of noise", put(NoiseBase64()), kUnreadable},
        {"another password", [&] { StoreProfile(0, Bulky("9", "zero"), "someone-else"); }, kUnreadable},
        {"damaged bytes", put(Damaged(whole)), kUnreadable},
        {"cut short", put(CutShort(whole)), kCutShort},
        {"no \"en\"", without("en"), "no \"en\""},
        {"no \"it\"", without("it"), "no \"it\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs.DeleteAll();
        StoreProfile(2, Bulky("4", "two"));
        c.damage();
        const Stored before = Keys();
        engine::LogCapture log;
        ExpectLoadFromBackup(*NextRun(), 2, 4, log, c.reason);
        Names errors = {"Failed to load Profile #0: " + c.reason};
        if (c.reason.starts_with("not Base64")) errors.insert(errors.begin(), "not loaded " + c.reason);
        EXPECT_EQ(log.Errors(), errors);
        for (const auto& line : log.Lines())
            EXPECT_EQ(line.text.find("Profile #1"), std::string::npos) << line.text;
        PlayOn();
        ExpectNothingLost(before);
    }
}

// Each slot missing (-), empty (e), readable (r), unreadable (x) or cut short (c): which slot loads, or that the
// load fails, and where every text is after the run has played on. After the run: S is a save the run wrote,
// a digit the text that slot held before, e the empty text. The first load of a run that read slot 0 (or
// read past missing slots only) rotates as always, and the oldest backup gives way.
TEST_F(DamagedSlotsTest, WhichSlotLoadsAndWhereEveryTextEndsUp) {
    struct Row {
        const char* slots;
        const char* loads;  // a slot number, "reset", "new" or "failed"
        const char* after;
        const char* kept;  // data_0.bad, data_1.bad, data_2.bad
    };
    const Row rows[] = {
        {"r r r", "0", "S 0 1", "- - -"},      {"r x r", "0", "S 0 1", "- - -"},
        {"r r -", "0", "S 0 1", "- - -"},      {"x r r", "1", "S 1 2", "0 - -"},
        {"c r r", "1", "S 1 2", "0 - -"},      {"x r e", "1", "S 1 e", "0 - -"},
        {"x x r", "2", "S 1 2", "0 1 -"},      {"x c r", "2", "S 1 2", "0 1 -"},
        {"x - r", "2", "S - 2", "0 - -"},      {"x e r", "2", "S e 2", "0 - -"},
        {"- r r", "1", "S 1 1", "- - -"},      {"e r r", "reset", "S e 1", "- - -"},
        {"- e r", "reset", "S e e", "- - -"},  {"e e e", "reset", "S e e", "- - -"},
        {"- - -", "new", "S - -", "- - -"},    {"x x x", "failed", "0 1 2", "- - -"},
        {"x x e", "failed", "0 1 e", "- - -"}, {"c e e", "failed", "0 e e", "- - -"},
        {"x - -", "failed", "0 - -", "- - -"},
    };
    auto split = [](const char* text) {
        std::istringstream in(text);
        return Names{std::istream_iterator<std::string>(in), {}};
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.slots);
        prefs.DeleteAll();
        const Names layout = split(row.slots);
        std::string original[3];
        for (int slot = 0; slot < 3; ++slot) {
            const std::string& kind = layout[slot];
            const std::string level = std::to_string(10 + slot);
            if (kind == "e") prefs.SetString(Player::SlotKey(slot), "");
            if (kind == "x") prefs.SetString(Player::SlotKey(slot), "@@@ slot " + level);
            if (kind == "r" || kind == "c") StoreProfile(slot, Bulky(level, "s" + level));
            if (kind == "c") prefs.SetString(Player::SlotKey(slot), CutShort(Slot(slot)));
            original[slot] = Slot(slot);
        }
        Player* player = NextRun();
        const std::string loads = row.loads;
        if (loads == "failed") {
            EXPECT_EQ(player->LoadingPhase, Player::LoadPhase::Failed);
        } else {
            EXPECT_EQ(player->LoadingPhase, Player::LoadPhase::Success);
            EXPECT_EQ(player->IsNewProfile, loads == "new");
            EXPECT_EQ(player->LoadedReset, loads == "reset");
            if (loads == "new" || loads == "reset") {
                EXPECT_EQ(player->level(), 1);
            } else {
                EXPECT_EQ(player->LoadedSlot, std::stoi(loads));
                EXPECT_EQ(player->level(), 10 + std::stoi(loads));
            }
        }
        PlayOn();
        auto token = [&](const std::string& key) -> std::string {
            if (!prefs.HasKey(key)) return "-";
            const std::string text = prefs.GetString(key);
            if (text.empty()) return "e";
            for (int slot = 0; slot < 3; ++slot)
                if (layout[slot] != "e" && layout[slot] != "-" && text == original[slot]) return std::to_string(slot);
            return IsWholeSave(text) ? "S" : "?";
        };
        Names after, kept;
        for (int slot = 0; slot < 3; ++slot) {
            after.push_back(token(Player::SlotKey(slot)));
            kept.push_back(token(Player::SlotKeyBad(slot)));
        }
        EXPECT_EQ(after, split(row.after));
        EXPECT_EQ(kept, split(row.kept));
    }
}

TEST_F(DamagedSlotsTest, AnUnreadableTextThatCannotBeKeptAsideStaysInItsSlotAndNoSaveFollows) {
    RefusingStore store;
    engine::PreferenceScope scope(store);
    store.SetString("data_0", "%%%");
    StoreProfile(1, Bulky("5", "one"));
    const std::string one = store.GetString("data_1");
    store.refused = "data_0.bad";
    Player* player = NextRun();
    EXPECT_EQ(player->LoadingPhase, Player::LoadPhase::Failed);
    EXPECT_EQ(player->LastLoadError, "Profile #0 could not be kept under data_0.bad\n");
    PlayOn();
    EXPECT_EQ(store.GetString("data_0"), "%%%");
    EXPECT_EQ(store.GetString("data_1"), one);
    EXPECT_FALSE(store.HasKey("data_2"));
}

// A slot as the build before this check saved it, after a load: its map held "_fix" itself, so the archive has
// that entry in its middle and again at its end.
TEST_F(DamagedSlotsTest, ASlotSavedByTheEarlierBuildLoadsUnchanged) {
    std::ifstream in(std::string(TOWN_FIXTURES_DIR) + "/archive/saved-after-load.b64");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(text.empty());
    prefs.SetString("data_0", text);
    engine::LogCapture log;
    Player* player = NextRun();
    EXPECT_EQ(player->LoadingPhase, Player::LoadPhase::Success);
    EXPECT_EQ(player->LoadedSlot, 0);
    EXPECT_EQ(player->level(), 6);
    EXPECT_EQ(MarkerOf(player), "{\"step\":2}");
    EXPECT_EQ(Player::param.Get("cdt"), "{\"rlt\":{\"t\":12,\"f\":false}}");
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(log.Warnings().empty());
    EXPECT_EQ(Slot(1), text) << "a load from slot 0 rotates as before";
}

}  // namespace
