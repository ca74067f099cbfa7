/*
 * Checks how the class-wide state of the farm rules goes into the save record and comes back: seed
 * levels, upgrade levels and timed bonuses, with the global multipliers rebuilt from them on a
 * read. A test fills the static members or hands in a record, then compares members, multipliers
 * or the JSON text. Whether a daily reset has passed is taken from the player, so the tests that
 * turn on it call DayTurned before they read or write. Each ResetRules here is followed by a new
 * MakeRules before the next read.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "FarmRulesFixture.h"
#include "engine/time/CalendarClock.h"
#include "foundation/JsonArray.h"
#include "foundation/JsonObject.h"
#include "player/Player.h"

namespace {

using S = EntityFarmSettings;

class FarmRulesSaveTest : public FarmRulesFixture {
protected:
    // The global lists multiply the drop by different factors, 2 for "boost" and 3 for "daily", so
    // the global multiplier alone shows which of them count and at what level. The base seed bonus
    // of 0.25 tells a rebuilt value from a zeroed one.
    FarmRulesSaveTest() {
        own = MakeOwnPlayer();
        MakeRules([](S& rules) {
            rules.BaseSeedBonus = 0.25f;
            rules.Upgrades = {List("boost", 0, {Step(0, BonusType::Income, "1", "2")}),
                              List("daily", 0, {Step(0, BonusType::Income, "1", "3")}),
                              List("farm", 1, {Step(0, BonusType::Income, "1", "2")})};
            rules.Upgrades[1].Persistance = UpgradePersistance::ResetDaily;
        });
    }

    // Whether a daily reset moment passed since the last save.
    void DayTurned(bool turned) {
        // Both fields have to agree: a last save at tick 0 lies before the reset moment, one made
        // now lies after it.
        own->LastSaveUpdated = turned ? 0 : engine::CalendarClock::Current().LocalTicks();
        own->IsDateChanged = turned;
    }
    static void Read(Player* player, const std::string& text) { S::OnDeserialize(player, AnyValue(Json(text))); }
    static JsonObjectPtr Json(const std::string& text) { return JsonObject::FromJson(text); }
    static std::string Written(Player* player) { return S::OnSerialize(player)->ToJson(); }

    Player* own = nullptr;
};

TEST_F(FarmRulesSaveTest, TheRecordHoldsSeedsLevelsAndTheTimedBonusesInOrder) {
    DayTurned(false);
    S::seedLevels[31] = 2;
    S::SetUpgradeLevel("boost", 1);
    // No farm 7 is registered, so the level goes straight into the map under the key made of list
    // name and farm id.
    S::UpgradeLevels[S::GetUpgradeId("farm", 7)] = 3;
    S::BonusApply("bRain", 1.0f, 2.0f, 0.0f, 987654321);

    const JsonObjectPtr record = S::OnSerialize(own);
    const std::string text = record->ToJson();
    EXPECT_EQ(text.find(R"({"s":)"), 0u);
    EXPECT_LT(text.find(R"("u":)"), text.find(R"("b":)"));
    EXPECT_EQ(JSONHelper::Get<JsonArrayPtr>(record, "s", nullptr)->ToJson(), R"([{"i":31,"l":2}])");
    EXPECT_EQ(JSONHelper::Get<JsonArrayPtr>(record, "u", nullptr)->Count(), 2u);
    EXPECT_EQ(JSONHelper::Get<JsonArrayPtr>(record, "b", nullptr)->ToJson(),
              R"([{"n":"bRain","t":1,"d":2,"s":0,"a":false,"q":987654321}])");

    // Read back into emptied rules, the same record comes out again.
    ResetRules();
    // The "farm" list is left out on purpose: the level of farm 7 must survive the read and the
    // next write even when no list of that name is set up.
    MakeRules([](S& rules) { rules.Upgrades = {List("boost", 0, {Step(0, BonusType::Income, "1", "2")})}; });
    Read(own, text);
    EXPECT_EQ(S::GetUpgradeLevel("farm", 7), 3);
    // The record holds no bonus for "boost", just its level. The read makes the bonus again from
    // level 1 (x2), and the stored rain (x2) brings the drop to 4.
    EXPECT_FLOAT_EQ(S::GlobalDropMultiplier, 4.0f) << "the rebuilt boost and the rain";
    EXPECT_EQ(Written(own), text);
}

// An end in the old seconds form far past the calendar's years (found by the fuzz target of the record) is taken
// at their edge: the bonus reads, never ends in practice, and its record writes and reads back the same.
TEST_F(FarmRulesSaveTest, ABonusEndPastTheCalendarReadsAtItsEdgeAndWritesBackTheSame) {
    DayTurned(false);
    std::ifstream file(std::string(TOWN_FIXTURES_DIR) + "/farms/frm_bonus_end_past_the_calendar.json");
    Read(own, std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
    ASSERT_NE(S::BonusGet("old"), nullptr);
    // The end is counted from the quick clock, as for any end in the seconds form, with the
    // distance held at the calendar's edge.
    EXPECT_EQ(S::BonusGet("old")->QuickTimeEnd(), Clocks::QuickTime + 315'537'897'600 * Clocks::TicksPerSecond());
    const std::string text = Written(own);
    ResetRules();
    MakeRules();
    Read(own, text);
    EXPECT_EQ(Written(own), text);
}

TEST_F(FarmRulesSaveTest, TimedBonusEndsReadFromTheOldSecondsFormOrDefaultToAlreadyOver) {
    // The 2 extra ticks tell two conversions apart. An end at time + 60 must become the quick time
    // plus 60 seconds, which is 2 ticks later than (time + 60) multiplied by the ticks per second.
    Clocks::QuickTime = Clocks::time * Clocks::TicksPerSecond() + 2;
    Read(own, R"({"b": [{"n": "old", "e": )" + std::to_string(Clocks::time + 60) + R"(, "q": 5},
                         {"n": "none"}, {"n": "late", "q": 99999999999999}]})");
    ASSERT_EQ(S::ActiveGlobalTimedBonuses.size(), 3u);
    // The seconds form "e" wins over the "q" of 5 in the same element.
    EXPECT_EQ(S::BonusGet("old")->QuickTimeEnd(), Clocks::QuickTime + 60 * Clocks::TicksPerSecond());
    // With neither "e" nor "q" the end is -1, which lies before every clock value here and so
    // sorts first.
    EXPECT_EQ(S::BonusGet("none")->QuickTimeEnd(), -1);
    EXPECT_EQ(S::ActiveGlobalTimedBonuses.front()->Name, "none") << "sorted by end";
    EXPECT_FLOAT_EQ(S::BonusGet("none")->LocalDropMultiplier, 1.0f);

    // It stays through the read, so the farms count it; the end of the load drops it.
    S::OnLoaded(own, false);
    EXPECT_EQ(S::BonusGet("none"), nullptr);
    EXPECT_EQ(S::ActiveGlobalTimedBonuses.size(), 2u);
}

TEST_F(FarmRulesSaveTest, OnTheDayFlagADailyListComesBackAtZeroWhileANormalOneKeepsItsLevel) {
    const std::string record = R"({"u": [{"k": )" + std::to_string(S::GetUpgradeId("daily")) + R"(, "l": 2}, {"k": )" +
                               std::to_string(S::GetUpgradeId("boost")) + R"(, "l": 1}]})";
    DayTurned(true);
    Read(own, record);
    EXPECT_EQ(S::GetUpgradeLevel("daily"), 0);
    EXPECT_EQ(S::BonusGet("daily"), nullptr);
    EXPECT_EQ(S::GetUpgradeLevel("boost"), 1);
    // Just "boost" at level 1 counts. Had "daily" kept its level 2, the drop would be 18.
    EXPECT_FLOAT_EQ(S::GlobalDropMultiplier, 2.0f);

    DayTurned(false);
    // The second read replaces what the first one left; otherwise "boost" would count twice.
    Read(own, record);
    EXPECT_EQ(S::GetUpgradeLevel("daily"), 2);
    // The one step of "daily" covers both of its levels, so it gives 3 x 3 = 9, and "boost"
    // doubles that to 18.
    EXPECT_FLOAT_EQ(S::GlobalDropMultiplier, 18.0f);
}

TEST_F(FarmRulesSaveTest, WritingPastTheDailyResetLeavesTheDailyGlobalLevelsOutAndTellsTheFarms) {
    ProbeFarm farm;
    farm.id = 7;
    S::SetUpgradeLevel("daily", 1);
    S::SetUpgradeLevel(&farm, "daily", 1);
    S::Subscribe(&farm);
    // Drops whatever registering caused, so the list below holds just the calls made by the write.
    farm.calls.clear();

    DayTurned(true);
    const std::string written = Written(own);
    // The comma ends the number, so this looks for the whole key of the global level. The farm's
    // level has a different key and does stay in the record.
    EXPECT_EQ(written.find(std::to_string(S::GetUpgradeId("daily")) + ","), std::string::npos) << written;
    EXPECT_EQ(S::GetUpgradeLevel("daily", 7), 1) << "farm levels of a daily list stay";
    // Writing is not free of side effects here: it takes the daily bonus off the running rules as
    // well, and the farm hears the drop fall from 3 to 1.
    EXPECT_EQ(farm.calls, (std::vector<std::string>{"drop 3 1"}));
    EXPECT_FLOAT_EQ(S::GlobalDropMultiplier, 1.0f);
}

TEST_F(FarmRulesSaveTest, AFriendsProfileChangesNothingAndAnEmptyRecordEmptiesEverything) {
    S::seedLevels[31] = 2;
    S::SetUpgradeLevel("boost", 1);
    S::BonusApply("bRain", 1.0f, 2.0f, 0.5f, 987654321);
    engine::Object* object = engine::Object::Create("Friend");
    object->SetActive(false);
    Player* friendPlayer = object->AddComponent<Player>();
    ASSERT_FALSE(friendPlayer->IsCurrent());

    // An empty record would clear everything if it were applied, so the unchanged state proves
    // that the read stopped at the player check.
    Read(friendPlayer, "{}");
    EXPECT_EQ(S::seedLevels.size(), 1u);
    EXPECT_EQ(S::GetUpgradeLevel("boost"), 1);
    EXPECT_FLOAT_EQ(S::GlobalDropMultiplier, 4.0f);

    ProbeFarm farm;
    // Registered so that the list of farms has an entry to lose: a read for the own player drops
    // registrations too.
    S::Subscribe(&farm);
    Read(own, "{}");
    EXPECT_TRUE(S::seedLevels.empty());
    EXPECT_TRUE(S::UpgradeLevels.empty());
    EXPECT_TRUE(S::GlobalBonusHash.empty());
    EXPECT_TRUE(S::ActiveGlobalBonuses.empty());
    EXPECT_TRUE(S::ActiveGlobalTimedBonuses.empty());
    EXPECT_TRUE(S::UpgradeablesList.empty());
    EXPECT_FLOAT_EQ(S::GlobalTimeMultiplier, 1.0f);
    EXPECT_FLOAT_EQ(S::GlobalDropMultiplier, 1.0f);
    // Back to the authored base, without the 0.5 that the rain had added.
    EXPECT_FLOAT_EQ(S::GlobalSeedBonus, 0.25f);
    S::OnDeserialize(own, AnyValue());
    EXPECT_TRUE(S::seedLevels.empty());
}

TEST_F(FarmRulesSaveTest, AnElementThatIsNoObjectOrARepeatedKeyFailsTheRead) {
    // Two records hold an element that is not an object, in "s" and "b". The other two repeat a
    // key, "k" among the upgrades and "i" among the seeds.
    for (const char* record : {R"({"s": [5]})", R"({"u": [{"k": 1, "l": 1}, {"k": 1, "l": 2}]})",
                               R"({"s": [{"i": 3}, {"i": 3}]})", R"({"b": ["x"]})"}) {
        SCOPED_TRACE(record);
        EXPECT_THROW(Read(own, record), std::runtime_error);
    }
}

}  // namespace
