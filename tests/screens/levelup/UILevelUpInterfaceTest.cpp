/*
 * Raises the level-up event, runs frames so the window queue can act, and then reads the level-up
 * window's cells and buttons and what its closing sets off. On opening, the window shows the
 * level's reward, its new items and a login or share control; on closing, it posts a ticked share
 * and plays the reward display that was held back. Reward stack, social state and input are
 * statics, so tests set them before the event, and the fixture clears the stack and the input on
 * both sides of a test.
 */
#include "screens/levelup/UILevelUpInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../../entities/TownFixture.h"
#include "engine/input/Input.h"
#include "engine/platform/FrameStages.h"
#include "engine/ui/RectTransformUtility.h"
#include "foundation/Extensions.h"
#include "gui/GUIManager.h"
#include "gui/windows/ItemPrefab.h"
#include "player/PlayerExperience.h"
#include "services/SocialManager.h"
#include "tests/support/DailyReward.h"
#include "tests/support/LevelUpContent.h"
#include "world/GameCamera.h"

namespace {

constexpr int32_t kGem = 1, kPlank = 7;

// The main scene's level-up window over the starting town, for a level past the sample's table that brings what
// the test gives it.
class UILevelUpInterfaceTest : public TownFixture {
protected:
    static constexpr int32_t kLevel = 30;

    // Frame stages and a clean input state come before the scene load. The five frames after it
    // run before a test body touches the window.
    UILevelUpInterfaceTest() {
        engine::FrameStages::Install(*runtime);
        engine::Input::Reset();
        PlayerExperience::lastRewardStack = nullptr;
        LoadMainScene();
        Frames(5);
    }
    // Both are process-wide and outlive the fixture, so a stack or a press left behind would reach
    // the next test.
    ~UILevelUpInterfaceTest() override {
        PlayerExperience::lastRewardStack = nullptr;
        engine::Input::Reset();
    }

    // Looks the window up on each call and dereferences the result unchecked, so the main scene
    // must be loaded first.
    static UILevelUpInterface& Window() { return *GUIManager::GetWindow<UILevelUpInterface>(); }
    static PlayerExperience& Table() { return *PlayerExperience::instance(); }
    static void Reward(int32_t level, std::vector<Item> reward) {
        testsupport::LevelUpContent::Reward(level, std::move(reward));
    }
    // Each pair is a level and the limit that holds from it. A failed ASSERT here leaves only this
    // helper: the test is marked as failed but runs on.
    void Packs(const char* name, const std::vector<std::pair<int32_t, int32_t>>& levelAndLimit) {
        ASSERT_TRUE(brought.Packs(name, levelAndLimit)) << name;
    }
    // Returns the active entries in list order, leaving out empty and inactive ones. An entry that
    // is no ItemPrefab comes back as null and still counts toward the size.
    static std::vector<ItemPrefab*> Shown(GUIList* list) {
        std::vector<ItemPrefab*> cells;
        for (const engine::Ref<GUIItem>& item : list->entries)
            if (item && item->Owner().ActiveSelf()) cells.push_back(dynamic_cast<ItemPrefab*>(item.Get()));
        return cells;
    }
    static bool LoginShown() { return Window().fbButton->Owner().ActiveSelf(); }
    static bool ShareShown() { return Window().checkBoxButton->Owner().Parent()->ActiveSelf(); }
    // Raises the event as the experience bar does and lets the queue run.
    void LevelUp(int32_t level) {
        Extensions::Execute(PlayerExperience::LevelUpEvent, level);
        Frames(10);
    }
    static engine::Vector2 ScreenOf(const engine::Object& object) {
        return engine::RectTransformUtility::WorldToScreenPoint(GUIManager::Camera(), object.GetTransform().Position());
    }
    // A frame runs between press and release so that input handling sees them as two states; the
    // three after it let the click take effect. The position is read once, at the start, so the
    // object should not be moving.
    void Tap(const engine::Object& object) {
        const engine::Vector2 at = ScreenOf(object);
        engine::Input::PressAt(at);
        Frames(1);
        engine::Input::ReleaseAt(at);
        Frames(3);
    }

