/*
 * Runs the stored side of the clicker timers against a loaded player and the engine clock. A timer
 * in clicksList holds the clock moment at which its group falls due, and groupsInfo holds weak
 * handles to the groups whose marker was seen. A save turns due moments into seconds left, and a
 * load turns them back after taking off the time away. The tests therefore steer two things apart:
 * the engine clock through RunTo and the time away through LoadAfter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/time/BinaryDate.h"
#include "engine/time/FrameTime.h"
#include "foundation/JSONHelper.h"
#include "foundation/JsonArray.h"
#include "player/Player.h"
#include "screens/boiler/UIBoiler.h"
#include "screens/boiler/UIBoilerOverlay.h"
#include "tests/player/PlayerFixture.h"
#include "world/ClickerSavedata.h"
#include "world/clicker/ClickerManager.h"

namespace {

using Group = ClickerManager::PrefabGroup;

// The own player, loaded, beside a manager with two groups: "now" (due at once after a start, id 1) and "later"
// (first due 30 s into the run, id 2), neither with a reward, so nothing activates them on its own.
class ClickerSavedataTest : public PlayerFixture {
protected:
    // The object stays inactive until both groups are in the manager's list, so whatever its
    // activation starts finds them there. The player is loaded after that.
    ClickerSavedataTest() {
        engine::Object* object = engine::Object::Create("Clicker Manager");
        object->SetActive(false);
        manager = object->AddComponent<ClickerManager>();
        now = AddGroup("now", 0.0f);
        later = AddGroup("later", 30.0f);
        object->SetActive(true);
        own = MakeLoadedPlayer();
        timers = own ? own->Clickers.Get() : nullptr;
    }
    // The flag is static, so a test that stops early at an ASSERT would otherwise leave it on for
    // the tests after it.
    ~ClickerSavedataTest() override { UIBoilerOverlay::IsCouldronMode = false; }

    // The manager's list shares ownership of the group, so the returned pointer holds while the
    // group stays in temps. The tests rely on the order of adding for the ids: "now" gets 1 and
    // "later" gets 2.
    Group* AddGroup(const std::string& name, float startTime) {
        auto group = std::make_shared<Group>();
        group->Owner = manager;
        group->SetName(name);
        group->StartTime = startTime;
        group->RestoreSpeed = 1.0f;
        manager->temps.push_back(group);
        group->Index();
        return group.get();
    }

    double Clock() const { return engine::FrameTime::Current().Time(); }
    // Frames of at most 0.5 s until the engine clock reaches the moment.
    void RunTo(double moment) {
        // The microsecond of slack ends the loop when the float frame length leaves a rounding
        // rest. From 0 to 1.2 it runs frames of 0.5, 0.5 and 0.2 s; a moment already passed runs
        // none.
        while (Clock() + 1e-6 < moment)
            Frames(1, static_cast<float>(std::min(0.5, moment - Clock())));
    }

    // Reads the text as a load would after the game was closed for the seconds.
    void LoadAfter(const std::string& text, double closedSeconds, bool newDay = false) {
        // The time away is measured from LastSave, so it is set back by closedSeconds in ticks. It
        // and IsDateChanged must be in place before Deserialize, whose result depends on both.
        own->LastSave = calendar.LocalTicks() - static_cast<int64_t>(closedSeconds * engine::ticks::kPerSecond);
        own->IsDateChanged = newDay;
        timers->Deserialize(JsonObject::FromJson(text));
    }

    std::vector<int32_t> SeenIds() const {
        std::vector<int32_t> ids;
        for (const auto& handle : timers->groupsInfo)
            if (auto group = handle.lock()) ids.push_back(group->Index());
        return ids;
    }

    ClickerManager* manager = nullptr;
    Group* now = nullptr;
    Group* later = nullptr;
    Player* own = nullptr;
    ClickerSavedata* timers = nullptr;
};

TEST_F(ClickerSavedataTest, ATapRestartsTheGroupsOneTimerAndAStartAddsNoSecond) {
    ASSERT_NE(timers, nullptr);
    ASSERT_EQ(now->Index(), 1);
    ASSERT_EQ(later->Index(), 2);
    RunTo(100.0);
    const double tapped = Clock();
    timers->AddClick(now);
    ASSERT_EQ(timers->clicksList.size(), 1u);
    EXPECT_DOUBLE_EQ(timers->clicksList[0].NextDecrease, tapped + 60.0);
    EXPECT_FALSE(timers->IsAvailable(now));
    timers->AddStartClicker(now);
    timers->AddStartClicker(later);
    timers->AddStartClicker(later);
    ASSERT_EQ(timers->clicksList.size(), 2u) << "one timer per group";
    EXPECT_DOUBLE_EQ(timers->clicksList[0].NextDecrease, tapped + 60.0) << "a start leaves a running timer";
    EXPECT_DOUBLE_EQ(timers->clicksList[1].NextDecrease, 30.0);

    RunTo(tapped + 20.0);
    // A second tap counts again from its own moment: 120 + 60 = 180 instead of 160. The group
    // turns available between 59.5 and 60 s after it.
    timers->AddClick(now);
    EXPECT_EQ(timers->clicksList.size(), 2u);
    EXPECT_DOUBLE_EQ(timers->clicksList[0].NextDecrease, Clock() + 60.0);
    RunTo(Clock() + 59.5);
    EXPECT_FALSE(timers->IsAvailable(now));
    RunTo(Clock() + 0.5);
    EXPECT_TRUE(timers->IsAvailable(now));
    timers->clicksList[0].FreeClick();
    EXPECT_TRUE(timers->IsAvailable(now));
    EXPECT_TRUE(timers->IsAvailable(later)) << "the clock is past 30 s";
}

TEST_F(ClickerSavedataTest, ATimerMadeWithoutAMomentIsDueAtItsGroupsStartTime) {
    ASSERT_NE(timers, nullptr);
    const ClickerSavedata::GroupHandle handle = manager->FindGroup<ClickerManager::ClickerGroup>(2);
    // A moment of zero or below counts as not given and yields StartTime; 12.5 is kept although it
    // lies before the group's 30 s start.
    EXPECT_DOUBLE_EQ(ClickerSavedata::ClickInfo(handle, 0.0).NextDecrease, 30.0);
    EXPECT_DOUBLE_EQ(ClickerSavedata::ClickInfo(handle, -4.0).NextDecrease, 30.0);
    EXPECT_DOUBLE_EQ(ClickerSavedata::ClickInfo(handle, 12.5).NextDecrease, 12.5);
}

TEST_F(ClickerSavedataTest, AMarkerIsSeenOnce) {
    ASSERT_NE(timers, nullptr);
    EXPECT_TRUE(timers->NeedShowArrow(now));
    timers->ArrowHide(now);
    timers->ArrowHide(now);
    EXPECT_FALSE(timers->NeedShowArrow(now));
    EXPECT_TRUE(timers->NeedShowArrow(later));
    EXPECT_EQ(SeenIds(), (std::vector<int32_t>{1}));
}

TEST_F(ClickerSavedataTest, TheStoredFormHoldsTheTimeLeftAndTheSeenGroups) {
    ASSERT_NE(timers, nullptr);
    // With LastSaveUpdated at the present moment the save falls on the same day, which is what
    // keeps the timers in the record.
    own->LastSaveUpdated = calendar.LocalTicks();
    RunTo(100.0);
    timers->AddClick(now);
    RunTo(115.0);
    // The tapped timer is due at 100 + 60 = 160 and has 45 s left at 115. The started one was due
    // at 30, so it is stored as -85: an overdue time is not cut to 0.
    timers->AddStartClicker(later);
    timers->ArrowHide(later);
    const JsonObjectPtr json = timers->Serialize();
    EXPECT_EQ(JSONHelper::Get<int64_t>(json, "t", 0), engine::BinaryDate::FromLocalAt(calendar.UtcTicks()));
    json->Set("t", 0);
    EXPECT_EQ(json->ToJson(), R"({"t":0,"c":[{"i":1,"t":45},{"i":2,"t":-85}],"gi":[{"i":2}]})");
}

TEST_F(ClickerSavedataTest, ARoundTripKeepsTheTimersAndTheMarkers) {
    ASSERT_NE(timers, nullptr);
    own->LastSaveUpdated = calendar.LocalTicks();
    RunTo(100.0);
    timers->AddClick(now);
    timers->ArrowHide(now);
    timers->ArrowHide(later);
    RunTo(110.0);
    const std::string text = timers->Serialize()->ToJson();
    // The save at 110 s holds 50 s left; loaded at the same clock with no time away, it gives 110
    // + 50 = 160 again. The load replaces the list, so one timer remains.
    LoadAfter(text, 0.0);
    ASSERT_EQ(timers->clicksList.size(), 1u);
    EXPECT_EQ(timers->clicksList[0].Group.lock().get(), now);
    EXPECT_NEAR(timers->clicksList[0].NextDecrease, 160.0, 1e-3);
    EXPECT_EQ(SeenIds(), (std::vector<int32_t>{1, 2}));
    EXPECT_FALSE(timers->IsAvailable(now));
}

// What a stored timer becomes at a load, by the time it had left, how long the game was closed and where the
// engine clock stands at the load (early in a run, or later, back from a friend's town).
TEST_F(ClickerSavedataTest, ALoadedTimerCountsOnFromTheTimeItHadLeftMinusTheTimeAway) {
    ASSERT_NE(timers, nullptr);
    // What is left after the time away counts from the load: 300 - 120 = 180. When nothing is
    // left, the timer is due at the load or at the group's StartTime, whichever is later: with the
    // clock at 5 group 2 waits until 30, at 1000 it is due at once.
    struct Case {
        const char* name;
        int32_t group;
        double left, closed, clock;
        // Due that many seconds after the load, or at that moment of the engine clock.
        bool fromLoad;
        double due;
    } cases[] = {
        {"closed for a while", 2, 300, 120, 5, true, 180},
        {"ran out while closed", 2, 300, 400, 5, false, 30},
        {"freed when saved", 1, -1, 0, 5, true, 0},
        {"back from a friend's town", 1, 300, 120, 1000, true, 180},
        {"ran out, late in the run", 2, 300, 400, 1000, true, 0},
    };
    // The rows stand in the order of their clock, since RunTo cannot go back.
    for (const Case& c : cases) {
        RunTo(c.clock);
        const std::string text =
            R"({"t":0,"c":[{"i":)" + std::to_string(c.group) + R"(,"t":)" + std::to_string(c.left) + "}]}";
        LoadAfter(text, c.closed);
        ASSERT_EQ(timers->clicksList.size(), 1u) << c.name;
        EXPECT_NEAR(timers->clicksList[0].NextDecrease, (c.fromLoad ? Clock() : 0.0) + c.due, 1e-3) << c.name;
    }
}

TEST_F(ClickerSavedataTest, UnknownGroupsAndMissingKeysReadAsNothing) {
    ASSERT_NE(timers, nullptr);
    timers->AddClick(now);
    timers->ArrowHide(now);
    // Ids 9 and 7 belong to no group and the entries without an id name none, so just {"i":2}
    // gives a timer. The earlier tap and marker go too, because a load replaces both lists.
    LoadAfter(R"({"t":0,"c":[{"i":9,"t":50},{"t":50},{"i":2}],"gi":[{"i":7},{}]})", 0.0);
    ASSERT_EQ(timers->clicksList.size(), 1u);
    EXPECT_DOUBLE_EQ(timers->clicksList[0].NextDecrease, 30.0) << "no time: due at StartTime";
    EXPECT_TRUE(timers->groupsInfo.empty());
    LoadAfter("{}", 0.0);
    EXPECT_TRUE(timers->clicksList.empty());
}

TEST_F(ClickerSavedataTest, ALoadOnANewDayKeepsTheMarkersAndDropsTheTimers) {
    ASSERT_NE(timers, nullptr);
    LoadAfter(R"({"t":0,"c":[{"i":1,"t":50}],"gi":[{"i":1}]})", 3600.0 * 30, true);
    EXPECT_TRUE(timers->clicksList.empty());
    EXPECT_EQ(SeenIds(), (std::vector<int32_t>{1}));
}

TEST_F(ClickerSavedataTest, TheFirstSaveOfANewDayWritesTheTimeAloneAndStartsTheGroupsAgain) {
    ASSERT_NE(timers, nullptr);
    ClickerReward reward;
    reward._type = ClickerRewardTypes::item;
    reward._rewardItem = 0;
    reward._count = 5.0f;
    // The start activation gives a timer to a group with a reward; "now" has none, so after the
    // new day's save "later" alone has one.
    later->ClickerReward.push_back(reward);
    timers->AddClick(now);
    timers->ArrowHide(now);
    own->LastSaveUpdated = calendar.LocalTicks();
    EXPECT_EQ(timers->Serialize()->Count(), 3u) << "the same day";
    SetLocalNow(Local(2026, 3, 11, 5, 1));
    // On a new day Serialize changes the state as well as writing it: it drops the tap's timer and
    // starts the groups again. The record still leaves "c" out, although a new timer exists by
    // then.
    const JsonObjectPtr json = timers->Serialize();
    EXPECT_EQ(json->Count(), 2u) << json->ToJson();
    EXPECT_TRUE(json->Find("t"));
    EXPECT_TRUE(json->Find("gi")) << "the seen groups are kept, as a load of the record keeps them";
    EXPECT_FALSE(json->Find("c")) << json->ToJson();
    // The earlier timer is gone, as it would be after a load of this record; the start activation gave the group
    // with a reward its own.
    ASSERT_EQ(timers->clicksList.size(), 1u);
    EXPECT_EQ(timers->clicksList[0].Group.lock().get(), later);
    EXPECT_EQ(SeenIds().size(), 1u);
}

TEST_F(ClickerSavedataTest, TheCheckRunsEveryTenSecondsOnTheOwnPlayersPartOnly) {
    ASSERT_NE(timers, nullptr);
    Player* friendPlayer = Player::Create();
    ASSERT_NE(friendPlayer, nullptr);
    Frames(5);
    ClickerSavedata* theirs = friendPlayer->Clickers.Get();
    ASSERT_NE(theirs, nullptr);
    RunTo(20.0);
    // When the first check falls depends on the frames run before, so the test just bounds it and
    // measures the interval from there.
    EXPECT_GE(timers->lastCheck, 10.0);
    EXPECT_LE(timers->lastCheck, Clock());
    const double first = timers->lastCheck;
    RunTo(first + 9.5);
    EXPECT_EQ(timers->lastCheck, first);
    RunTo(first + 10.0);
    EXPECT_NEAR(timers->lastCheck, first + 10.0, 1e-6);
    EXPECT_EQ(theirs->lastCheck, 0.0);
}

TEST_F(ClickerSavedataTest, ADueGroupThatSpawnsNothingStaysDueAndTheBoilerPushesItBack) {
    ASSERT_NE(timers, nullptr);
    timers->AddStartClicker(later);
    // Checks come every 10 s, so at least one has run between 31 and 41 s, after the timer fell
    // due at 30.
    RunTo(41.0);
    ASSERT_EQ(timers->clicksList.size(), 1u);
    EXPECT_DOUBLE_EQ(timers->clicksList[0].NextDecrease, 30.0) << "no reward: nothing spawned, still due";
    UIBoilerOverlay::IsCouldronMode = true;
    const double checked = timers->lastCheck;
    // One check falls into these 10 s, so the due moment moves by one BoilerDuration.
    RunTo(checked + 10.0);
    const double pushed = 30.0 + UIBoiler::BoilerDuration();
    EXPECT_DOUBLE_EQ(timers->clicksList[0].NextDecrease, pushed);
    UIBoilerOverlay::IsCouldronMode = false;
    RunTo(checked + 20.0);
    EXPECT_DOUBLE_EQ(timers->clicksList[0].NextDecrease, pushed) << "after the game nothing pushes it further";
}

}  // namespace

namespace {

// A profile that the build before kept the timers' record of as it read it, saved ten seconds before now.
TEST_F(ClickerSavedataTest, AProfileSavedWhileTheRecordWasKeptAsReadLoadsItsTimers) {
    ASSERT_NE(timers, nullptr);
    std::ifstream file(std::string(TOWN_FIXTURES_DIR) + "/player/data_0_clickers.txt");
    std::stringstream text;
    text << file.rdbuf();
    ASSERT_FALSE(text.str().empty());
    prefs.SetString(Player::SlotKey(0), text.str());
    own->Load(std::nullopt, false);
    Frames(5);
    ASSERT_TRUE(own->Loaded()) << own->LastLoadError;
    EXPECT_EQ(own->LastLoadError, "");
    ASSERT_EQ(timers->clicksList.size(), 2u) << "the timer of a group that is gone is dropped";
    // The stored 42.5 s are cut by the 10 s since the profile's last save, and 0.2 covers the
    // clock's advance during the five frames. The record's own header, a minute old, is not what
    // counts: 42.5 - 60 would have run out.
    EXPECT_NEAR(timers->clicksList[0].NextDecrease, Clock() + 32.5, 0.2);
    EXPECT_DOUBLE_EQ(timers->clicksList[1].NextDecrease, 30.0);
    EXPECT_EQ(SeenIds(), (std::vector<int32_t>{2}));

    own->Save(true);
    const JsonObjectPtr saved = JsonObject::FromJson(Player::param.Get("cms"));
    ASSERT_NE(saved, nullptr);
    saved->Set("t", 0);
    // The 22 characters end before the time left, whose value depends on the frames run since the
    // load.
    EXPECT_EQ(saved->ToJson().substr(0, 22), R"({"t":0,"c":[{"i":1,"t")");
    EXPECT_NE(saved->ToJson().find(R"("gi":[{"i":2}])"), std::string::npos) << saved->ToJson();
}

}  // namespace
