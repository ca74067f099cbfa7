/*
 * Exercises the chooser that offers a farm's seeds as cards, against the entities and items of the
 * player's own town. Each test first arranges stored state (seed levels and counts, locks, coins),
 * then opens the chooser and reads or taps the cards it shows, so the arranging has to come before
 * the opening. Three tests open the chooser directly on an entity; the last one reaches it by a
 * tap at the farm's position on screen. Outcomes are read back from the chooser, the farm and the
 * coins together, so a press that half succeeds is noticed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CardsFixture.h"
#include "entities/buildings/EntityMarket.h"

namespace {

class UIRecipeSelectorTest : public CardsFixture {
protected:
    // Returns the last entity of that name, or null when there is none or the last one is not a
    // farm. EXPECT is used because the ASSERT macros need a function returning void, so a test
    // goes on with the null it is given.
    EntityFarm* Placed(const char* name) {
        EntityFarm* found = nullptr;
        for (const auto& entity : Own().GetEntities(Named(name)))
            found = dynamic_cast<EntityFarm*>(entity.Get());
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static engine::Vector2 ScreenOf(EntityBase* entity) {
        const engine::Vector3 s =
            GameCamera::Instance()->Camera()->WorldToScreenPoint(entity->ViewObjectWorldPosition());
        return {s.x, s.y};
    }
    // Tells whether a card's button is wired to anything: the tests find one listener on a card
    // that can be chosen and none on a locked one.
    static size_t Listeners(UIRecipeCard* card) {
        return card->Owner().GetComponent<engine::Button>()->OnClick().ListenerCount();
    }
};

TEST_F(UIRecipeSelectorTest, OnlyAFarmOpensTheChooserWithACardPerSeedShowingTheLevelAsStored) {
    EntityMarket* market = nullptr;
    for (const auto& entity : Own().GetEntities())
        if (!market) market = dynamic_cast<EntityMarket*>(entity.Get());
    ASSERT_NE(market, nullptr);
    EXPECT_FALSE(Selector().Open(market));
    EXPECT_FALSE(Selector().IsOpened());

    // The level and count set here come back on the cards: the apple's 2 and 3 as "2" and "3 / 8",
    // filling 3 / 8 = 0.375, the pear's 0 and 1 as "0" and "1 / 4", filling 0.25. Level 0 is shown
    // as it is, not raised to 1.
    SetSeed(kApple, 2, 3);
    SetSeed(kPear, 0, 1);
    ASSERT_TRUE(Selector().Open(Placed("farm_orchard")));
    const std::vector<UIRecipeCard*> cards = ShownCards();
    ASSERT_EQ(cards.size(), 2u);
    struct Expected {
        std::string title, level, count;
        float fill;
    };
    const std::vector<Expected> expected = {{"Apple seed", "2", "3 / 8", 0.375f}, {"Pear seed", "0", "1 / 4", 0.25f}};
    for (size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i]->index, static_cast<int32_t>(i));
        EXPECT_EQ(TextOf(cards[i]->titleText), expected[i].title);
        EXPECT_EQ(TextOf(cards[i]->levelText), expected[i].level);
        EXPECT_EQ(TextOf(cards[i]->CountText), expected[i].count);
        // The fill is read from the bar's right anchor, a fraction of its parent's width.
        EXPECT_FLOAT_EQ(cards[i]->progressBar->_progressBar->AnchorMax().x, expected[i].fill);
        EXPECT_TRUE(cards[i]->IsClickable());
        EXPECT_EQ(Listeners(cards[i]), 1u);
    }
}

TEST_F(UIRecipeSelectorTest, TheDefaultSeedIsChosenWithoutALevelALockedSeedNotAndFewerSeedsShowFewerCards) {
    EntityFarm* orchard = Placed("farm_orchard");
    Lock(kApple);
    Lock(kPear);
    ASSERT_TRUE(Selector().Open(orchard));
    Step(2);
    std::vector<UIRecipeCard*> cards = ShownCards();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_TRUE(cards[0]->IsClickable()) << "the orchard's own seed";
    EXPECT_FALSE(cards[1]->IsClickable());
    // The mode's index is looked up by name, so reordering the card's modes does not break the
    // check.
    EXPECT_EQ(cards[1]->cardModes->Mode(), cards[1]->cardModes->ModeIndex("Locked"));
    EXPECT_EQ(Listeners(cards[1]), 0u);
    Tap(cards[1]->Owner());
    EXPECT_TRUE(Selector().IsOpened()) << "a locked seed takes no press";

    // Closing first makes the next opening a fresh one; the single card then shows that the second
    // card of the two-seed farm does not linger.
    Selector().CloseNow();
    ASSERT_TRUE(Selector().Open(Placed("farm_apple")));
    EXPECT_EQ(ShownCards().size(), 1u);
}

TEST_F(UIRecipeSelectorTest, ASeedPressedOnAFarmThePlayerCannotPayForClosesTheChooserAndSetsNothing) {
    EntityFarm* orchard = Placed("farm_orchard");
    // Leaves the player exactly one coin short: with 120 coins and a price of 50, 71 are removed
    // and 49 remain. The last check compares with this same price - 1, so even a partial charge
    // would show.
    OwnItems().RemoveItem(kCoin, Owned(kCoin) - orchard->price + 1);
    ASSERT_TRUE(Selector().Open(orchard));
    Step(20);
    Tap(ShownCards().front()->Owner());
    EXPECT_FALSE(Selector().IsOpened());
    EXPECT_FALSE(orchard->IsBuyed());
    EXPECT_EQ(orchard->ActiveRecipe(), nullptr);
    EXPECT_EQ(Owned(kCoin), orchard->price - 1);
}

// The sample town as a player meets it: a tap on the farm of two seeds opens the chooser, and a press on the
// second seed's card buys the farm and sets it growing that seed.
TEST_F(UIRecipeSelectorTest, ATapOnTheTwoSeedFarmOpensTheChooserAndItsSecondCardSetsTheFarmGrowingThatSeed) {
    EntityFarm* orchard = Placed("farm_orchard");
    ASSERT_EQ(orchard->ItemsProduced.size(), 2u);
    SetSeed(kPear, 0, 1);
    // Noted before the tap, so the final check covers the whole path and finds the price paid
    // exactly once.
    const double coins = Owned(kCoin);
    Step(2);
    Tap(ScreenOf(orchard));
    EXPECT_FALSE(orchard->IsBuyed()) << "the chooser comes first";
    EXPECT_EQ(Owned(kApple), 1) << "the default seed's card is handed over";
    Step(5);
    ASSERT_TRUE(Selector().IsOpened()) << "queued, then opened";
    Step(30);
    const std::vector<UIRecipeCard*> cards = ShownCards();
    ASSERT_EQ(cards.size(), 2u);
    Tap(cards[1]->Owner());
    EXPECT_FALSE(Selector().IsOpened());
    EXPECT_TRUE(orchard->IsBuyed());
    ASSERT_NE(orchard->ActiveRecipe(), nullptr);
    // The second card stands for the second seed: choosing by the wrong index would set the apple
    // growing here.
    EXPECT_EQ(orchard->ActiveRecipe()->Production, kPear);
    EXPECT_TRUE(orchard->IsActive());
    EXPECT_EQ(Owned(kCoin), coins - orchard->price);
}

}  // namespace
