#include "screens/hud/ItemDropInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "foundation/Extensions.h"
#include "player/Payment.h"
#include "tests/player/ItemsFixture.h"
#include "tests/support/Windows.h"
#include "world/GameCamera.h"

namespace {

// The popup under the window manager with its image and text, over a loaded own player.
class ItemDropInterfaceTest : public ItemsFixture {
protected:
    ItemDropInterfaceTest() {
        player = MakeLoadedPlayer();
        popup = testsupport::AddWindow<ItemDropInterface>("Popup");
        engine::Object* image = engine::Object::Create("Image", &popup->Owner());
        popup->itemImage = engine::Ref<engine::UIImage>(image->AddComponent<engine::UIImage>());
        popup->text =
            engine::Ref<engine::Text>(engine::Object::Create("Text", &popup->Owner())->AddComponent<engine::Text>());
        Frames(2);
        events = std::make_unique<ItemEvents>(*player->Items);
        clearToken = ItemDropInterface::dropClear.Subscribe([this] { ++cleared; });
    }
    ~ItemDropInterfaceTest() override { ItemDropInterface::dropClear.Unsubscribe(clearToken); }

    // The displays the popup handed to the drop animation, as "end <id> <count> <display> from <source>".
    std::vector<std::string> Drops() const {
        std::vector<std::string> drops;
        for (const std::string& line : events->lines)
            if (line.rfind("end ", 0) == 0) drops.push_back(line);
        return drops;
    }
    // The popup opens through the window manager's queue, 0.05 s after it was asked for.
    void LetItOpen() { Frames(4); }

    Player* player = nullptr;
    ItemDropInterface* popup = nullptr;
    std::unique_ptr<ItemEvents> events;
    int cleared = 0;
    Callback<void()>::Token clearToken;
};

TEST_F(ItemDropInterfaceTest, AnOpeningAskedWithAnEmptyQueueIsRefused) {
    EXPECT_FALSE(popup->Open(nullptr));
    EXPECT_FALSE(popup->IsOpened());
    EXPECT_FALSE(ItemDropInterface::HaveItems());
}

// Two gains of one item while the popup waits make one entry with the first gain's count; a picture reward that
// came after them shows after them, and only its own look.
TEST_F(ItemDropInterfaceTest, RewardsShowOneAfterTheOtherInArrivalOrderOneEntryPerItem) {
    const Item first(kCoin, 5), second(kCoin, 7);
    int pictureDropped = 0;
    ItemDropInterface::Show(&first, true, "", "", nullptr);
    ItemDropInterface::Show(&second, true, "", "", nullptr);
    ItemDropInterface::Show(nullptr, true, "art/icons/booster", "+10%", [&] { ++pictureDropped; });
    ASSERT_EQ(popup->queue.size(), 2u);
    EXPECT_TRUE(ItemDropInterface::HaveItems());

    LetItOpen();
    ASSERT_TRUE(popup->IsOpened());
    EXPECT_EQ(popup->text->GetText(), "");
    EXPECT_NE(popup->itemImage->GetSprite(), nullptr) << "the coin's icon";
    popup->Close();
    EXPECT_EQ(Drops(), std::vector<std::string>{"end 0 5 Drop from Image"}) << "from the popup's image, not first";
    EXPECT_EQ(pictureDropped, 0);
    EXPECT_EQ(cleared, 0);

    LetItOpen();
    ASSERT_TRUE(popup->IsOpened()) << "the next entry asked for the window again";
    EXPECT_EQ(popup->text->GetText(), "+10%");
    popup->Close();
    EXPECT_EQ(pictureDropped, 1);
    EXPECT_EQ(Drops().size(), 1u) << "a picture reward drops no item";
    EXPECT_EQ(cleared, 1);
    EXPECT_FALSE(ItemDropInterface::HaveItems());
    LetItOpen();
    EXPECT_FALSE(popup->IsOpened());
}

TEST_F(ItemDropInterfaceTest, ATapOrAMapPressClosesAtOnceOtherwiseItClosesAfterThreeSeconds) {
    enum class Close { Tap, MapPress, Wait };
    for (Close how : {Close::Tap, Close::MapPress, Close::Wait}) {
        SCOPED_TRACE(static_cast<int>(how));
        const Item coins(kCoin, 1);
        ItemDropInterface::Show(&coins, true, "", "", nullptr);
        LetItOpen();
        ASSERT_TRUE(popup->IsOpened());
        if (how == Close::Tap) {
            engine::PointerEventData tap;
            popup->OnPointerClick(tap);
        } else if (how == Close::MapPress) {
            Extensions::Execute(GameCamera::PreClick);
        } else {
            Frames(140);  // 2.8 s open
            EXPECT_TRUE(popup->IsOpened());
            Frames(15);
        }
        EXPECT_FALSE(popup->IsOpened());
        EXPECT_FALSE(ItemDropInterface::HaveItems());
    }
    EXPECT_EQ(cleared, 3);
    Extensions::Execute(GameCamera::PreClick);
    EXPECT_EQ(cleared, 3) << "a closed popup no longer listens to the map";
}

// A tap closes the first reward before its timer; the second opens and must get its own full time.
TEST_F(ItemDropInterfaceTest, TheNextRewardGetsItsOwnFullTime) {
    const Item coins(kCoin, 1), gems(kGem, 1);
    ItemDropInterface::Show(&coins, true, "", "", nullptr);
    ItemDropInterface::Show(&gems, true, "", "", nullptr);
    LetItOpen();
    Frames(100);  // 2 s into the first
    engine::PointerEventData tap;
    popup->OnPointerClick(tap);
    LetItOpen();
    ASSERT_TRUE(popup->IsOpened());
    Frames(100);  // past the first one's three seconds
    EXPECT_TRUE(popup->IsOpened());
}

TEST_F(ItemDropInterfaceTest, APaymentWithinHalfASecondClearsTheQueueAndRaisesDropClear) {
    const Item coins(kCoin, 5), gems(kGem, 2);
    ItemDropInterface::Show(&coins, true, "", "", nullptr);
    Payment::DidPaid(true);
    ItemDropInterface::Show(&gems, true, "", "", nullptr);
    EXPECT_TRUE(popup->queue.empty()) << "the earlier reward's display goes too";
    EXPECT_FALSE(popup->drop);
    EXPECT_EQ(cleared, 1);

    Frames(30);  // 0.6 s: the payment no longer counts
    EXPECT_FALSE(popup->IsOpened());
    EXPECT_TRUE(Drops().empty());
    ItemDropInterface::Show(&gems, true, "", "", nullptr);
    EXPECT_EQ(popup->queue.size(), 1u);
}

TEST_F(ItemDropInterfaceTest, DropWithNothingLeftOnlyRaisesDropClear) {
    popup->Drop();
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(Drops().empty());
}

}  // namespace
