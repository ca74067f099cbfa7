#include <gtest/gtest.h>

#include "engine/ui/PointerEventData.h"
#include "player/LootboxController.h"
#include "player/LootboxDatabase.h"
#include "screens/cards/UICardUpgradeMessage.h"
#include "screens/lootbox/LootboxesInterface.h"
#include "screens/lootbox/LootboxesOpenedInterface.h"
#include "screens/lootbox/UILootboxCardsController.h"
#include "tests/sdl/MainSceneShot.h"
#include "tests/support/DailyReward.h"

namespace {

// The opening window of the starting town's small lootbox: its two seed cards and its gems dealt and resting, the
// first turned over, the chest open and empty.
class GoldenLootboxOpeningTest : public MainSceneShot {
protected:
    GoldenLootboxOpeningTest() { LootboxController::ClearLootbox(); }
    ~GoldenLootboxOpeningTest() override { LootboxController::ClearLootbox(); }

    // The daily window would open over the lootbox windows two seconds in: its reward is taken as it opens.
    testsupport::DailyTakenOnOpen dailyTaken;
};

TEST_F(GoldenLootboxOpeningTest, ThreeCardsRestOnTheirSlotsAndTheFirstIsTurnedOver) {
    OwnItems().AddItem(8, 1, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
    for (int i = 0; i < 10; ++i)
        Frame();
    LootboxesInterface* list = LootboxesInterface::instance();
    ASSERT_NE(list, nullptr);
    list->Open();
    Frame();
    list->ClickBuyOrOpen(&LootboxDatabase::instance()->LootboxItems()[0]);
    LootboxesOpenedInterface* opening = LootboxesOpenedInterface::instance();
    ASSERT_TRUE(opening->IsOpened());
    ASSERT_EQ(LootboxController::OpenedLootboxItemsCount(), 3);
    opening->OnPointerDownDelegate();
    // The deal ends 2.3 s after the press; the cards then rest and the chest has landed.
    for (int i = 0; i < 150; ++i)
        Frame();
    UILootboxCardsController& cards = *opening->_cardsController;
    ASSERT_EQ(cards._count, 3);
    ASSERT_TRUE(cards.GetCard(0)->IsClickable());
    engine::PointerEventData press;
    cards.GetCard(0)->OnPointerDown(press);
    // The found seed's message opens over the window; the picture is of the window itself.
    for (int i = 0; i < 40; ++i) {
        Frame();
        if (UICardUpgradeMessage* message = UICardUpgradeMessage::instance(); message && message->IsOpened())
            message->CloseNow();
    }
    ExpectPicture(TOWN_FIXTURES_DIR "/render/golden_lootbox_opening.png", "golden_lootbox_opening");
}

}  // namespace
