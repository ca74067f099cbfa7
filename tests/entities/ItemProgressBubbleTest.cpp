/*
 * Checks the counter of an item bubble, which shows the amount owned against the amount needed. It
 * runs in the loaded main scene, changes the own player's coins and watches the text and its
 * colour, first while the bubble listens, then after it is disabled and after the own town is no
 * longer the one shown.
 */
#include <gtest/gtest.h>

#include "TownFixture.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "gui/controls/GUIItem.h"
#include "gui/markers/ItemProgressBubble.h"
#include "player/Player.h"
#include "player/PlayerItems.h"

namespace {

using ItemProgressBubbleTest = TownFixture;

TEST_F(ItemProgressBubbleTest, TheItemCounterFollowsTheOwnStorageOnlyWhileTheOwnTownIsShown) {
    Player* own = LoadMainScene();
    ASSERT_EQ(Player::Current(), own);
    engine::Object* object = engine::Object::Create("counter");
    auto* bubble = object->AddComponent<ItemProgressBubble>();
    // Must be set before Init, which writes the first text into it.
    bubble->CountText = engine::Object::Create("count", object)->AddComponent<engine::Text>();
    const int32_t coin = 0;  // the coin of the shipped items
    const double start = own->Items->ItemCount(coin);
    // Brings the coins to 3 whatever the scene starts with; the amount added may be negative.
    own->Items->AddItem(coin, 3 - start, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);

    int taps = 0;
    bubble->Init(Item(coin, 5), [&taps] { ++taps; });
    EXPECT_EQ(bubble->CountText->GetText(), "3/5");
    EXPECT_EQ(bubble->CountText->GetColor(), GUIItem::BadColor);
    own->Items->AddItem(coin, 2, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
    EXPECT_EQ(bubble->CountText->GetText(), "5/5");
    EXPECT_EQ(bubble->CountText->GetColor(), GUIItem::GoodColor);
    bubble->OnTap();
    EXPECT_EQ(taps, 1);

    // Disabled it stops listening; a friend's town shown keeps it from listening again.
    object->SetActive(false);
    own->Items->AddItem(coin, 1, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
    // The storage holds 6 now, but the text keeps its last value.
    EXPECT_EQ(bubble->CountText->GetText(), "5/5");
    Player::SetActive(nullptr);
    object->SetActive(true);
    // Init reads the storage afresh, so the missed coin appears, but it does not start listening.
    bubble->Init(Item(coin, 5), nullptr);
    EXPECT_EQ(bubble->CountText->GetText(), "6/5");
    own->Items->AddItem(coin, 1, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
    EXPECT_EQ(bubble->CountText->GetText(), "6/5");
    // Makes the own player the shown one again, as it was at the start.
    Player::SetActive(own);
}

}  // namespace
