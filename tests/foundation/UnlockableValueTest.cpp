/*
 * Drives UnlockableValue gates with a loaded player, the static player and quest events, and the
 * soaring text that explains a refusal. A gate has a required level and lists of quests to be
 * completed or started. Init binds it to a player, evaluates it and subscribes it to events that
 * may open it; OnUnlocked is raised when it opens. Loading the player resets a bound gate, which
 * is evaluated again when the load ends. Since the events are static, the tests compare handler
 * counts with counts taken beforehand.
 */
#include "foundation/UnlockableValue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/DB.h"
#include "player/PlayerExperience.h"
#include "scripting/CBQuestManager.h"
#include "scripting/quests/QuestDatabase.h"
#include "scripting/QuestTestHelper.h"
#include "tests/player/ItemsFixture.h"
#include "tests/support/SoaringTextProbe.h"

namespace {

// The shipped quests: 1 "quest_first_harvest" and 2 "quest_sawmill", both with titles in every language. The
// level table has six levels.
class UnlockableValueTest : public ItemsFixture {
protected:
    static constexpr int32_t kHarvest = 1, kSawmill = 2, kNoQuest = 999;

    // The quest events are static too, so handlers left over from an earlier test are dropped
    // before this one begins.
    UnlockableValueTest() {
        table = engine::Object::Create("Levels")->AddComponent<PlayerExperience>();
        table->levels.resize(6);
        DB::LevelData = table;
        CBQuestManager::OnQuestBegin.Clear();
        CBQuestManager::OnQuestComplete.Clear();
    }
    // DB::LevelData is static and would otherwise go on pointing at this test's table.
    ~UnlockableValueTest() override {
        DB::LevelData = nullptr;
    }

    Player* LoadedPlayer(int32_t level) {
        Player* player = MakeLoadedPlayer();
        EXPECT_TRUE(player->Loaded());
        // Sets the field directly; the tests call level(n) when they want the level-up to be
        // noticed by a gate.
        player->_level = level;
        return player;
    }
    static QuestData* Quest(int32_t id) { return (*QuestDatabase::Instance())[id]; }
    // Load only starts the work, which is spread over frames. Eight are run, and the check after
    // them reports a load that has not finished by then.
    void Reload(Player* player) {
        player->Load(std::nullopt, true);
        Frames(8);
        EXPECT_TRUE(player->Loaded());
    }
    // Counts the gate's OnUnlocked raisings.
    int* Count(UnlockableValue& gate) {
        auto counter = std::make_shared<int>(0);
        counters.push_back(counter);
        gate.OnUnlocked.Subscribe([counter] { ++*counter; });
        return counter.get();
    }
    // The message the soaring text shows now, as a list of none or one.
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        if (std::optional<std::string> shown = soaring.Shown()) {
            EXPECT_FLOAT_EQ(soaring.Duration(), 1.0f);
            texts.push_back(*shown);
        }
        return texts;
    }

    PlayerExperience* table = nullptr;
    testsupport::SoaringTextProbe soaring;
    std::vector<std::shared_ptr<int>> counters;
};

TEST_F(UnlockableValueTest, ALevelGateOpensOnTheLevelUpAndAgainAfterEveryLoad) {
    Player* player = LoadedPlayer(4);
    UnlockableValue gate;
    gate.RequiredLevel = 5;
    int* unlocked = Count(gate);
    EXPECT_FALSE(gate.Init(player));
    EXPECT_FALSE(gate.IsUnlocked());
    player->level(5);
    EXPECT_EQ(*unlocked, 1);
    player->level(6);
    EXPECT_EQ(*unlocked, 1) << "the level handler left after opening the gate";
    EXPECT_TRUE(gate.IsUnlocked());

    // Saved at level 6, so the profile that comes back still meets the required level 5 and the
    // gate is open again.
    ASSERT_TRUE(player->Save(true));
    Reload(player);
    EXPECT_EQ(*unlocked, 2) << "a bound gate that is open is announced after the load";
    EXPECT_TRUE(gate.isUnlocked);
    EXPECT_FALSE(gate.requiredReset);
    gate.Unsubscribe();
    Reload(player);
    EXPECT_EQ(*unlocked, 2) << "an unbound gate is not evaluated";
    // Unsubscribe drops the binding to the player as well as the handlers.
    EXPECT_EQ(gate.Owner.Get(), nullptr);
}

