/*
 * Drives the HUD root through the events it reacts to and reads the outcome from animator flags
 * and the lootbox badge. Input arrives as windows opening and closing, global callbacks, farm mode
 * changes and item gains. The reward queue matters too, since a waiting reward holds back a change
 * of visibility. Screen size, video flag and farm mode are static and outlive a test, so the
 * fixture's destructor puts them back.
 */
#include "screens/hud/UIMainInterface.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/display/Screen.h"
#include "foundation/Extensions.h"
#include "gui/GUIManager.h"
#include "gui/windows/SampleWindow.h"
#include "player/PlayerItems.h"
#include "screens/hud/ItemDropInterface.h"
#include "services/UIWatchAdStarsButton.h"
#include "tests/player/ItemsFixture.h"
#include "tests/support/Windows.h"

namespace {

// The HUD root over a loaded own player, with a window that hides the HUD and the reward popup. Its animator has
// no controller, so the flags read back as they were written.
class UIMainInterfaceTest : public ItemsFixture {
protected:
    static constexpr int32_t kSmallBox = 8, kFreeBox = 9;

    UIMainInterfaceTest() {
        player = MakeLoadedPlayer();
        hider = testsupport::AddWindow<HideMainUIWindow>("Hider");
        hider->settings = WindowSettings::HideMainUI;
        popup = testsupport::AddWindow<ItemDropInterface>("Popup");
        engine::Object* root = engine::Object::Create("HUD");
        // Inactive while components and fields are set up, so that the HUD is enabled with its
        // animator, box list and badge in place. Enabled earlier, it would set its first flags
        // without an animator to write to.
        root->SetActive(false);
        animator = root->AddComponent<engine::Animator>();
        hud = root->AddComponent<UIMainInterface>();
        hud->hideAnimation = engine::Ref<engine::Animator>(animator);
        hud->coinID = kCoin;
        hud->lootBoxes = {kSmallBox, kFreeBox};
        lootBadge = engine::Object::Create("Lootbox badge", root);
        hud->lootboxIndicator = engine::Ref<engine::Object>(lootBadge);
        root->SetActive(true);
        Frames(2);
    }
    ~UIMainInterfaceTest() override {
        engine::Screen::SetSize(720, 1280);
        UIWatchAdStarsButton::VideoStarted = false;
        EntityFarmView::CurrentMode(EntityFarmView::Mode::Normal);
    }
    bool Flag(const StringHashed& name) const { return animator->GetBool(name.Hash()); }