    testsupport::DailyTakenOnOpen dailyTaken;
    testsupport::LevelUpContent brought;
};

TEST_F(UILevelUpInterfaceTest, TheRewardCellsShowTheCoinsThenTheGemsAndSkipACountOfNought) {
    struct Case {
        std::vector<Item> reward;
        std::vector<std::pair<int32_t, std::string>> cells;
    };
    // Coins come first whatever their place in the reward. The third case yields one cell from
    // three items: the coin count is 0 and the plank is neither coin nor gem. An empty reward
    // still opens the window, with no cells.
    const Case cases[] = {
        {{Item(kGem, 4.0), Item(kCoin, 250.0)}, {{kCoin, "250"}, {kGem, "4"}}},
        {{Item(kGem, 3.0)}, {{kGem, "3"}}},
        {{Item(kCoin, 0.0), Item(kGem, 2.0), Item(kPlank, 5.0)}, {{kGem, "2"}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells.size());
        Reward(kLevel, c.reward);
        LevelUp(kLevel);
        ASSERT_TRUE(Window().IsOpened());
        const std::vector<ItemPrefab*> cells = Shown(Window().rewardItems.Get());
        ASSERT_EQ(cells.size(), c.cells.size());
        for (size_t i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(cells[i]->EntryID(), c.cells[i].first);
            EXPECT_EQ(cells[i]->CountText->GetText(), c.cells[i].second);
        }
        EXPECT_EQ(Window().levelText->GetText(), std::to_string(kLevel));
        EXPECT_EQ(UILevelUpInterface::_currentLevel, kLevel);
        Window().CloseNow();
    }
}

TEST_F(UILevelUpInterfaceTest, TheNewsListNewBuildingsAndRecipesAtSize20ThenRaisedCapacitiesAtSize25) {
    // A name with no limit below kLevel is listed as New whatever its limit, be it 1, 2 or -1. One
    // that had a limit shows the rise: depot 3 - 1 = +2 and billboard 7 - 2 = +5.
    Packs("fountain", {{kLevel, 1}});
    Packs("townsman", {{kLevel, 2}});
    Packs("workshop", {{kLevel, -1}});
    Packs("depot", {{1, 1}, {kLevel, 3}});
    Packs("billboard", {{1, 2}, {kLevel, 7}});
    // The coin's recipe is of a currency and stays out; the plank's is listed.
    ASSERT_TRUE(brought.Recipes("sawmill", kLevel, {kCoin, kPlank}));
    LevelUp(kLevel);
    ASSERT_TRUE(Window().IsOpened());

    struct Cell {
        std::string entry, text;
        int size;
    };
    // Each list in the database's order.
    const std::vector<Cell> expected = {{"fountain", "New", 20}, {"workshop", "New", 20}, {"townsman", "New", 20},
                                        {"plank", "New", 20},    {"billboard", "+5", 25}, {"depot", "+2", 25}};
    const std::vector<ItemPrefab*> cells = Shown(Window().newItemPanel.Get());
    ASSERT_EQ(cells.size(), expected.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(cells[i]->Entry(), nullptr);
        EXPECT_EQ(cells[i]->Entry()->Name(), expected[i].entry);
        EXPECT_EQ(cells[i]->CountText->GetText(), expected[i].text);
        EXPECT_EQ(cells[i]->CountTextSize(), expected[i].size);
    }

    // Closing empties the list, so the next level starts from its first cell.
    Window().Close();
    Frames(30);
    EXPECT_TRUE(Shown(Window().newItemPanel.Get()).empty());
}

TEST_F(UILevelUpInterfaceTest, TheLoginButtonOrTheTickedShareBoxFollowTheLoginAndTheSocialLevel) {
    struct Case {
        bool logged;
        int32_t level;
        bool login, share;
    };
    Player& own = *Player::Current();
    const int32_t social = own.fbLevel;
    // Below the social level neither control shows, logged in or not. Once it is reached, a player
    // who is not logged in gets the login button and one who is gets the share box.
    const Case cases[] = {
        {false, social - 1, false, false},
        {true, social - 1, false, false},
        {false, social, true, false},
        {true, social + 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.logged << " at " << c.level);
        SocialManager::facebookLoggedIn = c.logged;
        SocialManager::postedLevelUps.clear();
        own.level(c.level);
        LevelUp(c.level);
        ASSERT_TRUE(Window().IsOpened());
        EXPECT_EQ(LoginShown(), c.login);
        EXPECT_EQ(ShareShown(), c.share);
        // Active is the tick, not the visibility: the box has to be ticked when it is shown and
        // unticked when it is not.
        EXPECT_EQ(Window().checkBoxButton->Active(), c.share);
        Window().Close();
        Frames(30);
        // Only a ticked box posts, and it posts the level shown.
        EXPECT_EQ(SocialManager::postedLevelUps, c.share ? std::vector<int32_t>{c.level} : std::vector<int32_t>{});
    }
}

TEST_F(UILevelUpInterfaceTest, ALoginFromTheWindowSwitchesItToTheTickedShareBoxWhenTheLoginEnds) {
    Player& own = *Player::Current();
    own.level(own.fbLevel);
    LevelUp(own.fbLevel);
    ASSERT_TRUE(LoginShown());
    std::vector<bool> answers;
    SocialManager::OnLogin.Subscribe([&](bool ok) { answers.push_back(ok); });

    // A refused login leaves the button.
    Window().fbButton->OnClick().Invoke();
    EXPECT_TRUE(answers.empty()) << "the login ends on a later frame";
    Frames(2);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(LoginShown());
    EXPECT_FALSE(ShareShown());

    SocialManager::loginSucceeds = true;
    Window().fbButton->OnClick().Invoke();
    Frames(2);
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_TRUE(SocialManager::facebookLoggedIn);
    EXPECT_FALSE(LoginShown());
    EXPECT_TRUE(ShareShown());
    EXPECT_TRUE(Window().checkBoxButton->Active());

    // Logged in, the button does nothing more.
    Window().fbButton->OnClick().Invoke();
    Frames(2);
    EXPECT_EQ(answers.size(), 2u);

    // An untick keeps the post back.
    Window().checkBoxButton->Active(false);
    Window().Close();
    Frames(30);
    EXPECT_TRUE(SocialManager::postedLevelUps.empty());
    // The handler holds a reference to the local answers, so it has to go before that vector does.
    SocialManager::OnLogin.Clear();
}

TEST_F(UILevelUpInterfaceTest, TwoLevelsAtOnceOpenTheWindowTwiceEachAfterTheWindowBefore) {
    Reward(kLevel, {Item(kCoin, 10.0)});
    Reward(kLevel + 1, {Item(kGem, 1.0)});
    // Both events come with no frame between them, so the second arrives before the first window
    // has opened.
    Extensions::Execute(PlayerExperience::LevelUpEvent, kLevel);
    Extensions::Execute(PlayerExperience::LevelUpEvent, kLevel + 1);
    Frames(10);
    ASSERT_TRUE(Window().IsOpened());
    EXPECT_EQ(Window().levelText->GetText(), std::to_string(kLevel));
    EXPECT_EQ(GUIManager::QueuedCount(), 1u) << "the second level waits for the first to close";

    Window().takeButton->OnClick().Invoke();
    // These frames cover the first close and the second opening. The single gem cell then shows
    // that the first level's coin cell was cleared.
    Frames(40);
    ASSERT_TRUE(Window().IsOpened());
    EXPECT_EQ(Window().levelText->GetText(), std::to_string(kLevel + 1));
    const std::vector<ItemPrefab*> cells = Shown(Window().rewardItems.Get());
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0]->EntryID(), kGem);
    Window().takeButton->OnClick().Invoke();
    Frames(40);
    EXPECT_FALSE(Window().IsOpened());
    EXPECT_EQ(GUIManager::QueuedCount(), 0u);
}