TEST_F(UnlockableValueTest, AGateBoundWhileItsPlayerLoadsIsEvaluatedAtTheEndOfThatLoad) {
    Player* player = LoadedPlayer(3);
    UnlockableValue gate;
    gate.RequiredLevel = 5;
    int* unlocked = Count(gate);
    player->Load(std::nullopt, true);
    // No frame has run since Load, so Init meets a player in the middle of loading. It then only
    // notes that a reset is due and returns false.
    ASSERT_EQ(player->LoadingPhase, Player::LoadPhase::BeforeLoad);
    const size_t levelHandlers = Player::OnLevelUp.Count();
    EXPECT_FALSE(gate.Init(player));
    EXPECT_TRUE(gate.requiredReset);
    EXPECT_EQ(Player::OnLevelUp.Count(), levelHandlers) << "the level is not looked at while loading";
    Frames(8);
    ASSERT_TRUE(player->Loaded());
    EXPECT_EQ(*unlocked, 0) << "the saved profile is below the level";
    EXPECT_EQ(Player::OnLevelUp.Count(), levelHandlers + 1) << "the end of the load subscribed it";

    // Level 1 is within reach of the saved profile, so this time the evaluation at the end of the
    // load opens the gate.
    gate.RequiredLevel = 1;
    player->Load(std::nullopt, true);
    gate.Init(player);
    Frames(8);
    EXPECT_EQ(*unlocked, 1);
    EXPECT_TRUE(gate.IsUnlocked());
}

TEST_F(UnlockableValueTest, AStartedQuestGateOpensOnANewBeginOnly) {
    Player* player = LoadedPlayer(1);
    UnlockableValue gate;
    gate.QuestsStarted = {kSawmill};
    int* unlocked = Count(gate);
    EXPECT_FALSE(gate.Init(player));
    QuestTestHelper::Resume(*player->Quests, Quest(kSawmill));
    EXPECT_EQ(*unlocked, 0) << "a quest resumed from a save is left to the load's reset";
    // The harvest quest is not on the gate's list. Its begin makes the gate evaluate again, and
    // the sawmill quest resumed above already satisfies it.
    QuestTestHelper::Begin(*player->Quests, Quest(kHarvest));
    EXPECT_EQ(*unlocked, 1) << "any new begin makes the gate look again";
    QuestTestHelper::Begin(*player->Quests, Quest(kSawmill));
    // The gate is open by now, so the begin of its own quest raises nothing more.
    EXPECT_EQ(*unlocked, 1);
}

TEST_F(UnlockableValueTest, ACompletedQuestGateOpensWhenTheLastOfItsQuestsCompletes) {
    Player* player = LoadedPlayer(1);
    UnlockableValue gate;
    gate.QuestsComplete = {kHarvest, kSawmill};
    int* unlocked = Count(gate);
    EXPECT_FALSE(gate.Init(player));
    QuestTestHelper::Complete(*player->Quests, Quest(kHarvest));
    // One of the two listed quests is still open, and the gate needs both.
    EXPECT_EQ(*unlocked, 0);
    QuestTestHelper::Complete(*player->Quests, Quest(kSawmill));
    EXPECT_EQ(*unlocked, 1);
    EXPECT_TRUE(gate.IsUnlocked());
}

TEST_F(UnlockableValueTest, AQuestIdThatNamesNoQuestKeepsTheGateClosed) {
    Player* player = LoadedPlayer(1);
    UnlockableValue gate;
    gate.QuestsComplete = {kNoQuest};
    int* unlocked = Count(gate);
    EXPECT_FALSE(gate.Init(player));
    QuestTestHelper::Complete(*player->Quests, Quest(kHarvest));
    // A completion without a quest must not count as the completion of the id that names none.
    QuestTestHelper::Complete(*player->Quests, nullptr);
    EXPECT_EQ(*unlocked, 0);
    EXPECT_FALSE(gate.IsUnlockedWithoutInit());
    EXPECT_FALSE(gate.IsUnlocked(true));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Complete an earlier quest first."}));
}

