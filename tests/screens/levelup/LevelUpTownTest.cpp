#include <gtest/gtest.h>

#include <vector>

#include "gui/GUIManager.h"
#include "player/PlayerExperience.h"
#include "screens/hud/ItemDropInterface.h"
#include "screens/levelup/UILevelUpInterface.h"
#include "tests/support/DailyReward.h"
#include "tests/support/TownWorld.h"

namespace {

using testsupport::TownWorld;

constexpr int32_t kGem = 1, kExp = 3;

// The sample town headless: experience flies to the HUD's bar, the bar passes a level and the level-up window takes
// its turn behind the reward popup; the level's coins and gems are counted at once but shown only as the window
// closes.
class LevelUpTownTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.Start());
        // The daily window opens two seconds in and hands out its coins; that is over before the test begins.
        Frames(200);
        levelUps = PlayerExperience::LevelUpEvent.Subscribe([this](int32_t level) { raised.push_back(level); });
        shownToken = PlayerItems::ItemUpdatedEventEndGlobal.Subscribe(
            [this](Player*, int32_t id, double count, engine::Object*, DisplayType, bool) {
                if (id == TownWorld::kCoin) coinsShown.push_back(count);
            });
    }
    void TearDown() override {
        PlayerExperience::LevelUpEvent.Unsubscribe(levelUps);
        PlayerItems::ItemUpdatedEventEndGlobal.Unsubscribe(shownToken);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world.Frame();
    }
    // Frames until the condition holds, at most `limit`; whether it held.
    bool FramesUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i)
            world.Frame();
        return done();
    }

    TownWorld world{5};
    testsupport::DailyTakenOnOpen dailyTaken;
    Callback<void(int32_t)>::Token levelUps;
    Callback<void(Player*, int32_t, double, engine::Object*, DisplayType, bool)>::Token shownToken;
    std::vector<int32_t> raised;
    std::vector<double> coinsShown;
};

TEST_F(LevelUpTownTest, ALevelPassedOpensTheWindowAfterThePopupAndItsCloseShowsTheLevelsCoins) {
    Player& own = *Player::Current();
    const int32_t level = own.level();
    const SingleLevedData* row = PlayerExperience::instance()->Row(level + 1);
    ASSERT_NE(row, nullptr);
    const double reward = PlayerExperience::BasicReward(level + 1)[0].Count();
    ASSERT_GT(reward, 0.0) << "the sample's next level gives coins";
    const double coins = own.Items->ItemCount(TownWorld::kCoin);

    // A popup is up when the level comes.
    own.Items->AddItem(kGem, 1.0, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Popup);
    Frames(10);
    ItemDropInterface* popup = ItemDropInterface::instance();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsOpened());

    own.Items->AddItem(kExp, PlayerExperience::maxExp(), nullptr, PlayerItems::ProcessMethod::NoCheck,
                       DisplayType::Normal);
    EXPECT_EQ(own.level(), level + 1);
    EXPECT_EQ(own.Items->ItemCount(TownWorld::kCoin), coins + reward) << "counted at once";
    coinsShown.clear();

    ASSERT_TRUE(FramesUntil([&] { return !raised.empty(); }, 500)) << "the bar passes the level";
    EXPECT_EQ(raised, std::vector<int32_t>{level + 1});
    UILevelUpInterface* window = GUIManager::GetWindow<UILevelUpInterface>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(popup->IsOpened()) << "the popup stands three seconds";
    Frames(10);
    EXPECT_FALSE(window->IsOpened());
    ASSERT_TRUE(FramesUntil([&] { return !popup->IsOpened(); }, 500));
    ASSERT_TRUE(FramesUntil([&] { return window->IsOpened(); }, 100));
    EXPECT_EQ(window->levelText->GetText(), std::to_string(level + 1));
    Frames(30);
    EXPECT_EQ(coinsShown, std::vector<double>{}) << "held back while the window shows";

    window->takeButton->OnClick().Invoke();
    EXPECT_EQ(coinsShown, std::vector<double>{reward});
    Frames(60);
    EXPECT_FALSE(window->IsOpened());
}

}  // namespace
