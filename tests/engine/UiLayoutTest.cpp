/*
 * Checks the sizes and positions that layout groups, grids and size fitters give, and when a
 * layout pass runs. Tests build a group under the fixture's canvas, add children with
 * LayoutElement sizes, and lay them out either at once through ForceRebuildLayoutImmediate or in
 * the next Frame. Results are read with InParent, measured from the group's lower-left corner, and
 * turned into distances from the top by subtracting from the group's height. Small subclasses
 * override one step of a group or element, to count passes or to show that the override is used.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTest.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

using namespace engine;

namespace {

// The child's rectangle in its parent's space.
Rect InParent(const RectTransform& child) {
    // A rectangle is given relative to its own pivot, so the pivot's position in the parent has to
    // be added to get the lower-left corner. Size needs no change, as scale is left out here.
    const Vector3 p = child.GetTransform().LocalPosition();
    const Rect& r = child.GetRect();
    return {p.x + r.x, p.y + r.y, r.width, r.height};
}

// A row that counts its layout passes.
class CountingRow : public HorizontalLayoutGroup {
public:
    // Raised once per horizontal setting pass, before the base class does the real work, so
    // counting does not alter the layout. Tests reset it to zero after the first frame.
    int horizontalSets = 0;
    void SetLayoutHorizontal() override {
        ++horizontalSets;
        HorizontalLayoutGroup::SetLayoutHorizontal();
    }
};

// A row laid out from the right: its own setting step.
class RightToLeftRow : public HorizontalLayoutGroup {
public:
    void SetLayoutHorizontal() override {
        const float width = Rect()->Size().x;
        float x = width;
        // Walks the children in their normal order but takes each width off the right end.
        // Padding, spacing and alignment play no part. In a row of 300 with widths 100 and 50, the
        // children start at 200 and 150.
        for (RectTransform* child : RectChildren()) {
            const float w = LayoutUtility::GetPreferredWidth(*child);
            x -= w;
            SetChildAlongAxis(*child, 0, x, w);
        }
    }
};

// An element that answers its own minimum width, as a tiled element does.
class WideMinimum : public LayoutElement {
public:
    // Ignores whatever minimum was set on the element, so a test that sees 120 knows the group
    // asked through the virtual method.
    float MinWidth() const override { return 120; }
};

}  // namespace

class UiLayoutTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
    }
    template <class G>
    G* Group(Vector2 size) {
        return Box("Group", &canvas->Owner(), {0, 0}, size)->Owner().AddComponent<G>();
    }
    // The box starts at 1 by 1, so any other size read later was given by the layout. Passing -1
    // leaves a width without a value, and it then adds nothing to the group's totals.
    RectTransform* Child(Object& parent, const std::string& name, float minW, float prefW, float flexW, float prefH) {
        RectTransform* rect = Box(name, &parent, {0, 0}, {1, 1});
        auto* e = rect->Owner().AddComponent<LayoutElement>();
        e->SetMinWidth(minW);
        e->SetPreferredWidth(prefW);
        e->SetFlexibleWidth(flexW);
        e->SetPreferredHeight(prefH);
        return rect;
    }

    Canvas* canvas = nullptr;
};

TEST_F(UiLayoutTest, RowsAndColumnsPlaceTheirChildrenWithPaddingSpacingAndEachAlignment) {
    for (bool vertical : {false, true}) {
        for (int a = 0; a < 9; ++a) {
            SCOPED_TRACE(testing::Message() << (vertical ? "column" : "row") << " alignment " << a);
            // The cast gives both branches of the conditional one common type, the shared base
            // class, through which the rest of the loop treats rows and columns alike.
            HorizontalOrVerticalLayoutGroup* group =
                vertical ? static_cast<HorizontalOrVerticalLayoutGroup*>(Group<VerticalLayoutGroup>({300, 200}))
                         : Group<HorizontalLayoutGroup>({300, 200});
            group->SetPadding({10, 20, 5, 15});
            group->SetSpacing(10);
            // With forced expansion on, the children would share the spare room and alignment
            // would have nothing left to place.
            group->SetChildForceExpand(false, false);
            group->SetChildAlignment(static_cast<TextAnchor>(a));
            std::vector<RectTransform*> children;
            for (int i = 0; i < 3; ++i)
                children.push_back(Child(group->Owner(), "C" + std::to_string(i), -1, 50, -1, 40));
            LayoutRebuilder::ForceRebuildLayoutImmediate(*group->Rect());
            // The alignment number counts through a three by three table: a % 3 is the column and
            // a / 3 the row, each turned into 0, 0.5 or 1. Number 5 gives ax = 1 and ay = 0.5,
            // right and middle.
            const float ax = static_cast<float>(a % 3) * 0.5f, ay = static_cast<float>(a / 3) * 0.5f;
            for (int i = 0; i < 3; ++i) {
                const Rect r = InParent(*children[static_cast<size_t>(i)]);
                EXPECT_FLOAT_EQ(r.width, 50);
                EXPECT_FLOAT_EQ(r.height, 40);
                float left, top;  // top measured down from the group's top edge
                // Padding leaves 270 by 180 inside. A row needs 3 * 50 + 2 * 10 = 170, so 100 are
                // spare across and 180 - 40 = 140 down. A column has 270 - 50 = 220 spare across
                // and 180 - 140 = 40 down. A step is one child plus the spacing of 10.
                if (!vertical) {
                    left = 10 + 100 * ax + 60.0f * i;
                    top = 5 + 140 * ay;
                } else {
                    left = 10 + 220 * ax;
                    top = 5 + 40 * ay + 50.0f * i;
                }
                EXPECT_FLOAT_EQ(r.x, left) << i;
                EXPECT_FLOAT_EQ(200 - r.YMax(), top) << i;
            }
            // The same rule for content of 100: the padding and the content together take 130 of
            // the width and 120 of the height, and the alignment decides how much of the rest
            // comes first.
            EXPECT_FLOAT_EQ(group->GetStartOffset(0, 100), 10 + (300 - 130) * ax);
            EXPECT_FLOAT_EQ(group->GetStartOffset(1, 100), 5 + (200 - 120) * ay);
            DestroyNow(&group->Owner());
        }
    }
}

TEST_F(UiLayoutTest, MinimumThenPreferredThenFlexibleSizesShareTheRow) {
    struct Case {
        float width;
        float a, b, c;
    };
    // A: min 50 pref 100; B: min 50 pref 100 flexible 1; C: flexible 2.
    const Case cases[] = {
        {80, 50, 50, 0}, {150, 75, 75, 0}, {200, 100, 100, 0}, {300, 100, 100 + 100 / 3.0f, 200 / 3.0f}};
    // At 80 the minimums of 50 stay and the row overflows. At 150 the width lies halfway between
    // the minimum total 100 and the preferred total 200, so A and B get 75 each. At 300 the spare
    // 100 goes 1 to 2 to B and C, giving 133.3 and 66.7.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        auto* row = Group<HorizontalLayoutGroup>({c.width, 50});
        row->SetChildForceExpand(false, false);
        RectTransform* a = Child(row->Owner(), "A", 50, 100, -1, 10);
        RectTransform* b = Child(row->Owner(), "B", 50, 100, 1, 10);
        RectTransform* cc = Child(row->Owner(), "C", -1, -1, 2, 10);
        LayoutRebuilder::ForceRebuildLayoutImmediate(*row->Rect());
        EXPECT_NEAR(a->Size().x, c.a, 1e-3f);
        EXPECT_NEAR(b->Size().x, c.b, 1e-3f);
        EXPECT_NEAR(cc->Size().x, c.c, 1e-3f);
        // Without padding or spacing, B starts exactly where A ends.
        EXPECT_NEAR(InParent(*b).x, c.a, 1e-3f);
        // The row's own totals come from its children and do not depend on its width: 50 + 50, 100
        // + 100 and 1 + 2, with the unset values adding nothing.
        EXPECT_FLOAT_EQ(row->MinWidth(), 100);
        EXPECT_FLOAT_EQ(row->PreferredWidth(), 200);
        EXPECT_FLOAT_EQ(row->FlexibleWidth(), 3);
        DestroyNow(&row->Owner());
    }
}

TEST_F(UiLayoutTest, AGridFillsByRowOrByColumnUnderEachConstraint) {
    struct Case {
        GridLayoutGroup::Axis axis;
        GridLayoutGroup::Constraint constraint;
        int count;
        std::vector<Vector2> cells;  // top-left corners, y measured down from the top
    };
    using A = GridLayoutGroup::Axis;
    using C = GridLayoutGroup::Constraint;
    const Case cases[] = {
        {A::Horizontal, C::Flexible, 2, {{0, 0}, {110, 0}, {0, 110}, {110, 110}, {0, 220}}},
        {A::Vertical, C::Flexible, 2, {{0, 0}, {0, 110}, {110, 0}, {110, 110}, {220, 0}}},
        {A::Horizontal, C::FixedColumnCount, 3, {{0, 0}, {110, 0}, {220, 0}, {0, 110}, {110, 110}}},
        {A::Horizontal, C::FixedRowCount, 1, {{0, 0}, {110, 0}, {220, 0}, {330, 0}, {440, 0}}},
    };
    // Two cells with their gap take 210 of the 250, three would need 320, so the flexible grids
    // wrap after two. The fixed counts hold even where the cells run past the edge: three columns
    // reach 320, and a single row of five reaches 540.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.axis) << " " << static_cast<int>(c.constraint));
        auto* grid = Group<GridLayoutGroup>({250, 250});
        grid->SetCellSize({100, 100});
        grid->SetSpacing({10, 10});
        grid->SetStartAxis(c.axis);
        grid->SetConstraint(c.constraint, c.count);
        std::vector<RectTransform*> children;
        for (int i = 0; i < 5; ++i)
            children.push_back(Box("Cell" + std::to_string(i), &grid->Owner(), {0, 0}, {1, 1}));
        LayoutRebuilder::ForceRebuildLayoutImmediate(*grid->Rect());
        for (size_t i = 0; i < children.size(); ++i) {
            const Rect r = InParent(*children[i]);
            EXPECT_FLOAT_EQ(r.x, c.cells[i].x) << i;
            EXPECT_FLOAT_EQ(250 - r.YMax(), c.cells[i].y) << i;
            EXPECT_EQ(r.Size(), Vector2(100, 100));
        }
        DestroyNow(&grid->Owner());
    }
}

TEST_F(UiLayoutTest, AContentSizeFitterGrowsItsRectangleToItsGroupsPreferredSize) {
    // The starting height of 10 is far too small for the rows, so a correct height afterwards can
    // come only from the fitter.
    auto* column = Group<VerticalLayoutGroup>({300, 10});
    column->SetPadding({0, 0, 5, 15});
    column->SetSpacing(10);
    auto* fitter = column->Owner().AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 3; ++i)
        Child(column->Owner(), "Row" + std::to_string(i), -1, 50, -1, 40);
    Frame();
    // Three rows of 40, two gaps of 10 and padding of 5 and 15 make 160. A fourth row adds 40 + 10
    // for 210. The width stays at 300 because no horizontal fit is set.
    EXPECT_FLOAT_EQ(column->Rect()->Size().y, 160);
    EXPECT_FLOAT_EQ(column->Rect()->Size().x, 300);
    // The fitter records the height as driven by it, so other code can tell that a value set there
    // by hand would not last.
    EXPECT_TRUE(Has(fitter->Tracker().Of(column->Rect()), DrivenProperties::SizeDeltaY));
    // A new row grows it again in the next frame.
    Child(column->Owner(), "Row3", -1, 50, -1, 40);
    Frame();
    EXPECT_FLOAT_EQ(column->Rect()->Size().y, 210);
}

TEST_F(UiLayoutTest, AnIgnoredChildStaysWhereItIs) {
    auto* row = Group<HorizontalLayoutGroup>({300, 50});
    Child(row->Owner(), "A", -1, 100, -1, 10);
    RectTransform* loose = Child(row->Owner(), "Loose", -1, 100, -1, 10);
    loose->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    loose->SetAnchoredPosition({7, 9});
    RectTransform* b = Child(row->Owner(), "B", -1, 100, -1, 10);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*row->Rect());
    EXPECT_EQ(loose->AnchoredPosition(), Vector2(7, 9));
    // The ignored child is left out of the group's list altogether, so it takes no room and none
    // of its properties are marked as driven.
    EXPECT_EQ(row->RectChildren().size(), 2u);
    EXPECT_GT(InParent(*b).x, 100.0f);  // B follows A directly
    EXPECT_EQ(row->Tracker().Of(loose), DrivenProperties::None);
    EXPECT_TRUE(Has(row->Tracker().Of(b), DrivenProperties::AnchoredPositionX | DrivenProperties::SizeDeltaX |
                                              DrivenProperties::AnchoredPositionY | DrivenProperties::Anchors));
}

TEST_F(UiLayoutTest, ASubclassThatOverridesTheSettingStepChangesThePlacement) {
    auto* row = Group<RightToLeftRow>({300, 50});
    RectTransform* a = Child(row->Owner(), "A", -1, 100, -1, 10);
    RectTransform* b = Child(row->Owner(), "B", -1, 50, -1, 10);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*row->Rect());
    // A takes 300 - 100 = 200 and B 200 - 50 = 150, the reverse of the usual order.
    EXPECT_FLOAT_EQ(InParent(*a).x, 200);
    EXPECT_FLOAT_EQ(InParent(*b).x, 150);
}

TEST_F(UiLayoutTest, AnElementSubclassAnsweringItsOwnMinimumIsUsedByItsGroup) {
    auto* row = Group<HorizontalLayoutGroup>({50, 50});
    row->SetChildForceExpand(false, false);
    RectTransform* rect = Box("Wide", &row->Owner(), {0, 0}, {1, 1});
    rect->Owner().AddComponent<WideMinimum>();
    LayoutRebuilder::ForceRebuildLayoutImmediate(*row->Rect());
    EXPECT_FLOAT_EQ(row->MinWidth(), 120);
    // The row is only 50 wide, but a child is not shrunk below its minimum, so it keeps 120 and
    // runs past the edge.
    EXPECT_FLOAT_EQ(rect->Size().x, 120);
}

TEST_F(UiLayoutTest, AGroupMarkedForLayoutIsRebuiltOnceInTheFrameThroughItsOutermostGroup) {
    auto* outer = Group<VerticalLayoutGroup>({300, 300});
    auto* inner = Box("Inner", &outer->Owner(), {0, 0}, {10, 10})->Owner().AddComponent<CountingRow>();
    RectTransform* leaf = Child(inner->Owner(), "Leaf", -1, 30, -1, 30);
    Frame();
    // The first frame has already laid everything out; the reset leaves just the passes caused by
    // the three marks below.
    inner->horizontalSets = 0;
    LayoutRebuilder::MarkLayoutForRebuild(*leaf);
    LayoutRebuilder::MarkLayoutForRebuild(*inner->Rect());
    LayoutRebuilder::MarkLayoutForRebuild(*outer->Rect());
    EXPECT_EQ(inner->horizontalSets, 0);  // not before the toolkit's stage
    Frame();
    // The marks on the leaf, the inner row and the outer column all lead up to the same outermost
    // group, so they merge into one rebuild and the inner row is set once, not three times.
    EXPECT_EQ(CanvasUpdateRegistry::LastLayoutCount(), 1);
    EXPECT_EQ(inner->horizontalSets, 1);
    Frame();
    EXPECT_EQ(inner->horizontalSets, 1);
    EXPECT_EQ(CanvasUpdateRegistry::LastLayoutCount(), 0);
}

TEST_F(UiLayoutTest, AMarkedRowIsLaidOutAgainWhileTheRowsNothingChangedInAreLeftAsTheyWere) {
    auto* column = Group<VerticalLayoutGroup>({300, 300});
    // The rows are stretched to the column's width but not its height, so each row's height comes
    // from its own preferred height.
    column->SetChildForceExpand(true, false);
    std::vector<CountingRow*> rows;
    std::vector<LayoutElement*> firsts, seconds;
    for (int i = 0; i < 3; ++i) {
        RectTransform* rowRect = Box("Row" + std::to_string(i), &column->Owner(), {0, 0}, {1, 1});
        auto* row = rowRect->Owner().AddComponent<CountingRow>();
        row->SetChildForceExpand(false, false);
        // This element sits on the row itself and fixes its height at 40, so changes to the
        // children inside cannot move the neighbouring rows.
        rowRect->Owner().AddComponent<LayoutElement>()->SetPreferredHeight(40);
        rows.push_back(row);
        firsts.push_back(Child(rowRect->Owner(), "A", -1, 50, -1, 10)->GetComponent<LayoutElement>());
        seconds.push_back(Child(rowRect->Owner(), "B", -1, 50, -1, 10)->GetComponent<LayoutElement>());
    }
    Frame();
    for (CountingRow* r : rows)
        r->horizontalSets = 0;
    // The middle row's first child grows: its second child moves right, its height and the other rows stay.
    firsts[1]->SetPreferredWidth(80);
    Frame();
    EXPECT_EQ(rows[0]->horizontalSets, 0);
    EXPECT_EQ(rows[1]->horizontalSets, 1);
    EXPECT_EQ(rows[2]->horizontalSets, 0);
    // B starts at A's new width of 80, while in the untouched row it remains at 50.
    EXPECT_FLOAT_EQ(InParent(*seconds[1]->Rect()).x, 80);
    EXPECT_FLOAT_EQ(InParent(*seconds[0]->Rect()).x, 50);
    // A row that grows taller moves the rows below it.
    rows[0]->GetComponent<LayoutElement>()->SetPreferredHeight(100);
    Frame();
    // The first row is now 100 high and there is no spacing, so the second starts at 100 and the
    // third at 100 + 40 = 140, measured from the top. The second row keeps its inner placement, B
    // still at 80, although the row itself moved.
    EXPECT_FLOAT_EQ(300 - InParent(*rows[1]->Rect()).YMax(), 100);
    EXPECT_FLOAT_EQ(300 - InParent(*rows[2]->Rect()).YMax(), 140);
    EXPECT_FLOAT_EQ(InParent(*seconds[1]->Rect()).x, 80);
}
