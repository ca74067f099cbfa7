/*
 * Checks the layout controls by forcing a rebuild or stepping a frame and reading the resulting
 * rectangles: the tiled group and element, the group that copies anchor positions, and the scaling
 * near the edges of a scroll view. In the tiled tests Group must come before Child, which parents
 * to the last group made, and Layout then computes the numbers that HorizontalTiles returns. The
 * edge tests place elements in a scroll view and activate them only when wired, since the first
 * scaling happens on activation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ControlsTest.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/ScrollRect.h"
#include "gui/controls/FixedLayoutGroup.h"
#include "gui/controls/ScrollbarEdgeScaling.h"
#include "gui/controls/TiledLayoutElement.h"
#include "gui/controls/TiledLayoutGroup.h"

using engine::Vector2;
using engine::Vector3;

namespace {

class TiledLayoutTest : public ControlsTest {
protected:
    TiledLayoutGroup* Group(float width, engine::RectOffset padding = {}) {
        groupRect = Box("Tiled", nullptr, {0, 0}, {width, 50});
        auto* group = groupRect->Owner().AddComponent<TiledLayoutGroup>();
        group->SetPadding(padding);
        return group;
    }
    engine::RectTransform* Child(float preferred, float flexible, float min = 0, float height = 20) {
        engine::RectTransform* rect = Box("Child", &groupRect->Owner(), {0, 0}, {10, height});
        auto* element = rect->Owner().AddComponent<engine::LayoutElement>();
        element->SetMinWidth(min);
        element->SetPreferredWidth(preferred);
        if (flexible > 0) element->SetFlexibleWidth(flexible);
        return rect;
    }
    void Layout() { engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*groupRect); }
    // The child's left edge in the group's space.
    static float Left(const engine::RectTransform* child) { return child->OffsetMin().x; }

    engine::RectTransform* groupRect = nullptr;
};

TEST_F(TiledLayoutTest, FlexibleChildrenGetWholeTilesAndTheOthersScaleToFillTheRow) {
    TiledLayoutGroup* group = Group(300);
    engine::RectTransform* fixed = Child(100, 0);
    engine::RectTransform* stretching = Child(100, 1);
    Layout();
    // Worked through: 300 − 200 leaves 100, or 2.22 tiles of 45, so q is 2 and F is 90. The
    // remaining 210 is shared over the preferred 200, giving k = 1.05; the fixed child becomes 105
    // wide and the flexible one 105 + 90 = 195, which together fill the 300.
    const TiledLayoutGroup::Tiles t = group->HorizontalTiles();
    EXPECT_FLOAT_EQ(t.q, 2);
    EXPECT_FLOAT_EQ(t.F, 90);
    EXPECT_FLOAT_EQ(t.k, 210.0f / 200.0f);
    // c is the rounding error in tiles, 2 − 2.22 = −0.22.
    EXPECT_NEAR(t.c, 2 - 100.0f / 45, 1e-5f);
    EXPECT_FLOAT_EQ(fixed->Size().x, 105);
    EXPECT_FLOAT_EQ(stretching->Size().x, 105 + 90);
    EXPECT_FLOAT_EQ(Left(stretching), 105);
    EXPECT_FLOAT_EQ(group->PreferredWidth(), 200);
}

TEST_F(TiledLayoutTest, PaddingComesOffBeforeScaling) {
    TiledLayoutGroup* group = Group(300, {5, 5, 0, 0});
    engine::RectTransform* fixed = Child(100, 0);
    engine::RectTransform* stretching = Child(100, 1);
    Layout();
    // The padding of 5 on either side leaves 290; two tiles take 90 and the other 200 equals the
    // preferred total, so nothing is scaled.
    EXPECT_FLOAT_EQ(group->HorizontalTiles().k, 1);
    EXPECT_FLOAT_EQ(Left(fixed), 5);
    EXPECT_FLOAT_EQ(fixed->Size().x, 100);
    EXPECT_FLOAT_EQ(stretching->Size().x, 190);
}

TEST_F(TiledLayoutTest, RoundingDecidesTheNumberOfTiles) {
    // The child wants 200, so the spare width over the tile of 45 decides: 44 / 45 = 0.98 gives 0
    // tiles rounded down and 1 rounded up. TotalSizeOffset goes on top of F after the rounding,
    // hence 12 with no tile. A value outside the enum leaves the 0.5 tiles unrounded.
    struct Case {
        TiledLayoutGroup::PreferedRounding rounding;
        float width;
        float offset;
        float q, F;
    } cases[] = {
        {TiledLayoutGroup::PreferedRounding::Floor, 244, 0, 0, 0},
        {TiledLayoutGroup::PreferedRounding::Floor, 244, 12, 0, 12},
        {TiledLayoutGroup::PreferedRounding::Ceil, 244, 0, 1, 45},
        {TiledLayoutGroup::PreferedRounding::Round, 267.5f, 0, 2, 90},  // 1.5 tiles: halves go to even
        {TiledLayoutGroup::PreferedRounding::Round, 222.5f, 0, 0, 0},   // 0.5 tiles
        {static_cast<TiledLayoutGroup::PreferedRounding>(7), 222.5f, 0, 0.5f, 22.5f},
    };
    for (const Case& c : cases) {
        TiledLayoutGroup* group = Group(c.width);
        group->Rounding = c.rounding;
        group->TotalSizeOffset = c.offset;
        Child(200, 1);
        Layout();
        const TiledLayoutGroup::Tiles t = group->HorizontalTiles();
        EXPECT_FLOAT_EQ(t.q, c.q) << c.width << " " << static_cast<int>(c.rounding);
        EXPECT_FLOAT_EQ(t.F, c.F) << c.width << " " << static_cast<int>(c.rounding);
        if (t.F <= 0) {
            EXPECT_GE(t.k, 1.0f);
        }
    }
}

TEST_F(TiledLayoutTest, ChildrenWantingNoWidthScaleByOne) {
    TiledLayoutGroup* group = Group(300, {10, 10, 0, 0});
    Child(0, 0);
    Layout();
    // The preferred total is zero here, and dividing the row's width by it would give no usable
    // scale, so k has to fall back to 1.
    const TiledLayoutGroup::Tiles t = group->HorizontalTiles();
    EXPECT_FLOAT_EQ(t.k, 1);
    EXPECT_FALSE(std::isnan(t.k));
}

TEST_F(TiledLayoutTest, WithNothingFlexibleTheRowFollowsTheAlignmentAndHeightsToo) {
    TiledLayoutGroup* group = Group(300);
    group->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    engine::RectTransform* a = Child(50, 0, 50);
    engine::RectTransform* b = Child(50, 0, 50, 30);
    Layout();
    // Minimum and preferred are equal, so each keeps its width; the row of 100 is centred in 300.
    EXPECT_FLOAT_EQ(Left(a), 100);
    EXPECT_FLOAT_EQ(a->Size().x, 50);
    EXPECT_FLOAT_EQ(Left(b), 150);
    // Vertically each keeps its height and is centred in the 50 of the group.
    EXPECT_FLOAT_EQ(a->Size().y, 20);
    // The distance runs down from the group's top: (50 − 20) / 2 = 15 for a and (50 − 30) / 2 = 10
    // for b.
    EXPECT_FLOAT_EQ(a->OffsetMax().y, -15);
    EXPECT_FLOAT_EQ(b->OffsetMax().y, -10);
    EXPECT_FLOAT_EQ(group->PreferredHeight(), 30);
}

TEST_F(ControlsTest, TiledElementRoundsItsMinimumWidthUpToWholeTiles) {
    engine::RectTransform* measured = Box("Measured", nullptr, {0, 0}, {200, 10});
    auto* element = Box("Element", nullptr, {0, 0}, {10, 10})->Owner().AddComponent<TiledLayoutElement>();
    element->parent = measured;
    element->SetMinWidth(7);
    EXPECT_FLOAT_EQ(element->MinWidth(), 7);  // not flexible: its own minimum
    element->SetFlexibleWidth(1);
    EXPECT_FLOAT_EQ(element->MinWidth(), 180);  // ⌈170 / 30⌉ × 30
    measured->SetSizeDelta({0, 10});
    EXPECT_FLOAT_EQ(element->MinWidth(), 180);  // the last width known stands in
    measured->SetSizeDelta({91, 10});
    // 30 comes off first: 91 − 30 = 61, which needs 3 tiles of 30. Rounding 91 itself up would
    // give 4 tiles, or 120.
    EXPECT_FLOAT_EQ(element->MinWidth(), 90);
}

TEST_F(ControlsTest, FixedGroupPutsChildrenOnTheirAnchorsAndTheRestOnTheLast) {
    engine::RectTransform* groupRect = Box("Fixed", nullptr, {0, 0}, {300, 300});
    auto* group = groupRect->Owner().AddComponent<FixedLayoutGroup>();
    engine::RectTransform* first = Box("Anchor0", nullptr, {40, 50}, {1, 1});
    engine::RectTransform* second = Box("Anchor1", nullptr, {200, 120}, {1, 1});
    second->GetTransform().SetLocalEulerAngles({0, 0, 30});
    group->Positions = {first, second};
    std::vector<engine::RectTransform*> children;
    for (int i = 0; i < 4; ++i)
        children.push_back(Box("Child" + std::to_string(i), &groupRect->Owner(), {0, 0}, {10, 10}));
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*groupRect);

    EXPECT_EQ(children[0]->GetTransform().Position(), first->GetTransform().Position());
    // Two anchors serve four children, so children 1 to 3 share the last anchor, its rotation
    // included.
    for (int i = 1; i < 4; ++i) {
        const Vector3 at = children[i]->GetTransform().Position();
        EXPECT_NEAR(at.x, 200, 1e-3f) << i;
        EXPECT_NEAR(at.y, 120, 1e-3f) << i;
        EXPECT_NEAR(children[i]->GetTransform().EulerAngles().z, 30, 1e-3f) << i;
    }
    EXPECT_TRUE(engine::Has(group->Tracker().Of(children[3]),
                            engine::DrivenProperties::AnchoredPosition | engine::DrivenProperties::Rotation));

    // A group that takes no part in its parent's layout asks for its own layout at once when its size changes.
    groupRect->Owner().AddComponent<engine::LayoutElement>()->SetIgnoreLayout(true);
    second->SetAnchoredPosition({250, 100});
    Frame();
    // Both flags are cleared so that the dirty flag checked next can come only from the size
    // change.
    groupRect->SetLayoutDirtyFlags(false, false);
    groupRect->SetSizeDelta({320, 300});
    EXPECT_TRUE(groupRect->LayoutControlDirty());
    Frame();
    EXPECT_NEAR(children[3]->GetTransform().Position().x, 250, 1e-3f);
}

class EdgeScalingTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        engine::RectTransform* view = Box("View", nullptr, {0, 0}, {200, 50});
        scroll = view->Owner().AddComponent<engine::ScrollRect>();
        scroll->SetVertical(false);
        scroll->SetMovementType(engine::ScrollRect::MovementType::Unrestricted);
        scroll->SetInertia(false);
        content = Box("Content", &view->Owner(), {0, 0}, {1000, 50});
        scroll->SetContent(content);
    }
    // The element is wired while inactive, because enabling it computes the first scale from
    // OwnerView and ScalingAxes.
    ScrollbarEdgeScaling* Element(float x, Vector2 axes = {1, 1}) {
        engine::RectTransform* rect = Box("Element", &content->Owner(), {x, 0}, {20, 20});
        rect->Owner().SetActive(false);
        auto* scaling = rect->Owner().AddComponent<ScrollbarEdgeScaling>();
        scaling->OwnerView = scroll;
        scaling->ScalingAxes = axes;
        rect->Owner().SetActive(true);
        return scaling;
    }
    Vector3 Scale(const ScrollbarEdgeScaling* s) const { return s->GetTransform().LocalScale(); }

    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
};

TEST_F(EdgeScalingTest, ElementsShrinkNearEitherSideEdgeOnTheAxesAsked) {
    EXPECT_EQ(Scale(Element(100)), Vector3(1, 1, 1));
    // Distances count from the element's left edge: x = 5 and x = 195 both lie 5 from a side of
    // the 200 wide view and give half scale, while 0 and −30 give zero. An axis of 0 leaves that
    // direction at full size.
    EXPECT_EQ(Scale(Element(5)), Vector3(0.5f, 0.5f, 1));
    EXPECT_EQ(Scale(Element(195)), Vector3(0.5f, 0.5f, 1));
    EXPECT_EQ(Scale(Element(0)), Vector3(0, 0, 1));
    EXPECT_EQ(Scale(Element(-30)), Vector3(0, 0, 1));
    EXPECT_EQ(Scale(Element(5, {1, 0})), Vector3(0.5f, 1, 1));
}

TEST_F(EdgeScalingTest, EveryScrollRescalesWhileEnabledOnly) {
    ScrollbarEdgeScaling* element = Element(100);
    Frame();                                 // the view's first look at where it stands
    content->SetAnchoredPosition({-95, 0});  // the element now stands 5 inside the left edge
    Frame();
    EXPECT_EQ(Scale(element), Vector3(0.5f, 0.5f, 1));
    element->SetEnabled(false);
    // The element is back at x = 100, where full scale applies, but a disabled component must not
    // follow; the old 0.5 stays until it is enabled.
    content->SetAnchoredPosition({0, 0});
    Frame();
    EXPECT_EQ(Scale(element), Vector3(0.5f, 0.5f, 1));
    element->SetEnabled(true);  // once when enabled
    EXPECT_EQ(Scale(element), Vector3(1, 1, 1));
}

TEST_F(ControlsTest, EdgeScalingKeepsAnAuthoredFullScale) {
    engine::RectTransform* view = Box("View", nullptr, {0, 0}, {200, 50});
    auto* scroll = view->Owner().AddComponent<engine::ScrollRect>();
    engine::RectTransform* rect = Box("Element", &view->Owner(), {5, 0}, {20, 20});
    rect->Owner().SetActive(false);
    rect->GetTransform().SetLocalScale({3, 3, 3});
    auto* scaling = rect->Owner().AddComponent<ScrollbarEdgeScaling>();
    scaling->OwnerView = scroll;
    // The given full scale wins over the transform's own 3: at 5 from the edge, x and y become
    // half of 2 and 4, while z takes 1 as it is.
    scaling->initScale = {2, 4, 1};
    rect->Owner().SetActive(true);
    EXPECT_EQ(rect->GetTransform().LocalScale(), Vector3(1, 2, 1));
}

}  // namespace
