/*
 * Tests an item cell: the text, colour and icon it shows, and how it answers presses and releases.
 * The fixture builds a cell with an icon and a count label, Init fills it, and hand-made pointer
 * events go straight to its handlers. A press swells the icon through a scale tween, and a release
 * runs the tap handlers if the cell is active, no drag is under way and the pointer is still
 * inside. The last test steps the runtime to time the delayed start of a cell's animation.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/TweenScale.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "gui/windows/ItemPrefab.h"

namespace {

class ItemPrefabTest : public ::testing::Test {
protected:
    ItemPrefabTest() {
        engine::Object* root = engine::Object::Create("Cell");
        // Kept inactive while its fields are set, so that the cell is activated with its icon,
        // label and material in place.
        root->SetActive(false);
        cell = root->AddComponent<ItemPrefab>();
        icon = engine::Object::Create("Icon", root)->AddComponent<engine::UIImage>();
        cell->Image = icon;
        cell->CountText = engine::Object::Create("Count", root)->AddComponent<engine::Text>();
        cell->defaultMaterial = own;
        root->SetActive(true);
    }

    // A release over `under`, pressed on the cell.
    engine::PointerEventData Release(engine::Object* under, bool dragging = false) {
        engine::PointerEventData data;
        data.pointerCurrentRaycast.gameObject = under;
        // The press is always on the cell itself; tests vary what lies under the pointer and
        // whether it is dragging.
        data.SetPointerPress(&cell->Owner());
        data.dragging = dragging;
        return data;
    }
    // Looked up on each call, as the icon may have no tween yet; the result is then null.
    engine::TweenScale* Swell() const { return icon->Owner().GetComponent<engine::TweenScale>(); }

    engine::Runtime runtime;
    std::shared_ptr<engine::Material> own = std::make_shared<engine::Material>("cell");
    ItemPrefab* cell;
    engine::UIImage* icon;
};

TEST_F(ItemPrefabTest, NeededAndOwnedChooseTheTextAndTheColour) {
    struct Case {
        double needed, owned;
        const char* text;
        bool good;
    };
    // With 150 needed, owning 40 shows both numbers, while owning 60 shows the need alone although
    // it is still not met and stays in the bad colour. Owning 200 of 100 turns it good.
    for (const Case& c : {Case{150, 40, "40/150", false}, Case{150, 60, "150", false}, Case{100, 200, "100", true}}) {
        SCOPED_TRACE(c.text);
        // The cast picks the overload, since a bare nullptr would fit the pointer types of several
        // Init functions.
        cell->Init(static_cast<const ItemData*>(nullptr), c.needed, c.owned, true);
        EXPECT_EQ(cell->CountText->GetText(), c.text);
        EXPECT_EQ(cell->CountText->GetColor(), c.good ? GUIItem::GoodColor : GUIItem::BadColor);
        EXPECT_TRUE(cell->CountText->Owner().ActiveSelf());
    }
}

TEST_F(ItemPrefabTest, NoItemShowsAQuestionMarkInWhiteWithoutAnIcon) {
    cell->Init(static_cast<const Item*>(nullptr), true, true);
    EXPECT_EQ(cell->CountText->GetText(), "?");
    EXPECT_EQ(cell->CountText->GetColor(), engine::Color::White());
    EXPECT_EQ(icon->GetSprite(), nullptr);
    EXPECT_EQ(cell->EntryID(), -1);
    // Through this overload the text is given directly, and an empty one switches the label's
    // object off.
    cell->Init(static_cast<const DatabaseEntry<>*>(nullptr), "", true);
    EXPECT_FALSE(cell->CountText->Owner().ActiveSelf()) << "no text hides the count";
}

TEST_F(ItemPrefabTest, AnInactiveCellIsGreyAndIgnoresPressAndRelease) {
    int taps = 0;
    cell->AddOnTapCustom([&](ItemPrefab*) { ++taps; });
    cell->Init(static_cast<const DatabaseEntry<>*>(nullptr), "1", false);
    EXPECT_FALSE(cell->Active());
    EXPECT_NE(icon->GetMaterial(), own);
    engine::PointerEventData data = Release(&icon->Owner());
    cell->OnPointerDown(data);
    ASSERT_NE(Swell(), nullptr) << "the core set-up returns the swell";
    // The tween may exist, but it must not be both running and past its start, which would be a
    // visible swell.
    EXPECT_FALSE(Swell()->Enabled() && Swell()->Factor() > 0.0f);
    cell->OnPointerUp(data);
    EXPECT_EQ(taps, 0);
    cell->Active(true);
    // The very material the fixture handed over comes back, not an equal copy.
    EXPECT_EQ(icon->GetMaterial(), own);
}

TEST_F(ItemPrefabTest, APressSwellsAndATapInsideRunsTheHandlersButAReleaseAfterADragOnlyReturns) {
    std::vector<ItemPrefab*> tapped;
    cell->AddOnTapCustom([&](ItemPrefab* c) { tapped.push_back(c); });
    // Press and release take the same event type, so the helper serves for both. The pointer is
    // over the icon, a child of the cell, which still counts as inside.
    engine::PointerEventData press = Release(&icon->Owner());
    cell->OnPointerDown(press);
    engine::TweenScale* swell = Swell();
    ASSERT_NE(swell, nullptr);
    EXPECT_EQ(swell->to, engine::Vector3::One() * 1.2f);
    EXPECT_EQ(swell->Duration(), 0.15f);
    EXPECT_EQ(swell->GetMethod(), engine::Tween::Method::EaseInOut);
    EXPECT_TRUE(swell->Enabled());

    engine::PointerEventData dragged = Release(&icon->Owner(), true);
    cell->OnPointerUp(dragged);
    EXPECT_TRUE(tapped.empty());
    engine::Object* elsewhere = engine::Object::Create("Elsewhere");
    engine::PointerEventData outside = Release(elsewhere);
    cell->OnPointerUp(outside);
    EXPECT_TRUE(tapped.empty());
    // One press is followed by three releases. Each is judged by its own event, so the two refused
    // ones do not use up the tap.
    cell->OnPointerUp(press);
    EXPECT_EQ(tapped, std::vector<ItemPrefab*>{cell});
}

TEST_F(ItemPrefabTest, WithoutScalingThereIsNoSwell) {
    // The flag is read at the press: clearing it after the cell was activated is early enough.
    cell->UseScaling = false;
    engine::PointerEventData press = Release(&icon->Owner());
    cell->OnPointerDown(press);
    cell->OnPointerUp(press);
    // Asked before the look at the icon, so a tween made by the accessor itself would show up in
    // the next line.
    EXPECT_EQ(cell->iconScaleTweener(), nullptr);
    EXPECT_EQ(Swell(), nullptr);
}

TEST_F(ItemPrefabTest, AStaggeredCellHoldsItsAnimationForItsIndexDelay) {
    cell->Owner().SetActive(false);
    cell->Anim = cell->Owner().AddComponent<engine::Animator>();
    cell->UseAnimDelay = true;
    cell->index = 5;
    cell->Owner().SetActive(true);
    EXPECT_EQ(cell->Anim->Speed(), 0.0f);
    float waited = 0.0f;
    // The limit of 1 s ends the loop for an animation that never starts; the checks below then
    // fail instead of the test hanging.
    while (cell->Anim->Speed() == 0.0f && waited < 1.0f) {
        runtime.Step(0.05f);
        waited += 0.05f;
    }
    EXPECT_EQ(cell->Anim->Speed(), 1.0f);
    EXPECT_GE(waited, 0.35f) << "0.12 x 5 - 0.01 x 25 seconds after a frame";
    // The upper bound leaves room for that first frame and for rounding up to steps of 0.05 s.
    EXPECT_LE(waited, 0.5f);
}

}  // namespace