TEST_F(UILevelUpInterfaceTest, TheOpeningWaitsForAnOpenWindow) {
    WindowBase* other = GUIManager::GetWindow(engine::ClassRegistry::Global().Find("PopupWindow"));
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(other->Open());
    LevelUp(kLevel);
    EXPECT_FALSE(Window().IsOpened());
    other->Close();
    // The opening was put off, not dropped: it follows once the other window has closed.
    Frames(40);
    EXPECT_TRUE(Window().IsOpened());
}

// A level reached in the middle of a scripted step: the step blocks every input, yet the window opens and its
// take button answers a tap.
TEST_F(UILevelUpInterfaceTest, UnderInputRestrictionsTheWindowStillOpensAndTakesItsTaps) {
    engine::Object* script = engine::Object::Create("Script");
    GameCamera::Block(script, GameCamera::Restrictions::Everything);
    LevelUp(kLevel);
    ASSERT_TRUE(Window().IsOpened());
    // CheckUI answers true for a blocked object, so false here means the button can be used while
    // the block on everything still stands.
    EXPECT_TRUE(GameCamera::CheckUI(&Window().takeButton->Owner()) == false) << "its own objects stay usable";
    Frames(30);
    Tap(Window().takeButton->Owner());
    Frames(30);
    EXPECT_FALSE(Window().IsOpened());
    // Once hidden, it lifts nothing.
    EXPECT_TRUE(GameCamera::CheckUI(&Window().takeButton->Owner()));
    GameCamera::Unblock(script);
}

TEST_F(UILevelUpInterfaceTest, ClosingPlaysTheHeldBackRewardDisplayFromNoSource) {
    std::vector<std::pair<int32_t, double>> shown;
    std::vector<engine::Object*> sources;
    PlayerItems::ItemUpdatedEventEndGlobal.Subscribe(
        [&](Player*, int32_t id, double count, engine::Object* source, DisplayType, bool) {
            shown.emplace_back(id, count);
            sources.push_back(source);
        });
    // Begin and End bracket the gain: the display of the three gems is not raised by AddItem but
    // lands in the stack that End returns, which the window takes from lastRewardStack.
    PlayerItems::EffectDelayBegin();
    Player::Current()->Items->AddItem(kGem, 3.0, &Table().Owner());
    PlayerExperience::lastRewardStack = PlayerItems::EffectDelayEnd();
    LevelUp(kLevel);
    ASSERT_TRUE(Window().IsOpened());
    EXPECT_TRUE(shown.empty());
    Window().Close();
    // Read without a frame in between, so the display has to play inside Close. The gain named the
    // table's object as its source, yet the display reports null, and the cleared stack cannot
    // play twice.
    EXPECT_EQ(shown, (std::vector<std::pair<int32_t, double>>{{kGem, 3.0}}));
    EXPECT_EQ(sources, std::vector<engine::Object*>{nullptr});
    EXPECT_EQ(PlayerExperience::lastRewardStack, nullptr);
    PlayerItems::ItemUpdatedEventEndGlobal.Clear();
}

}  // namespace
