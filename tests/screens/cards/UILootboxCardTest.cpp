/*
 * Checks the seed cards themselves, made from the game's own card templates and set up through the
 * different forms of Init. The plain card shows a seed's level and its seeds over the next level's
 * need, along with a progress bar and a look picked by the kind of item. The flipable card shows a
 * won count, runs the state machine that belongs to its look, and turns over under a held finger.
 * Results are read from the card's texts, bar anchors and animator, and several tests keep one
 * card through many Init calls, so what an earlier call left behind matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "CardsFixture.h"
#include "engine/log/Log.h"
#include "engine/reflect/SceneLoader.h"

namespace {

class UILootboxCardTest : public CardsFixture {
protected:
    // A copy of a card template under the interface, shown.
    template <class T>
    T* Card(const char* path) {
        // The copy hangs under the interface root, so that it is laid out and can receive the
        // pointer like a real card.
        engine::Object* made = engine::Object::Instantiate(*loader.Template(path), &GUIManager::Instance()->Owner());
        made->SetActive(true);
        auto* card = made->GetComponent<T>();
        // ASSERT cannot be used in a function that returns a value, so a missing component is only
        // reported here and the null still goes back to the caller.
        EXPECT_NE(card, nullptr) << path;
        return card;
    }
    // The bar grows by its right anchor, so the x of AnchorMax is the filled share from 0 to 1.
    static float BarFill(const UILootboxCard& card) { return card.progressBar->_progressBar->AnchorMax().x; }
    static std::string Look(const UILootboxCard& card) {
        const ModeSwitcher& modes = *card.cardModes;
        // A mode outside the list reads "-", so a card without a look fails a comparison instead
        // of indexing past the list.
        return modes.Mode() >= 0 && modes.Mode() < modes.Count() ? modes.ModeObjects[modes.Mode()].ModeName : "-";
    }
};

// Every form of a card's set-up, read off the template's own texts, bar and looks.
TEST_F(UILootboxCardTest, TheCountFormShowsASeedsLevelFromOneAndItsSeedsOverTheNextLevelsNeed) {
    auto* card = Card<UIRecipeCard>("templates/gui/cards/recipe_card.json");
    ASSERT_NE(card, nullptr);
    struct Case {
        const char* what;
        int32_t id;
        int32_t level;  // -1 locked
        double count;
        std::string title, levelText, countText, look;
        float fill;
        bool clickable;
    };
    // The rows share one card, so their order counts. The pear at level 2 needs 4 + 2 * 2 = 8
    // seeds, and 5 of 8 fills 0.625. Locked, it leaves the level, the count and the bar of the row
    // before. The planks are no seed: they write their count over a need of 0 but still leave the
    // level at "3" and the bar at 0.625.
    const std::vector<Case> cases = {
        {"apple at level 0", kApple, 0, 3, "Apple seed", "1", "3 / 4", "fruit", 0.75f, true},
        {"pear at level 2", kPear, 2, 5, "Pear seed", "3", "5 / 8", "rare", 0.625f, true},
        {"a locked pear", kPear, -1, 0, "Pear seed", "3", "5 / 8", "Locked", 0.625f, false},
        {"planks", 7, 0, 5, "Plank", "3", "5 / 0", "common", 0.625f, true},
    };
    for (const Case& c : cases) {
        if (c.id == kApple || c.id == kPear) SetSeed(c.id, c.level, c.count);
        // The qualified name calls the base class's form directly, past any Init that the derived
        // card declares.
        card->UILootboxCard::Init(Seed(c.id), c.count);
        EXPECT_EQ(TextOf(card->titleText), c.title) << c.what;
        EXPECT_EQ(TextOf(card->levelText), c.levelText) << c.what;
        EXPECT_EQ(TextOf(card->CountText), c.countText) << c.what;
        EXPECT_EQ(Look(*card), c.look) << c.what;
        EXPECT_FLOAT_EQ(BarFill(*card), c.fill) << c.what;
        EXPECT_EQ(card->IsClickable(), c.clickable) << c.what;
        EXPECT_EQ(card->buttonEffect->Enabled(), c.clickable) << c.what;
    }
    // Deinit comes first, so that the initialized state checked below can only come from the call
    // without an item.
    card->Deinit();
    card->UILootboxCard::Init(nullptr, 2.0);
    EXPECT_TRUE(card->IsInitialized()) << "none: the plain cell";
    EXPECT_EQ(TextOf(card->titleText), "Plank") << "none changes nothing shown";
}

TEST_F(UILootboxCardTest, ANeedOfNoSeedsShowsAFullBarOnceThereIsProgressAndTheBarClampsItsValue) {
    auto* card = Card<UIRecipeCard>("templates/gui/cards/recipe_card.json");
    SetSeed(kApple, 0, 1);
    struct Case {
        double progress, toLevel;
        float fill;
    };
    // With a need of 0 or less there is nothing to divide by: any progress gives a full bar and
    // none an empty one. Otherwise 6 / 4 = 1.5 is cut to 1 and -1 / 4 to 0.
    for (const Case& c : std::vector<Case>{{3, 0, 1.0f}, {0, 0, 0.0f}, {3, -2, 1.0f}, {6, 4, 1.0f}, {-1, 4, 0.0f}}) {
        card->UILootboxCard::Init(Seed(kApple), 1, c.progress, c.toLevel);
        EXPECT_FLOAT_EQ(BarFill(*card), c.fill) << c.progress << " / " << c.toLevel;
    }
    UILootboxProgressBar& bar = *card->progressBar;
    for (float value : {1.7f, -0.2f, std::numeric_limits<float>::quiet_NaN(), 0.5f}) {
        bar.UpdateProgressBar(value);
        const engine::Vector2 max = bar._progressBar->AnchorMax();
        EXPECT_FALSE(std::isnan(max.x)) << value;
        // std::clamp would hand a NaN back unchanged, since its comparisons are all false, so the
        // expected 0 is spelled out separately.
        EXPECT_FLOAT_EQ(max.x, std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f)) << value;
        EXPECT_FLOAT_EQ(max.y, 1.0f);
    }
    EXPECT_EQ(bar._progressBar->AnchorMin(), engine::Vector2(0, 0)) << "set up when the card was made";
    EXPECT_EQ(bar._progressBar->SizeDelta(), engine::Vector2(0, 0));
}

TEST_F(UILootboxCardTest, ABarOutsideItsParentIsReportedAtLoadAndNeverMoves) {
    // The bar sits under Holder, which sits under Parent, so the named parent is only its
    // grandparent. The bar's own anchors and size are unusual on purpose, so that any set-up or
    // update would change them.
    const std::string scene = R"({"objects": [{"name": "Card", "behaviours": [{"class": "RectTransform"},
        {"class": "UILootboxProgressBar", "_progressBarParent": {"id": "parent", "class": "RectTransform"},
         "_progressBar": {"id": "bar", "class": "RectTransform"}}],
        "children": [{"name": "Parent", "id": "parent", "behaviours": [{"class": "RectTransform"}],
                      "children": [{"name": "Holder", "behaviours": [{"class": "RectTransform"}],
                                    "children": [{"name": "Bar", "id": "bar", "behaviours": [
                                        {"class": "RectTransform", "anchorMax": [0.3, 0.6], "sizeDelta": [5, 5]}]}]}]}]}]})";
    // Created before the scene is built, because the report is made during loading.
    engine::LogCapture log;
    auto document = engine::SceneLoader::ParseScene("scenes/card.json", scene);
    ASSERT_NE(document, nullptr);
    ASSERT_FALSE(loader.BuildScene("scenes/card.json", *document).empty());
    EXPECT_TRUE(log.Contains("UILootboxProgressBar: progressBarParent не является родителем _progressBar"));
    auto* bar = runtime->Find("Card")->GetComponent<UILootboxProgressBar>();
    // On a badly wired bar an update has to do nothing, so the anchors from the scene text are
    // still there afterwards.
    bar->UpdateProgressBar(1.0f);
    EXPECT_EQ(bar->_progressBar->AnchorMax(), engine::Vector2(0.3f, 0.6f));
    EXPECT_EQ(bar->_progressBar->SizeDelta(), engine::Vector2(5, 5)) << "no set-up either";
}

// A dealt card takes the state machine of its look only when the look changes.
TEST_F(UILootboxCardTest, ADealtCardShowsTheWonCountAndSwapsItsMachineOnlyWhenTheLookChanges) {
    auto* card = Card<UILootboxCardFlipable>("templates/gui/cards/seed_card.json");
    ASSERT_NE(card, nullptr);
    // One machine for each look, at the look's index: common 0, fruit 1, rare 2 and Locked 3.
    ASSERT_EQ(card->modeAnimations.size(), 4u);
    SetSeed(kApple, 1, 2);
    SetSeed(kPear, 0, 1);
    engine::Animator& animator = *card->Animation();
    auto machine = [&](size_t look) { return card->modeAnimations[look].Get(); };

    // The apple stands at level 1 with 2 seeds, but this form shows the 3 that were won and a
    // level text of "0", not the seed's own state.
    card->Init(Seed(kApple), 3.0);
    EXPECT_EQ(TextOf(card->CountText), "3");
    EXPECT_EQ(TextOf(card->levelText), "0");
    EXPECT_EQ(TextOf(card->titleText), "Apple seed");
    EXPECT_EQ(animator.Controller(), machine(1)) << "fruit";

    // The empty machine serves as a marker: if the next Init set the machine again for the same
    // look, the marker would be gone.
    animator.SetController(nullptr);
    card->Init(Seed(kApple), 1, 2.0, 6.0);
    EXPECT_EQ(animator.Controller(), nullptr) << "the same look keeps whatever machine runs";

    card->Init(Seed(kPear), 5.0);
    EXPECT_EQ(animator.Controller(), machine(2)) << "rare";
    Lock(kPear);
    card->Init(Seed(kPear), 1, 0.0, 4.0);
    EXPECT_EQ(animator.Controller(), machine(3)) << "Locked";

    // Leaves machines for the first two looks only. The planks still find theirs at index 0, while
    // rare at index 2 has to end with no machine instead of a read past the end.
    card->modeAnimations.resize(2);
    card->Init(Seed(7), 1.0);
    EXPECT_EQ(animator.Controller(), machine(0)) << "planks: the first look";
    // The pear was locked above, and without unlocking it the card would take the Locked look
    // instead of rare.
    SetSeed(kPear, 0, 1);
    card->Init(Seed(kPear), 1.0);
    EXPECT_EQ(animator.Controller(), nullptr) << "a look past the machines has none";
}

// A finger slid over the dealt cards turns each over once, and a second slide turns none.
TEST_F(UILootboxCardTest, AHeldFingerSlidOverTheCardsFlipsEachOnce) {
    std::vector<UILootboxCardFlipable*> cards;
    SetSeed(kApple, 0, 1);
    for (float x : {-170.0f, 0.0f, 170.0f}) {
        auto* card = Card<UILootboxCardFlipable>("templates/gui/cards/seed_card.json");
        card->Owner().GetComponent<engine::RectTransform>()->SetAnchoredPosition({x, 0});
        card->Init(Seed(kApple), 2.0);
        cards.push_back(card);
    }
    std::vector<UILootboxCardFlipable*> flipped;
    // The callback refers to a local vector and is not unsubscribed here: the CardsFixture
    // destructor clears the event.
    UILootboxCardFlipable::OnFlipped.Subscribe([&](UILootboxCardFlipable* card) { flipped.push_back(card); });
    Step(1);
    for (int slide = 0; slide < 2; ++slide) {
        const engine::Vector2 left = CentreOf(cards.front()->Owner()) - engine::Vector2(60, 0);
        engine::Input::PressAt(left);
        Step(1);
        // The finger stays down and rests one frame on each centre, so no card is jumped over
        // between two frames.
        for (UILootboxCardFlipable* card : cards) {
            engine::Input::MoveTo(CentreOf(card->Owner()));
            Step(1);
        }
        engine::Input::ReleaseAt(CentreOf(cards.back()->Owner()));
        Step(1);
    }
    // Compares order as well as number: every card once, from left to right, with nothing added by
    // the second slide.
    EXPECT_EQ(flipped, cards);
    // Gives the turning animation 0.6 s to arrive in its final state before that state is read.
    Step(30);
    for (UILootboxCardFlipable* card : cards) {
        EXPECT_FALSE(card->IsClickable());
        EXPECT_TRUE(card->Animation()->GetBool(UILootboxCardFlipable::visibleHash));
        EXPECT_TRUE(card->Animation()->CurrentState(0).IsName("CardFlipped"));
    }
    engine::Vector2 free = CentreOf(cards.front()->Owner()) + engine::Vector2(0, 400);
    engine::Input::MoveTo(free);
    Step(1);
    EXPECT_EQ(flipped.size(), 3u) << "the pointer moving over a card without a press turns nothing";
}

}  // namespace
