/*
 * Builds a message list by hand and checks which cells show, in what order and with which
 * pictures. The static Show reaches the list made by the fixture, which fills cells made from an
 * inactive template. It shows three at most and takes a hidden cell up again before adding
 * another. Order is read from the siblings under the cells' parent, so a reused cell has to move
 * to the end to count as the newest.
 */
#include "screens/hud/UIMessageList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "screens/hud/UIMessageListItem.h"
#include "tests/player/ItemsFixture.h"

namespace {

constexpr const char* kCoinIcon = "art/icons/coin";
constexpr const char* kBoosterIcon = "art/icons/booster";

// The list with its cell template: the icon and text, and the target panel with its icon.
class UIMessageListTest : public ItemsFixture {
protected:
    UIMessageListTest() {
        engine::Object* root = engine::Object::Create("Messages");
        engine::Object* cell = engine::Object::Create("Cell", root);
        // The template is inactive and sits beside the cells' parent, not under it, so Shown()
        // does not meet it.
        cell->SetActive(false);
        auto* item = cell->AddComponent<UIMessageListItem>();
        item->BoosterIcon = engine::Ref<engine::UIImage>(Child<engine::UIImage>("Icon", cell));
        item->Text = engine::Ref<engine::Text>(Child<engine::Text>("Text", cell));
        engine::Object* panel = engine::Object::Create("Target", cell);
        item->TargetPanel = engine::Ref<engine::Object>(panel);
        item->TargetIcon = engine::Ref<engine::UIImage>(Child<engine::UIImage>("Target icon", panel));
        engine::Object* cells = engine::Object::Create("Cells", root);
        auto* items = cells->AddComponent<GUIList>();
        items->prefab = engine::Ref<engine::Object>(cell);
        list = root->AddComponent<UIMessageList>();
        list->Items = engine::Ref<GUIList>(items);
        // Template and list refer to each other, so this last link waits until both exist. It has
        // to be set before the first message makes a cell from the template.
        item->ownerList = engine::Ref<UIMessageList>(list);
    }
    template <class C>
    static C* Child(const char* name, engine::Object* parent) {
        return engine::Object::Create(name, parent)->AddComponent<C>();
    }
    // The texts of the shown cells, in sibling order.
    std::vector<std::string> Shown() const {
        std::vector<std::string> texts;
        for (engine::Object* child : list->Items->Owner().Children()) {
            auto* cell = child->GetComponent<UIMessageListItem>();
            if (cell && child->ActiveSelf()) texts.push_back(cell->Text->GetText());
        }
        return texts;
    }
    // An image without a sprite gives an empty name instead of a null access.
    static std::string SpriteName(const engine::Ref<engine::UIImage>& image) {
        return image->GetSprite() ? image->GetSprite()->Name() : "";
    }

    UIMessageList* list = nullptr;
};

TEST_F(UIMessageListTest, AFourthMessageHidesTheOldestOfThree) {
    for (const char* text : {"one", "two", "three"})
        UIMessageList::Show(text, kCoinIcon);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"one", "two", "three"}));
    // With three showing, "four" hides "one", takes over its cell and goes behind "three". "five"
    // does the same with the cell of "two", so the count stays at three.
    UIMessageList::Show("four", kCoinIcon);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"two", "three", "four"}));
    UIMessageList::Show("five", kCoinIcon);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"three", "four", "five"}));
    EXPECT_EQ(list->Items->Count(), 3u) << "the hidden oldest cell is taken again";
}

TEST_F(UIMessageListTest, ACellHiddenByItsButtonLeavesRoomAndIsTakenAgain) {
    UIMessageList::Show("one", kCoinIcon);
    UIMessageList::Show("two", kCoinIcon);
    auto* first = dynamic_cast<UIMessageListItem*>(list->Items->GetFirst());
    ASSERT_NE(first, nullptr);
    // Called directly in place of a button click. The cell is hidden but stays in the list, ready
    // for the next message.
    first->Hide();
    EXPECT_EQ(Shown(), std::vector<std::string>{"two"});
    UIMessageList::Show("three", kCoinIcon);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"two", "three"}));
    // Two and not three, because "three" went into the cell that "one" had left.
    EXPECT_EQ(list->Items->Count(), 2u);
}

// With a target the target shows large and the item small in the target panel; without one, the item alone.
TEST_F(UIMessageListTest, AMessageWithATargetShowsTheTargetLargeAndTheItemInThePanel) {
    // The last argument is the target. Here it is the coin, so the large picture must equal that
    // of the plain coin message, while the booster moves to the small panel.
    UIMessageList::Show("booster", kBoosterIcon, kCoinIcon);
    UIMessageList::Show("coins", kCoinIcon);
    const std::vector<GUIItem*> cells = list->Items->Items();
    // Nothing was hidden in between, so the two messages have a cell each, in the order they were
    // shown.
    ASSERT_EQ(cells.size(), 2u);
    auto* targeted = dynamic_cast<UIMessageListItem*>(cells[0]);
    auto* plain = dynamic_cast<UIMessageListItem*>(cells[1]);
    EXPECT_EQ(SpriteName(targeted->BoosterIcon), SpriteName(plain->BoosterIcon)) << "the target, large";
    EXPECT_TRUE(targeted->TargetPanel->ActiveSelf());
    EXPECT_NE(SpriteName(targeted->TargetIcon), SpriteName(targeted->BoosterIcon)) << "the booster, small";
    EXPECT_FALSE(plain->TargetPanel->ActiveSelf());
}

}  // namespace