    Player* player = nullptr;
    HideMainUIWindow* hider = nullptr;
    ItemDropInterface* popup = nullptr;
    engine::Animator* animator = nullptr;
    UIMainInterface* hud = nullptr;
    engine::Object* lootBadge = nullptr;
};

using Hash = UIMainInterface::Hash;

TEST_F(UIMainInterfaceTest, AHideRequestWhileARewardWaitsIsIgnoredAndTheHudShowsWhenTheQueueClears) {
    ASSERT_TRUE(hider->Open());
    EXPECT_FALSE(Flag(Hash::IsVisible));
    hider->Close();
    EXPECT_TRUE(Flag(Hash::IsVisible));

    // The same round again, now with a reward queued. The first round showed that without one,
    // closing the window is enough to bring the HUD back.
    ASSERT_TRUE(hider->Open());
    const Item coins(kCoin, 3);
    ItemDropInterface::Show(&coins, true, "", "", nullptr);
    // Four frames of 0.02 s are 0.08 s, longer than the popup's 0.05 s opening delay, so it is the
    // window that keeps it closed.
    Frames(4);
    EXPECT_FALSE(popup->IsOpened()) << "the reward waits behind the window";
    hider->Close();
    EXPECT_FALSE(Flag(Hash::IsVisible)) << "the HUD stays as it is while the reward waits";
    Frames(4);
    ASSERT_TRUE(popup->IsOpened());
    // This takes the last entry off the queue, and that, not the closing of the hiding window,
    // shows the HUD this time.
    popup->Close();
    EXPECT_TRUE(Flag(Hash::IsVisible)) << "the queue ran dry";
}

TEST_F(UIMainInterfaceTest, TurningToLandscapeClearsIsVertical) {
    EXPECT_TRUE(Flag(Hash::IsVertical)) << "set on enable";
    // The size has to change before the callback is raised, because the HUD judges its orientation
    // when it is called.
    engine::Screen::SetSize(1280, 720);
    Extensions::Execute(GUIManager::OnDimentionChangeGlobal);
    EXPECT_FALSE(Flag(Hash::IsVertical));
    engine::Screen::SetSize(720, 1280);
    Extensions::Execute(GUIManager::OnDimentionChangeGlobal);
    EXPECT_TRUE(Flag(Hash::IsVertical));
}

TEST_F(UIMainInterfaceTest, TheMarketModeShowsTheDeliveryLookAndAPauseDuringAStarVideoReturnsToIt) {
    EntityFarmView::CurrentMode(EntityFarmView::Mode::Market);
    EXPECT_TRUE(Flag(Hash::IsDeliveryMode));
    // Leaving the market drops the delivery look, and it also means the return to the market below
    // is a real change.
    EntityFarmView::CurrentMode(EntityFarmView::Mode::Upgrade);
    EXPECT_FALSE(Flag(Hash::IsDeliveryMode));

    UIWatchAdStarsButton::VideoStarted = true;
    Extensions::Execute(Player::OnApplicationPaused, false);
    EXPECT_EQ(EntityFarmView::CurrentMode(), EntityFarmView::Mode::Market);
    EXPECT_TRUE(Flag(Hash::IsDeliveryMode));
    UIWatchAdStarsButton::VideoStarted = false;
    // With the video flag down, the callback leads from the market mode set above back to normal.
    Extensions::Execute(Player::OnApplicationPaused, true);
    EXPECT_EQ(EntityFarmView::CurrentMode(), EntityFarmView::Mode::Normal);
}

// The badge walks the lootbox list in order: the first box held shows it, boxes held 0 before it hide it.
TEST_F(UIMainInterfaceTest, TheLootboxBadgeShowsWhileAnyListedBoxIsHeld) {
    struct Case {
        std::vector<int32_t> boxes;
        double small, free;
        bool before, after;
    };
    // Where boxes are listed, the badge starts opposite to the expected result, so one left
    // untouched fails. In the third case the free box, held 0, hides it and then the small box,
    // held 1, shows it. An empty list decides nothing, so the badge keeps its state.
    const std::vector<Case> cases = {
        {{kSmallBox, kFreeBox}, 0, 1, false, true},
        {{kSmallBox, kFreeBox}, 0, 0, true, false},
        {{kFreeBox, kSmallBox}, 1, 0, false, true},
        {{}, 0, 1, false, false},
        {{}, 0, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.boxes.size() << " " << c.small << " " << c.free);
        PlayerItems& items = *player->Items;
        // The cases share one player, so boxes left by the previous case are taken out first.
        for (int32_t box : {kSmallBox, kFreeBox})
            items.RemoveItem(box, items.ItemCount(box), nullptr, DisplayType::Hidden);
        items.AddItem(kSmallBox, c.small, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
        items.AddItem(kFreeBox, c.free, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
        // List and badge are set after the gains, because gaining a listed box can itself switch
        // the badge. The load event below then does the evaluation being tested.
        hud->lootBoxes = c.boxes;
        lootBadge->SetActive(c.before);
        Extensions::Execute(Player::OnLoaded, player, false);
        EXPECT_EQ(lootBadge->ActiveSelf(), c.after);
    }
}

TEST_F(UIMainInterfaceTest, TheLootboxBadgeFollowsOnlyTheListedBoxes) {
    lootBadge->SetActive(false);
    player->Items->AddItem(kFreeBox, 1, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
    EXPECT_TRUE(lootBadge->ActiveSelf());
    // Turned off by hand although a free box is still held: if the apple made the HUD walk the
    // list, that box would turn the badge on again.
    lootBadge->SetActive(false);
    player->Items->AddItem(kApple, 1, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
    EXPECT_FALSE(lootBadge->ActiveSelf()) << "another item leaves it as it is";
}

}  // namespace