TEST_F(UnlockableValueTest, AClosedGateExplainsItselfWithOneMessage) {
    Player* player = LoadedPlayer(2);
    struct Case {
        int32_t level;
        std::vector<int32_t> complete;
        std::vector<int32_t> started;
        std::optional<std::string> key;
        std::string message;
    };
    // The player is at level 2 and the table has six levels. Level 7 lies beyond the table, so it
    // is announced as coming; level 3 can be reached and is named. The order of the rows shows the
    // priority: the level is reported before quests, and a quest to complete before one to start.
    // A key given by the caller replaces the explanation altogether.
    const std::vector<Case> cases{
        {7, {kHarvest}, {}, std::nullopt, "Coming soon!"},
        {3, {kHarvest}, {}, std::nullopt, "Reach level 3 first."},
        {2, {kHarvest}, {kSawmill}, std::nullopt, "Complete the quest \"The first harvest\" first."},
        {2, {}, {kSawmill}, std::nullopt, "Complete the quest \"A sawmill for the town\" first."},
        {2, {kHarvest}, {}, std::string("naw_button"), "Buy"},
    };
    for (const Case& c : cases) {
        // The probe is shared by the cases, so the message of the previous one has to go before
        // silence can be checked.
        soaring.Clear();
        UnlockableValue gate;
        gate.RequiredLevel = c.level;
        gate.QuestsComplete = c.complete;
        gate.QuestsStarted = c.started;
        EXPECT_FALSE(gate.Init(player));
        EXPECT_FALSE(gate.IsUnlocked(false));
        EXPECT_FALSE(soaring.Shown()) << "silent without show";
        EXPECT_FALSE(gate.IsUnlocked(true, c.key));
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message}) << c.message;
    }
}

TEST_F(UnlockableValueTest, TwoInitsLeaveOneSubscriptionOfEachKind) {
    Player* player = LoadedPlayer(1);
    const size_t before[] = {Player::OnBeforeLoad.Count(), Player::OnAfterLoaded.Count(), Player::OnLevelUp.Count(),
                             CBQuestManager::OnQuestComplete.Count(), CBQuestManager::OnQuestBegin.Count()};
    UnlockableValue gate;
    gate.RequiredLevel = 4;
    gate.QuestsComplete = {kHarvest};
    gate.QuestsStarted = {kSawmill};
    int* unlocked = Count(gate);
    gate.Init(player);
    gate.Init(player);
    const size_t after[] = {Player::OnBeforeLoad.Count(), Player::OnAfterLoaded.Count(), Player::OnLevelUp.Count(),
                            CBQuestManager::OnQuestComplete.Count(), CBQuestManager::OnQuestBegin.Count()};
    // A second Init that merely added its handlers would give a difference of 2. The index printed
    // on failure follows the order of the arrays: before load, after load, level-up, quest
    // complete, quest begin.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(after[i], before[i] + 1) << i;

    // The three conditions are met one after another, and only the last one, the level, opens the
    // gate, hence a single raising.
    QuestTestHelper::Complete(*player->Quests, Quest(kHarvest));
    QuestTestHelper::Begin(*player->Quests, Quest(kSawmill));
    player->level(4);
    EXPECT_EQ(*unlocked, 1);
    gate.Unsubscribe();
    const size_t unbound[] = {Player::OnBeforeLoad.Count(), Player::OnAfterLoaded.Count(), Player::OnLevelUp.Count(),
                              CBQuestManager::OnQuestComplete.Count(), CBQuestManager::OnQuestBegin.Count()};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(unbound[i], before[i]) << i;
}

TEST_F(UnlockableValueTest, WithoutInitTheGateBindsTheOwnPlayerAndSubscribesNothing) {
    Player* player = LoadedPlayer(3);
    const size_t levelHandlers = Player::OnLevelUp.Count();
    UnlockableValue gate;
    gate.RequiredLevel = 3;
    // No player is passed in: the gate finds the own player itself, and the result comes from a
    // one-time evaluation.
    EXPECT_TRUE(gate.IsUnlockedWithoutInit());
    EXPECT_EQ(gate.Owner.Get(), player);
    EXPECT_EQ(Player::OnLevelUp.Count(), levelHandlers);
    // The copy takes over the conditions but not the binding, so it needs an Init of its own to
    // follow events.
    UnlockableValue copy = gate;
    EXPECT_EQ(copy.Owner.Get(), nullptr) << "a copy is unbound";
    EXPECT_EQ(copy.RequiredLevel, 3);
}

}  // namespace
