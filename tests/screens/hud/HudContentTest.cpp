/*
 * Loads the main town and checks that the HUD's counters, bar, storage and lootbox button are tied
 * to one another as the scene describes. The parts are looked up by path and nothing is wired by
 * hand, so a renamed object or a lost reference fails here. The player has to be loaded first,
 * because the level text and the goods storage come from that player.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/TweenColor.h"
#include "engine/anim/TweenScale.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "player/PlayerItems.h"
#include "screens/lootbox/LootboxesInterface.h"
#include "screens/hud/CardIndicator.h"
#include "screens/hud/StorageIndicator.h"
#include "screens/hud/UIExpSlider.h"
#include "tests/entities/FarmFixture.h"

namespace {

// Keeps the base fixture's town unchanged and adds a shorter way to name HUD objects.
class HudContentTest : public FarmFixture {
protected:
    HudContentTest() : FarmFixture(Town::Main) {}

    // Gives null for an unknown path. The view is copied into a string because the prefix can't be
    // joined to a view directly.
    engine::Object* Hud(std::string_view path) { return runtime->Find("GUI/" + std::string(path)); }
};

// The shipped HUD's counters are bound to their bars, to the own player's goods storage and to the lootbox window.
TEST_F(HudContentTest, TheMainSceneCountersFindTheirBarsStorageAndWindow) {
    ASSERT_TRUE(Player::Current() && Player::Current()->Loaded());

    for (const char* name : {"HUD/Top bar/Coins", "HUD/Top bar/Gems", "HUD/Top bar/Candies"}) {
        engine::Object* object = Hud(name);
        ASSERT_NE(object, nullptr) << name;
        auto* counter = object->GetComponent<ResourceIndicator>();
        ASSERT_NE(counter, nullptr) << name;
        // Tests the references as the scene left them; an unset one counts as false.
        EXPECT_TRUE(counter->icon && counter->label && counter->iconScaleTweener && counter->iconColorTweener) << name;
    }

    engine::Object* experience = Hud("HUD/Top bar/Experience");
    ASSERT_NE(experience, nullptr);
    auto* bar = experience->GetComponent<UIExpSlider>();
    ASSERT_NE(bar, nullptr);
    // The static instance has to be this very bar, since code that goes through it would otherwise
    // update a different one.
    EXPECT_EQ(UIExpSlider::instance, bar);
    EXPECT_EQ(experience->GetComponent<ResourceIndicator>()->expSlider.Get(), bar);
    ASSERT_TRUE(bar->maxText && bar->levelText && bar->Slider && bar->Count);
    EXPECT_EQ(bar->maxText->GetText(), "max");
    // Init passes through the counter to the bar, which writes the player's level. The 20 is the
    // counter's value and has no part in that text.
    experience->GetComponent<ResourceIndicator>()->Init(20);
    EXPECT_EQ(bar->levelText->GetText(), std::to_string(Player::Current()->level()));

    auto* goods = Hud("HUD/Goods")->GetComponent<StorageIndicator>();
    ASSERT_NE(goods, nullptr);
    ASSERT_NE(goods->targetStorage, nullptr);
    // The counter found its storage while waking, with no call from the test.
    EXPECT_EQ(goods->targetStorage->Key(), "storage_goods");
    EXPECT_NE(goods->icon->GetSprite(), nullptr);
    // The icon already has its picture but stays hidden until a flight starts.
    EXPECT_FALSE(goods->icon->Enabled());

    auto* cards = Hud("HUD/Cards")->GetComponent<CardIndicator>();
    ASSERT_NE(cards, nullptr);
    auto* window = GUIManager::GetWindow<LootboxesInterface>();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(cards->infoButton.Get(), nullptr);
    // Pressing the button, and not calling the counter, also covers the link between the two.
    cards->infoButton->Press();
    EXPECT_TRUE(window->IsOpened());
}

}  // namespace
