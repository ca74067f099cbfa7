/*
 * Checks a building that offers one reward a day from a list, first an introductory one and then a
 * default one. Tests set the clock, optionally store a profile, load the main scene, and read the
 * state from the building, its bubbles and its saved record. The position moves on only after a
 * collected reward, either through SkipToNextDay, at load, or when the town is serialized on a new
 * day. Because the clock decides what counts as a new day, it has to be set before a profile is
 * stored or the town is loaded.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "TownFixture.h"
#include "engine/anim/Animator.h"
#include "engine/log/Log.h"
#include "engine/render/RenderAssets.h"
#include "entities/buildings/EntityDaily.h"
#include "entities/components/ComponentAnimatorData.h"
#include "entities/components/ComponentMapObjectData.h"
#include "gui/Bubbles.h"
#include "services/SocialManager.h"
#include "world/MapObject.h"

namespace {

// The daily building of the main scene's starting town: an introductory list of three (100 coins, 2 gems,
// 200 + 50 * L coins) and a default list of seven.
class EntityDailyTest : public TownFixture {
protected:
    // The entity ID of the building, the same value as "eId" in the stored records; the two must
    // change together.
    static constexpr uint16_t kDaily = 35;

    // The clock is fixed before a test loads anything, at 10 o'clock, so dates cut to midnight
    // differ visibly from the current time.
    EntityDailyTest() { SetLocalNow(Local(2026, 3, 1, 10)); }
    // The event is static, so the handler added by CountSelections would otherwise outlive the
    // test.
    ~EntityDailyTest() override { MapObject::onMapObjectSelect.Clear(); }

    // Looks the building up afresh, so it must be called again after a reload; it gives null when
    // the ID is absent or belongs to another type.
    static EntityDaily* Daily() { return dynamic_cast<EntityDaily*>(Own().GetEntityByID(kDaily)); }
    static double Coins() { return Player::Current()->Items->ItemCount(kCoin); }
    static double Gems() { return Player::Current()->Items->ItemCount(kGem); }

    // A profile whose town holds the daily building's record, saved at `last` (a day ago when none is given,
    // so the load sees a new day).
    void StoreDaily(const std::string& record, std::optional<int64_t> last = std::nullopt) {
        SaveMap saved = Profile();
        saved.Set("en", R"({"max":10,"list":[)" + record + R"(],"v":3})");
        saved.Set("ver", "1.5");
        // The default is one day before the test clock as it stands now, so SetLocalNow has to run
        // before StoreDaily.
        saved.Set("last", LastHeader(last.value_or(Now() - engine::ticks::kPerDay)));
        StoreProfile(0, saved);
    }
    int64_t Now() const { return calendar.LocalTicks(); }
    static std::string Ticks(int64_t ticks) { return std::to_string(ticks); }

    // Tests that time the automatic selection call LoadMainScene themselves, because the two
    // frames run here would count towards its delay.
    Player* Town() {
        Player* own = LoadMainScene();
        Frames(2);
        return own;
    }
    // Moves the clock alone; the building reacts when SkipToNextDay, a load or a serialize
    // follows.
    void NextDay(int days = 1) { SetLocalNow(Now() + days * engine::ticks::kPerDay); }

    // The pictures of the drop bubbles the daily building's node shows in its "coin" group, by icon name.
    static std::vector<std::string> ReadyIcons(EntityDaily* daily) {
        std::vector<std::string> icons;
        engine::Object* node = daily ? daily->BubbleNode() : nullptr;
        const BubbleGroup* shown = Bubbles::ShownGroup(node);
        // Any other group, or none, counts as no reward shown, so an empty result also covers a
        // null building.
        if (!shown || shown->Owner().Name() != "coin") return icons;
        for (IconBubble* bubble : shown->GetBubbles<IconBubble>()) {
            // A drop on its way out is no longer offered.
            auto* animator = bubble->GetComponent<engine::Animator>();
            EXPECT_NE(animator, nullptr) << "a drop bubble";
            if (animator && animator->CurrentState(0).IsName("off")) continue;
            // Icons are recognised by comparing sprites with the loaded assets. The null check
            // matters: a bubble without a picture would otherwise match an asset that failed to
            // load.
            for (const char* name : {"art/icons/coin", "art/icons/gem"})
                if (bubble->GetSprite() && bubble->GetSprite() == engine::RenderAssets::SpriteAt(name))
                    icons.push_back(name);
        }
        return icons;
    }
    static bool AnimatorReady(EntityDaily* daily) {
        auto* anim = daily->GetData<ComponentAnimatorData>();
        // A missing component or animator also reads as false, so a true result proves both the
        // view and its flag.
        return anim && anim->animator && anim->animator->GetBool("isReady");
    }
    static std::string Saved(EntityDaily* daily) { return daily->Serialize()->ToJson(); }

    // Counts selections of the daily building that reach its second stage.
    int CountSelections(EntityDaily* daily) {
        // Earlier handlers are dropped so that the one added next, which answers true, is the only
        // one asked.
        MapObject::onMapObjectSelect.Clear();
        MapObject::onMapObjectSelect.Subscribe([](MapObject*) { return true; });
        // The handler counts into the member, since it runs long after this method returns. The
        // return value is the count so far; the tests read `selections` after their frames.
        daily->GetData<ComponentMapObjectData>()->OnSelectSecond.Subscribe([this](bool) { ++selections; });
        return selections;
    }
    int selections = 0;
};

TEST_F(EntityDailyTest, ANewPlayerStartsOnTheIntroListAndMovesToTheDefaultListForGood) {
    Town();
    EntityDaily* daily = Daily();
    ASSERT_NE(daily, nullptr);
    EXPECT_TRUE(daily->useIntroList);
    EXPECT_EQ(daily->BonusPosition(), 0);
    EXPECT_FALSE(daily->IsCollected());
    const std::vector<Item> intro = daily->BonusList();
    ASSERT_EQ(intro.size(), 3u);
    EXPECT_EQ(intro[2].Count(), 250) << "200 + 50 * L at level 1";
    EXPECT_EQ(ReadyIcons(daily), (std::vector<std::string>{"art/icons/coin"}));
    EXPECT_TRUE(AnimatorReady(daily));
    const auto& blockers = daily->GetData<ComponentMapObjectData>()->clickableMap;
    ASSERT_NE(blockers, nullptr);
    // The entry is keyed by the building's own pointer, so it must be read with the same address.
    EXPECT_EQ(blockers->Get(static_cast<const void*>(daily)), (ClickableInfo{true, 10}));

    const double coins = Coins();
    daily->DoCollect();
    EXPECT_EQ(Coins(), coins + 100);
    // The date is cut to midnight although the reward was taken at 10, so the length of the cycle
    // does not depend on the hour of the first collection.
    EXPECT_EQ(daily->firstCollectDate, Local(2026, 3, 1, 0));
    EXPECT_TRUE(ReadyIcons(daily).empty());
    EXPECT_FALSE(AnimatorReady(daily));

    // Each round collects and then needs a new day to move one step: 0 to 1, then 1 to 2, the last
    // place in the list of three.
    for (int position : {1, 2}) {
        NextDay();
        daily->SkipToNextDay();
        EXPECT_EQ(daily->BonusPosition(), position);
        EXPECT_FALSE(daily->IsCollected());
        daily->DoCollect();
    }
    NextDay();
    daily->SkipToNextDay();
    // The step after position 2 would be 3, past the introductory list, so the position returns to
    // 0 on the default list. The date is cleared as well, and the new cycle is dated by its own
    // first collection.
    EXPECT_EQ(daily->BonusPosition(), 0);
    EXPECT_FALSE(daily->useIntroList);
    EXPECT_EQ(daily->firstCollectDate, std::nullopt);
    EXPECT_EQ(daily->BonusList().size(), 7u);
    // The key is left out once the flag is false, so a record without it loads on the default
    // list.
    EXPECT_EQ(Saved(daily).find("\"in\""), std::string::npos);

    // An expired default cycle starts the default list again.
    daily->DoCollect();
    // Position 0 was collected, so a next day inside the cycle would give 1. Ten days go past the
    // seven allowed from the first collection, and the position falls back to 0.
    NextDay(10);
    daily->SkipToNextDay();
    EXPECT_EQ(daily->BonusPosition(), 0);
    EXPECT_FALSE(daily->useIntroList);
}

TEST_F(EntityDailyTest, ADayChangeAtLoadMovesOnFromACollectedReward) {
    // The record and the clock are the input, the last three fields the state expected after
    // loading.
    struct Case {
        const char* name;
        std::string record;
        int64_t now;
        int32_t position;
        bool intro;
        bool collected;
    };
    const int64_t first = Local(2026, 3, 1, 0);
    const std::string dt = Ticks(first);
    // The cycle lasts seven days from "dt", end included. With 1 March stored, midnight on the 8th
    // still moves 3 to 4, and one tick later the position is 0. Days missed inside the cycle cost
    // nothing: a return on day 3 moves one step, 0 to 1. Missing fields load as position 0,
    // default list, not collected.
    const std::vector<Case> cases = {
        {"collected on day 1, back on day 3", R"({"eId":35,"cl":true,"b":0,"in":true,"dt":)" + dt + "}",
         Local(2026, 3, 3, 10), 1, true, false},
        {"seven days on the 8th at midnight", R"({"eId":35,"cl":true,"b":3,"dt":)" + dt + "}", Local(2026, 3, 8, 0), 4,
         false, false},
        {"expired just after", R"({"eId":35,"cl":true,"b":3,"dt":)" + dt + "}", Local(2026, 3, 8, 0) + 1, 0, false,
         false},
        {"the last position collected", R"({"eId":35,"cl":true,"b":2,"in":true,"dt":)" + dt + "}",
         Local(2026, 3, 2, 10), 0, false, false},
        {"not collected", R"({"eId":35,"cl":false,"b":1,"in":true,"dt":)" + dt + "}", Local(2026, 3, 2, 10), 1, true,
         false},
        {"no data", R"({"eId":35})", Local(2026, 3, 2, 10), 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set first, because StoreDaily dates the save one day before this clock.
        SetLocalNow(c.now);
        StoreDaily(c.record);
        Town();
        EntityDaily* daily = Daily();
        ASSERT_NE(daily, nullptr);
        EXPECT_EQ(daily->BonusPosition(), c.position);
        EXPECT_EQ(daily->useIntroList, c.intro);
        EXPECT_EQ(daily->IsCollected(), c.collected);
        // The run is ended and the stored profile wiped so that the next row loads nothing left by
        // this one.
        EndRun();
        prefs.DeleteAll();
    }
}

TEST_F(EntityDailyTest, ADayChangeWithTheRewardWaitingChangesNothing) {
    // Position 1 of the introductory list is the 2 gems, so the gem icon identifies the waiting
    // reward. The save is dated a day back, so the load is already one day change and the explicit
    // call below is a second.
    StoreDaily(R"({"eId":35,"cl":false,"b":1,"in":true,"dt":)" + Ticks(Local(2026, 2, 28, 0)) + "}");
    Town();
    EntityDaily* daily = Daily();
    EXPECT_EQ(ReadyIcons(daily), (std::vector<std::string>{"art/icons/gem"}));
    NextDay();
    daily->SkipToNextDay();
    EXPECT_EQ(daily->BonusPosition(), 1);
    EXPECT_FALSE(daily->IsCollected());
    EXPECT_EQ(ReadyIcons(daily), (std::vector<std::string>{"art/icons/gem"}));
    EXPECT_TRUE(AnimatorReady(daily));
}

TEST_F(EntityDailyTest, CollectingTwiceGivesOneRewardDroppedFromTheBuilding) {
    Town();
    EntityDaily* daily = Daily();
    ItemEvents events(*Player::Current()->Items);
    int raised = 0;
    daily->OnCollected.Subscribe([&] { ++raised; });
    // Setting the flag is what grants the reward. The second call finds it already set and must
    // neither raise the event nor pay again.
    daily->IsCollected(true);
    daily->IsCollected(true);
    EXPECT_EQ(raised, 1);
    // One grant gives these four lines in this order; a second one would repeat them.
    EXPECT_EQ(events.lines, (std::vector<std::string>{"global 0 100 from daily", "items 0 100", "override 0 100",
                                                      "end 0 100 Drop from daily"}));
}

TEST_F(EntityDailyTest, TheRewardsCountTheLevelAndTheFriends) {
    Town();
    EntityDaily* daily = Daily();
    // The scaled amounts checked here belong to the default list, and a new player would still be
    // on the introductory one.
    daily->useIntroList = false;
    Player::Current()->level(3);
    // The formulas use just the number of friends, so the same entry twice is enough for F = 2.
    SocialManager::friends.assign(2, std::make_shared<SocialManager::SocialData>());
    // Read after the level and friends are set, since the amounts depend on both. With L = 3 and F
    // = 2: 100 * 3 = 300, 2 + 2 = 4, and 200 * 3 + 20 * 2 = 640.
    const std::vector<Item> list = daily->BonusList();
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(list[0].Count(), 300) << "100 * L";
    EXPECT_EQ(list[3].Count(), 4) << "2 + F";
    EXPECT_EQ(list[4].Count(), 640) << "200 * L + 20 * F";
}

TEST_F(EntityDailyTest, ThePositionAndDateAreSavedAndReadBack) {
    Town();
    EntityDaily* daily = Daily();
    daily->DoCollect();
    const std::string saved = Saved(daily);
    // The whole text is compared, so the order of the keys counts too, and "dt" holds the midnight
    // of the collection day.
    EXPECT_EQ(saved, R"({"eId":35,"cl":true,"b":0,"dt":)" + Ticks(Local(2026, 3, 1, 0)) + R"(,"in":true})");
    Player::Current()->Save(true);
    EndRun();
    Town();
    // The clock has not moved since the save, so the load sees no new day and the collected reward
    // stays collected.
    EXPECT_EQ(Saved(Daily()), saved) << "the same game day";
    EXPECT_TRUE(ReadyIcons(Daily()).empty());
}

TEST_F(EntityDailyTest, ARunningTownMovesOnWithItsFirstSaveOfTheNewDay) {
    Town();
    EntityDaily* daily = Daily();
    daily->DoCollect();
    // Completes a save on 1 March, which gives the next serialize an earlier day to compare with.
    ASSERT_TRUE(Player::Current()->Save(true));
    SetLocalNow(Local(2026, 3, 2, 6));
    // Serializing alone moves the building on, without SkipToNextDay: the reward collected
    // yesterday takes it from 0 to 1.
    Own().Serialize();
    EXPECT_EQ(daily->BonusPosition(), 1);
    EXPECT_FALSE(daily->IsCollected());
    // Written again before the save went through: today's reward, once collected, stays today's.
    daily->DoCollect();
    // No save has completed since the day changed, so the town could take this for a new day
    // again. It must not, or today's collected reward would be skipped and another offered.
    Own().Serialize();
    EXPECT_EQ(daily->BonusPosition(), 1);
    EXPECT_TRUE(daily->IsCollected());
    ASSERT_TRUE(Player::Current()->Save(true));
    SetLocalNow(Local(2026, 3, 2, 23));
    Own().Serialize();
    EXPECT_EQ(daily->BonusPosition(), 1) << "the same game day";
}

TEST_F(EntityDailyTest, APositionPastTheListGrantsNothingAndTheNextDayEndsTheCycle) {
    // The save is dated now, so no day change happens at load and position 5 reaches the test as
    // stored, beyond the three entries of the list.
    StoreDaily(R"({"eId":35,"cl":false,"b":5,"in":true,"dt":)" + Ticks(Local(2026, 2, 27, 0)) + "}", Now());
    Town();
    EntityDaily* daily = Daily();
    ASSERT_EQ(daily->BonusPosition(), 5);
    EXPECT_TRUE(ReadyIcons(daily).empty()) << "no reward to show";
    // The flag follows the uncollected state and not the list, so it is set although there is no
    // icon to show.
    EXPECT_TRUE(AnimatorReady(daily));
    engine::LogCapture log;
    const double coins = Coins(), gems = Gems();
    daily->DoCollect();
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Gems(), gems);
    EXPECT_EQ(log.Warnings(),
              (std::vector<std::string>{"Daily bonus position 5 is past the end of the list of 3; nothing is given"}));
    NextDay();
    // Three days after "dt" the cycle has not run out, so it is the position past the end that
    // leads back to 0 on the default list.
    daily->SkipToNextDay();
    EXPECT_EQ(daily->BonusPosition(), 0);
    EXPECT_FALSE(daily->useIntroList);
    EXPECT_FALSE(daily->IsCollected());
}

TEST_F(EntityDailyTest, AnOlderProfileMarkedHiddenLoadsTheBuildingHidden) {
    // Dated now, so the day change plays no part in what is loaded.
    StoreDaily(R"({"eId":35,"h":true})", Now());
    Town();
    EntityDaily* daily = Daily();
    EXPECT_TRUE(daily->IsForcedHidden());
    EXPECT_EQ(daily->CurrentEntityState(), EntityState::BROKEN);
    EXPECT_EQ(daily->ViewObject, nullptr);
    // The setter works on the running building: clearing the flag leaves BROKEN and brings the
    // view back, and setting it removes the view again.
    daily->IsForcedHidden(false);
    EXPECT_EQ(daily->CurrentEntityState(), EntityState::NONE);
    EXPECT_NE(daily->ViewObject, nullptr);
    daily->IsForcedHidden(true);
    EXPECT_EQ(daily->ViewObject, nullptr);
    EXPECT_EQ(daily->ViewObjectCreate(), nullptr) << "no view while hidden";
}

TEST_F(EntityDailyTest, AWaitingRewardSelectsTheBuildingTwoSecondsAfterTheTownIsShown) {
    LoadMainScene();
    EntityDaily* daily = Daily();
    CountSelections(daily);
    // At 0.02 s a frame, the next 40 frames reach 2.4 s and so cross the two second mark. The 100
    // after that add another 2 s, enough to show a repeated selection.
    Frames(80);  // 1.6 s
    EXPECT_EQ(selections, 0);
    Frames(40);
    EXPECT_EQ(selections, 1);
    Frames(100);
    EXPECT_EQ(selections, 1);
}

TEST_F(EntityDailyTest, ACollectedRewardOrAFriendsTownSelectsNothing) {
    // Collected and dated now, so the load does not move on to a fresh reward that would select
    // the building.
    StoreDaily(R"({"eId":35,"cl":true,"b":0,"in":true,"dt":)" + Ticks(Local(2026, 3, 1, 0)) + "}", Now());
    LoadMainScene();
    CountSelections(Daily());
    // A second player stands in for the friend. Deserializing null still gives a town with the
    // daily building, whose reward is uncollected, so only the foreign owner can keep it quiet.
    Player* visited = Player::Create();
    visited->Entities->BeforeDeserialize(nullptr);
    visited->Entities->Deserialize(nullptr);
    auto* theirs = dynamic_cast<EntityDaily*>(visited->Entities->GetEntityByID(kDaily));
    ASSERT_NE(theirs, nullptr);
    ASSERT_NE(theirs->ViewObjectCreate(), nullptr);
    // Both buildings feed the same counter, so the zero after 150 frames, 3 s, covers the player's
    // own and the friend's.
    theirs->GetData<ComponentMapObjectData>()->OnSelectSecond.Subscribe([this](bool) { ++selections; });
    Frames(150);
    EXPECT_EQ(selections, 0);
    EXPECT_TRUE(ReadyIcons(theirs).empty());
}

TEST_F(EntityDailyTest, ALockedBuildingShowsItsRewardOnceUnlockedWithoutSelectingItself) {
    EntityData* definition = Named("daily");
    const std::string authored = definition->JSON;
    // Drops the closing brace of the definition and appends the requirement with a new one. This
    // works only while the authored text ends exactly in that brace, with no space or line break
    // after it.
    definition->JSON = authored.substr(0, authored.size() - 1) + R"(, "Requirements": {"RequiredLevel": 3}})";
    LoadMainScene();
    // Put back as soon as the scene is loaded, because the definition is shared and other tests
    // would find the building locked.
    definition->JSON = authored;
    EntityDaily* daily = Daily();
    CountSelections(daily);
    Frames(150);
    EXPECT_EQ(selections, 0);
    EXPECT_TRUE(ReadyIcons(daily).empty());
    // The level change itself must bring up the bubble, as no frame runs before the next check.
    // The 3 s that follow show that unlocking does not start the delayed selection.
    Player::Current()->level(3);
    EXPECT_EQ(ReadyIcons(daily), (std::vector<std::string>{"art/icons/coin"}));
    Frames(150);
    EXPECT_EQ(selections, 0);
}

}  // namespace
