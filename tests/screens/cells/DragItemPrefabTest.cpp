/*
 * Tests a recipe cell that can be dragged by its icon, from set-up to release. Init takes a recipe
 * and an index saying which of its items to show, and compares the recipe's level with the
 * player's to decide whether the cell is active. The drag methods are called directly with
 * hand-made pointer events; they move the icon to a drag parent, follow the pointer and bring the
 * icon home again. Start, end and after-end events are recorded as strings in one list, which lets
 * the tests check their order as well as their content.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/display/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "player/ItemCraftData.h"
#include "screens/cells/DragItemPrefab.h"
#include "tests/player/ItemsFixture.h"

namespace {

// A recipe cell on an overlay canvas, for the own player holding three apple seeds: a background, the icon as the
// second child, the count, and the star with the needed level.
class DragItemPrefabTest : public ItemsFixture {
protected:
    DragItemPrefabTest() {
        // With this size the centre of the screen is (360, 640), which the expected positions of
        // the drag test are worked out from.
        engine::Screen::SetSize(720, 1280);
        engine::Input::Reset();
        player = MakeItemsPlayer(GoodsAndMain(100), {Item(kApple, 3)});
        canvasObject = engine::Object::Create("Canvas");
        canvasObject->AddComponent<engine::RectTransform>();
        canvas = canvasObject->AddComponent<engine::Canvas>();
        canvas->FollowScreen();

        engine::Object* root = engine::Object::Create("Cell", canvasObject);
        // The cell stays inactive until its parts exist and are assigned, so it is first activated
        // as a complete cell.
        root->SetActive(false);
        root->AddComponent<engine::RectTransform>();
        cell = root->AddComponent<DragItemPrefab>();
        engine::Object* bg = engine::Object::Create("BG", root);
        // The order of creation fixes the sibling indices: background 0, icon 1, count 2, star 3.
        // The tests rely on 1 as the icon's home and 3 as the last place.
        icon = engine::Object::Create("Icon", root);
        icon->AddComponent<engine::RectTransform>();
        cell->Image = icon->AddComponent<engine::UIImage>();
        cell->CountText = engine::Object::Create("Count", root)->AddComponent<engine::Text>();
        engine::Object* star = engine::Object::Create("Star", root);
        cell->NeedLevelText = engine::Object::Create("Level", star)->AddComponent<engine::Text>();
        cell->NeedLevelStar = star;
        cell->BG = bg;
        root->SetActive(true);
        cell->myCanvas = canvas;

        // One plank, from level 5, out of five apples and ten coins. Index 0 passed to Init picks
        // the apples, and -1 picks the product itself.
        recipe.Item = Item(kPlank, 1);
        recipe.Level = 5;
        recipe.Components = {Item(kApple, 5), Item(kCoin, 10)};

        // These events belong to the class and not to one cell, so the tokens are kept for
        // unsubscribing in the destructor.
        started = DragItemPrefab::OnDragStart.Subscribe([this](int32_t id) { events.push_back("start " + std::to_string(id)); });
        ended = DragItemPrefab::OnDragEnd.Subscribe([this](int32_t id, bool cancelled) {
            events.push_back("end " + std::to_string(id) + (cancelled ? " cancelled" : ""));
            // Taken inside the end event, because a check after the drag could not tell whether
            // the icon came home before or after the listeners ran.
            iconHomeAtEnd = icon->Parent() == &cell->Owner() && icon->SiblingIndex() == 1 && !cell->IsDragging();
        });
        after = DragItemPrefab::OnAfterDragEnd.Subscribe(
            [this](int32_t id, bool cancelled) { events.push_back("after " + std::to_string(id) + (cancelled ? " cancelled" : "")); });
    }
    // The handlers capture this fixture; left subscribed, they would be called on a destroyed
    // object by the next test that drags.
    ~DragItemPrefabTest() override {
        DragItemPrefab::OnDragStart.Unsubscribe(started);
        DragItemPrefab::OnDragEnd.Unsubscribe(ended);
        DragItemPrefab::OnAfterDragEnd.Unsubscribe(after);
        engine::Input::Reset();
    }

    // A drag pressed at `from` whose pointer now stands at `to`.
    static engine::PointerEventData Drag(engine::Vector2 from, engine::Vector2 to) {
        engine::PointerEventData data;
        data.pressPosition = from;
        data.position = to;
        data.dragging = true;
        return data;
    }
    // Moves the input system's own pointer and begins a frame with it. This is separate from the
    // position carried by an event that Drag makes.
    static void PointerAt(engine::Vector2 at) {
        engine::Input::MoveTo(at);
        engine::Input::BeginFrame();
    }

    Player* player = nullptr;
    engine::Object* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
    DragItemPrefab* cell = nullptr;
    engine::Object* icon = nullptr;
    ItemCraftData recipe;
    std::vector<std::string> events;
    bool iconHomeAtEnd = false;
    Callback<DragItemPrefab::DragStarDelegate>::Token started;
    Callback<DragItemPrefab::DragEndDelegate>::Token ended, after;
};

TEST_F(DragItemPrefabTest, ARecipeAboveThePlayersLevelIsGreyWithItsLevelAndStarWithoutACountAndDoesNotDrag) {
    // One level below the recipe's 5; the second half of the test repeats the set-up at exactly 5,
    // where equality is enough.
    player->level(4);
    cell->Init(&recipe, EntityCategory::Farm, true, -1);
    EXPECT_FALSE(cell->Active());
    EXPECT_TRUE(cell->NeedLevelText->Owner().ActiveSelf());
    EXPECT_TRUE(cell->NeedLevelStar->ActiveSelf());
    EXPECT_EQ(cell->NeedLevelText->GetText(), "5");
    EXPECT_FALSE(cell->CountText->Owner().ActiveSelf()) << "no count";
    EXPECT_EQ(cell->ActionOnDrag, nullptr);
    EXPECT_EQ(cell->Recipe(), &recipe);
    EXPECT_EQ(cell->OwnerCategory, EntityCategory::Farm);

    // The pointer travels about 283 pixels, far beyond the cancel distance, so the silence comes
    // from the level and not from a short drag.
    engine::PointerEventData data = Drag({100, 100}, {300, 300});
    cell->OnBeginDrag(data);
    cell->OnDrag(data);
    cell->OnEndDrag(data);
    EXPECT_FALSE(cell->IsDragging());
    EXPECT_TRUE(events.empty());

    player->level(5);
    cell->Init(&recipe, EntityCategory::Farm, true, -1);
    EXPECT_TRUE(cell->Active());
    EXPECT_FALSE(cell->NeedLevelText->Owner().ActiveSelf());
    EXPECT_FALSE(cell->NeedLevelStar->ActiveSelf());
}

TEST_F(DragItemPrefabTest, AComponentShowsTheOwnedCountAtOnceInTheBadColourUntilThereIsEnough) {
    player->level(5);
    struct Case {
        double owned;
        const char* text;
        bool bad;
    };
    // The recipe takes five apples, so 3 is short, while 5 and 6 are both enough: the colour turns
    // at equality.
    for (const Case& c : {Case{3, "3", true}, Case{5, "5", false}, Case{6, "6", false}}) {
        SCOPED_TRACE(c.text);
        PlayerItems& items = *player->Items;
        // Emptying the stock before adding makes each count exact, whatever the fixture or the
        // previous round left.
        items.RemoveItem(kApple, items.ItemCount(kApple), nullptr, DisplayType::Hidden);
        items.AddItem(kApple, c.owned, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
        cell->Init(&recipe, EntityCategory::None, true, 0);
        ASSERT_NE(cell->RecipeItemShown(), nullptr);
        EXPECT_EQ(cell->RecipeItemShown()->id(), kApple);
        // The cell shows the apple but still stands for the recipe's product.
        EXPECT_EQ(cell->EntryID(), kPlank);
        EXPECT_EQ(cell->CountText->GetText(), c.text) << "the question mark is gone at once";
        EXPECT_EQ(cell->CountText->GetColor(), c.bad ? GUIItem::BadColor : engine::Color::White());
    }

    // For the product the count is what the player owns, here none. Zero stays white because the
    // bad colour is for components only.
    cell->Init(&recipe, EntityCategory::None, true, -1);
    EXPECT_EQ(cell->RecipeItemShown()->id(), kPlank);
    EXPECT_EQ(cell->CountText->GetText(), "0");
    EXPECT_EQ(cell->CountText->GetColor(), engine::Color::White()) << "the product is never short";
}

TEST_F(DragItemPrefabTest, WithoutACountOrARecipeTheCellStaysQuietAndTheColourFormForgetsTheRecipe) {
    player->level(5);
    cell->Init(&recipe, EntityCategory::None, false, -1);
    EXPECT_FALSE(cell->CountText->Owner().ActiveSelf());
    EXPECT_EQ(cell->ActionOnDrag, nullptr);

    // The cast picks the overload that takes a recipe; a bare nullptr would fit the other pointer
    // form too. With no recipe the given category is dropped as well.
    cell->Init(static_cast<const ItemCraftData*>(nullptr), EntityCategory::NPC, true, -1);
    EXPECT_TRUE(cell->Active()) << "an empty cell is active";
    EXPECT_EQ(cell->Recipe(), nullptr);
    EXPECT_EQ(cell->OwnerCategory, EntityCategory::None);

    // At level 1 the first set-up leaves a recipe, a category and a needed level behind, which
    // gives the second form something to clear.
    player->level(1);
    cell->Init(&recipe, EntityCategory::NPC, true, -1);
    cell->Init(static_cast<const DatabaseEntry<>*>(nullptr), engine::Color::White(), "x", true);
    EXPECT_EQ(cell->Recipe(), nullptr);
    EXPECT_EQ(cell->RecipeItemShown(), nullptr);
    EXPECT_EQ(cell->OwnerCategory, EntityCategory::None);
    EXPECT_FALSE(cell->NeedLevelText->Owner().ActiveSelf());
    EXPECT_EQ(cell->NeedLevelText->GetText(), "");
}

TEST_F(DragItemPrefabTest, AReleaseNearerThan64PixelsIsCancelledAndTheIconIsHomeBeforeEitherEvent) {
    player->level(5);
    cell->Init(&recipe, EntityCategory::None, true, -1);
    struct Case {
        float x;
        bool cancelled;
    };
    // Both drags start at x = 100 and stay level: 163 is 63 pixels away and is cancelled, 164 is
    // exactly 64 and counts as a drop.
    for (const Case& c : {Case{163, true}, Case{164, false}}) {
        SCOPED_TRACE(c.x);
        events.clear();
        iconHomeAtEnd = false;
        engine::PointerEventData data = Drag({100, 100}, {c.x, 100});
        cell->OnBeginDrag(data);
        EXPECT_TRUE(cell->IsDragging());
        EXPECT_EQ(icon->Parent(), &cell->Owner()) << "the drag parent defaults to the icon's own";
        // The icon moves from index 1 to the end of the same four children, so its siblings do not
        // cover it while it is dragged.
        EXPECT_EQ(icon->SiblingIndex(), 3) << "drawn last";
        cell->OnEndDrag(data);
        const std::string tail = c.cancelled ? " cancelled" : "";
        // The number is the id of the recipe's product. The whole list is compared, so a missing,
        // repeated or misplaced event fails too.
        EXPECT_EQ(events, (std::vector<std::string>{"start 7", "end 7" + tail, "after 7" + tail}));
        EXPECT_TRUE(iconHomeAtEnd);
    }
    events.clear();
    engine::PointerEventData begin;
    cell->OnBeginDrag(begin);
    // Ending without an event leaves no distance to measure and counts as cancelled, yet both
    // closing events still go out.
    cell->EndDrag(nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"start 7", "end 7 cancelled", "after 7 cancelled"}));
}

TEST_F(DragItemPrefabTest, ADragStepPutsTheIconUnderThePointerOfTheInputSystemInEveryCanvasScale) {
    player->level(5);
    // A drag parent outside the cell, so a drag here changes the icon's parent and not just its
    // place among its siblings.
    engine::Object* above = engine::Object::Create("Above", canvasObject);
    above->AddComponent<engine::RectTransform>();
    cell->DragParent = above;
    // Index 0 shows the apples, whose count is changed in the middle of the drag below.
    cell->Init(&recipe, EntityCategory::None, true, 0);
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        canvas->SetScaleFactor(scale);
        // Called again after the scale has changed, so the canvas is laid out for the new factor
        // before any position is read.
        canvas->FollowScreen();
        const engine::Vector2 pointer{200, 900};
        PointerAt(pointer);
        // The event's own position lags behind; the icon follows the input system.
        engine::PointerEventData data = Drag({180, 880}, {10, 10});
        cell->OnBeginDrag(data);
        EXPECT_EQ(icon->Parent(), above);
        cell->OnDrag(data);
        // Converted to the canvas's own units, measured from its centre. The pointer is 160 left
        // of and 260 above the centre, which gives (-160, 260) at scale 1 and (-80, 130) at scale
        // 2.
        const engine::Vector3 local = canvasObject->GetTransform().InverseTransformPoint(icon->GetTransform().Position());
        EXPECT_NEAR(local.x, (pointer.x - 360.0f) / scale, 1e-3f);
        EXPECT_NEAR(local.y, (pointer.y - 640.0f) / scale, 1e-3f);
        const engine::Vector3 world = icon->GetTransform().Position();
        EXPECT_NEAR(world.x, pointer.x, 1e-3f) << "an overlay canvas draws in screen pixels";
        EXPECT_NEAR(world.y, pointer.y, 1e-3f);
        // Three apples become four in the first round and five in the second. The text must follow
        // at the next OnDrag without another Init.
        player->Items->AddItem(kApple, 1, nullptr, PlayerItems::ProcessMethod::NoCheck, DisplayType::Hidden);
        cell->OnDrag(data);
        EXPECT_EQ(cell->CountText->GetText(), InvariantNumber::Format(player->Items->ItemCount(kApple)))
            << "the count follows the items during the drag";
        cell->OnEndDrag(data);
        EXPECT_EQ(icon->Parent(), &cell->Owner());
        // Being back under the cell is not enough: the offset gathered during the drag has to be
        // gone as well, or the next round would start displaced.
        EXPECT_EQ(icon->GetTransform().LocalPosition(), engine::Vector3::Zero());
    }
}

}  // namespace
