/*
 * Drives a pooled scroll panel over a 200x100 view and checks which list slots hold a cell, in
 * what order cells are bound and how they are reused. Make builds the view, its content, a
 * template row and the panel; a test then gives the panel data and moves it, through ScrollToStart
 * at once or through the ScrollRect and a frame. Rows write the integers they are shown with to a
 * log owned by the fixture, reached through a pointer that SetUp sets and TearDown clears. The
 * expected slot numbers all follow from rows 10 high.
 */
#include "gui/controls/PooledScrollPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "ControlsTest.h"
#include "engine/ui/ScrollRect.h"
#include "gui/controls/PooledScrollPanelItem.h"

using engine::Vector2;

namespace {

// Every cell shown, by the data it was given.
std::vector<int>* shownLog = nullptr;

class Row : public PooledScrollPanelItem {
public:
    void OnShow() override {
        // Data that is no int32_t, such as a Rec or an empty value, gives null here and stays out
        // of the log, so the log speaks only for lists made by Ints.
        if (shownLog && Data().Get<int32_t>()) shownLog->push_back(*Data().Get<int32_t>());
    }
};

// A record matched by its id.
class Rec : public RefValue {
public:
    explicit Rec(int i) : id(i) {}
    // Two separate records with the same id count as equal. A value of another type fails the cast
    // and compares unequal, so a list may mix records with other values.
    bool Equals(const RefValue& other) const override {
        auto* rec = dynamic_cast<const Rec*>(&other);
        return rec && rec->id == id;
    }
    int id;
};

// Consecutive values starting at from: Ints(100, 5) gives 100 to 104. They are stored as int32_t
// because Row and the tests read them back as exactly that type.
std::vector<AnyValue> Ints(int from, int count) {
    std::vector<AnyValue> data;
    for (int i = 0; i < count; ++i)
        data.emplace_back(int32_t{from + i});
    return data;
}

// A 200x100 view of rows 10 high: ten rows show at once.
class PooledScrollPanelTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // Must be set before a row is shown, or that row's value is lost from the log.
        shownLog = &shown;
    }
    void TearDown() override {
        // The log is a member of the fixture, so the pointer is dropped before the fixture goes; a
        // row shown during the base clean-up then finds null and writes nothing.
        shownLog = nullptr;
        ControlsTest::TearDown();
    }

    // Builds the whole panel and returns it active. The view is inactive while the parts are
    // added, so setup can still change the panel's fields, such as ShowTimeout or ForcedItems,
    // before it is first activated.
    template <class Setup>
    PooledScrollPanel* Make(Setup setup) {
        engine::RectTransform* view = Box("View", nullptr, {0, 0}, {200, 100});
        view->Owner().SetActive(false);
        scroll = view->Owner().AddComponent<engine::ScrollRect>();
        scroll->SetHorizontal(false);
        // With no bounds to spring back to and, below, no inertia, the content stays where a test
        // puts it.
        scroll->SetMovementType(engine::ScrollRect::MovementType::Unrestricted);
        scroll->SetInertia(false);
        content = Box("Content", &view->Owner(), {0, 0}, {0, 0});
        // The content spans the view's width and hangs from its top edge, with its pivot on that
        // edge, so row positions run downwards from 0 as negative y.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        engine::RectTransform* row = Box("Row", &content->Owner(), {0, 0}, {200, 10});
        // Anchored to the top of the content with the pivot in its own middle, a row in slot i has
        // its centre at -(i + 0.5) * 10.
        row->SetAnchors({0.5f, 1}, {0.5f, 1});
        row->SetPivot({0.5f, 0.5f});
        row->Owner().AddComponent<Row>();
        prefab = &row->Owner();
        panel = view->Owner().AddComponent<PooledScrollPanel>();
        panel->ElementPrefab = prefab;
        panel->Scroller = scroll;
        setup(*panel);
        view->Owner().SetActive(true);
        return panel;
    }
    PooledScrollPanel* Make() {
        return Make([](PooledScrollPanel&) {});
    }

    // Scrolls so the window starts that far down the content.
    void ScrollToStart(float start) {
        // The position runs from 1 at the top to 0 at the bottom over the part that doesn't fit in
        // the view. With 100 rows the range is 900, so a start of 45 becomes 0.95. The content
        // must be higher than 100, or the division has no meaning. OnViewMove is called directly,
        // so the window changes without a frame.
        const float range = panel->ContentHeight() - 100.0f;
        panel->OnViewMove({0, 1.0f - start / range});
    }
    // Counts inactive rows too, so spare cells and the template are included; a rise means that a
    // new cell was made.
    int CellCount() const { return static_cast<int>(content->Owner().GetComponentsInChildren<Row>(true).size()); }
    // The slot must hold a cell, as the pointer is followed unchecked; CellOf is the one to use
    // for a slot that may be empty.
    const AnyValue& CellData(int slot) const { return panel->Elements()[slot].Cell()->Data(); }
    IPooledScrollPanelItem* CellOf(int slot) const { return panel->Elements()[slot].Cell(); }
    // Slots come out in ascending order, so front and back are the ends of the bound range.
    std::vector<int> BoundSlots() const {
        std::vector<int> bound;
        for (size_t i = 0; i < panel->Elements().size(); ++i)
            if (panel->Elements()[i].Cell()) bound.push_back(static_cast<int>(i));
        return bound;
    }

    std::vector<int> shown;
    // These pointers stay null until Make has run, and the helpers above rely on them.
    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
    engine::Object* prefab = nullptr;
    PooledScrollPanel* panel = nullptr;
};

TEST_F(PooledScrollPanelTest, WithoutTimeoutCellsBindInTheCallAndAnUnchangedWindowBindsNothing) {
    Make();
    EXPECT_FALSE(prefab->ActiveSelf());
    EXPECT_EQ(panel->SpareCount(), 1u);  // the template itself, first to be used
    panel->Set(Ints(0, 100), false);
    // Eleven cells, not ten: the window from 0 to 100 touches row 10 with its lower edge, and 100
    // / 10 = 10 is counted as the last slot.
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(&CellOf(0)->GameObject(), prefab);
    EXPECT_FLOAT_EQ(content->Size().y, 1000);

    shown.clear();
    ScrollToStart(45);
    // The window now runs from 45 to 145, slots 4 to 14. Slots 0 to 3 give up their four cells and
    // 11 to 14 take them, so the count stays at eleven and nothing is spare.
    EXPECT_EQ(shown, (std::vector<int>{11, 12, 13, 14}));
    EXPECT_EQ(BoundSlots(), (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(CellCount(), 11);
    EXPECT_EQ(panel->SpareCount(), 0u);
    // The centre of row 12, which spans -120 to -130: (0.5 - 13) * 10 = -125.
    EXPECT_FLOAT_EQ(CellOf(12)->transform().LocalPosition().y, (0.5f - 12 - 1) * 10);

    shown.clear();
    // From 48 to 148 the window still covers slots 4 to 14, so no cell may be bound again.
    ScrollToStart(48);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(BoundSlots().front(), 4);
    EXPECT_EQ(BoundSlots().back(), 14);
}

TEST_F(PooledScrollPanelTest, WithTimeoutZeroOneCellBindsAFrameInQueueOrderAndTheFirstWaitsToo) {
    // A timeout of zero is not the same as none: cells go through the queue, one for each frame,
    // instead of being bound inside Set.
    Make([](PooledScrollPanel& p) { p.ShowTimeout = 0; });
    panel->Set(Ints(0, 100), false);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(panel->QueuedIndices().size(), 11u);
    Frame();
    EXPECT_EQ(shown, (std::vector<int>{0}));
    Frame();
    EXPECT_EQ(shown, (std::vector<int>{0, 1}));

    ScrollToStart(45);  // 2 and 3 leave the queue, 11 to 14 join its end
    EXPECT_EQ(panel->QueuedIndices(), (std::vector<int32_t>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    // One frame for each of the eleven queued slots. The 0 and 1 at the head of the log were bound
    // before the scroll.
    for (int i = 0; i < 11; ++i)
        Frame();
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    EXPECT_TRUE(panel->QueuedIndices().empty());
    EXPECT_EQ(CellCount(), 11);
}

TEST_F(PooledScrollPanelTest, TimeoutWaitsThatLongBeforeEachCell) {
    Make([](PooledScrollPanel& p) { p.ShowTimeout = 0.25f; });
    panel->Set(Ints(0, 3), false);
    Frame(0.2f);
    EXPECT_TRUE(shown.empty());
    // The waiting time adds up over frames: 0.2 is short of 0.25, 0.3 is past it. The next cell
    // then needs a wait of its own.
    Frame(0.1f);
    EXPECT_EQ(shown, (std::vector<int>{0}));
    Frame(0.3f);
    EXPECT_EQ(shown, (std::vector<int>{0, 1}));
}

TEST_F(PooledScrollPanelTest, ShortContentIsCentredAndLockedUntilALongerSetFreesIt) {
    Make([](PooledScrollPanel& p) { p.CenterOnSmallContent = true; });
    panel->Set(Ints(0, 3), true);
    EXPECT_FALSE(scroll->Enabled());
    // The content's top sits half the view above the middle of its three rows.
    EXPECT_FLOAT_EQ(content->Owner().GetTransform().LocalPosition().y, 50 - 15);
    EXPECT_EQ(BoundSlots(), (std::vector<int>{0, 1, 2}));

    // Fifty rows are 500 high and no longer fit, so the lock set by the short list has to be
    // undone.
    panel->Set(Ints(0, 50), true);
    EXPECT_TRUE(scroll->Enabled());
    EXPECT_EQ(panel->Elements().size(), 50u);
}

TEST_F(PooledScrollPanelTest, ScrollToByIndexMovesTheWindowAndStopsTheView) {
    Make();
    panel->Set(Ints(0, 100), false);
    scroll->SetVelocity({0, 300});
    panel->ScrollTo(5);
    EXPECT_EQ(scroll->Velocity(), Vector2(0, 0));
    // Index 5 leaves 95 rows of content above the view's bottom edge: rows 85 to 94 fill the view.
    EXPECT_EQ(panel->Top(), 85);
    EXPECT_EQ(panel->Bottom(), 95);
    Frame();  // the view's own report of where it stands agrees
    EXPECT_EQ(panel->Top(), 85);
    // The window starts at 850 of a range of 900, which leaves a position of about 0.0556.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f - 850.0f / 900.0f, 1e-4f);
}

TEST_F(PooledScrollPanelTest, ForcedItemsTakeTheFirstSlotsAndNeverGetCells) {
    std::vector<engine::Object*> forced;
    Make([&](PooledScrollPanel& p) {
        for (int i = 0; i < 3; ++i) {
            forced.push_back(engine::Object::Create("Forced" + std::to_string(i), &p.Owner()));
            forced.back()->SetActive(false);
            // Setup runs before activation, so the panel has its forced items when the first data
            // arrives.
            p.ForcedItems.emplace_back(forced.back());
        }
    });
    panel->Set(Ints(100, 5), false);
    // Three forced slots come first, then the five data items in slots 3 to 7. The forced slots
    // appear in the data list as empty values.
    ASSERT_EQ(panel->Elements().size(), 8u);
    EXPECT_EQ(BoundSlots(), (std::vector<int>{3, 4, 5, 6, 7}));
    for (engine::Object* f : forced)
        EXPECT_TRUE(f->ActiveSelf());
    EXPECT_EQ(*CellData(3).Get<int32_t>(), 100);
    EXPECT_TRUE(panel->GetDataList()[0].IsNone());

    panel->Remove(AnyValue());  // a placeholder matches nothing
    EXPECT_EQ(panel->Elements().size(), 8u);

    panel->Clear();
    // The forced slots outlive the clearing, which is why the height is 3 * 10 = 30, while the
    // five data cells all become spare.
    EXPECT_EQ(panel->Elements().size(), 3u);
    EXPECT_FLOAT_EQ(panel->ContentHeight(), 30);
    for (engine::Object* f : forced)
        EXPECT_FALSE(f->ActiveSelf());
    EXPECT_EQ(panel->SpareCount(), 5u);
}

TEST_F(PooledScrollPanelTest, ReplaceKeepsTheCellsOfItemsThatStayAndMovesThem) {
    Make();
    std::vector<AnyValue> old;
    for (int i = 0; i < 10; ++i)
        old.emplace_back(std::make_shared<Rec>(i));
    panel->Set(old, false);
    IPooledScrollPanelItem* cell2 = CellOf(2);
    IPooledScrollPanelItem* cell5 = CellOf(5);
    shown.clear();

    // Equal records, not the same objects: 5 and 2 stay, in reverse order, among new ones.
    std::vector<AnyValue> fresh{AnyValue(std::make_shared<Rec>(5)), AnyValue(std::make_shared<Rec>(20)),
                                AnyValue(std::make_shared<Rec>(2)), AnyValue(std::make_shared<Rec>(21))};
    panel->Replace(fresh);
    ASSERT_EQ(panel->Elements().size(), 4u);
    // Cells follow their records: the one from slot 5 moves to slot 0 with its centre at -5, the
    // one from slot 2 stays in slot 2 at -25.
    EXPECT_EQ(CellOf(0), cell5);
    EXPECT_EQ(CellOf(2), cell2);
    EXPECT_FLOAT_EQ(cell5->transform().LocalPosition().y, -5);
    EXPECT_FLOAT_EQ(cell2->transform().LocalPosition().y, -25);
    EXPECT_EQ(BoundSlots(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(panel->GetDataList()[1], fresh[1]);
    EXPECT_EQ(CellCount(), 10);  // the eight cells let go were reused, none made
    EXPECT_EQ(panel->SpareCount(), 6u);
}

TEST_F(PooledScrollPanelTest, ReplaceGivesBackTheCellOfAnItemListedTwiceBeforeButOnceNow) {
    Make();
    const AnyValue twice(std::make_shared<Rec>(7));
    panel->Set({twice, AnyValue(std::make_shared<Rec>(7))}, false);
    // One new entry can keep only one of the two equal old ones; the other cell must become spare
    // and inactive rather than stay visible without a slot.
    panel->Replace({twice});
    EXPECT_EQ(BoundSlots(), (std::vector<int>{0}));
    EXPECT_EQ(panel->SpareCount(), 1u);
    int active = 0;
    for (Row* row : content->Owner().GetComponentsInChildren<Row>(true))
        active += row->Owner().ActiveSelf() ? 1 : 0;
    EXPECT_EQ(active, 1);
}

TEST_F(PooledScrollPanelTest, FindWithoutForcedSkipsSlotsOutOfViewAndWithForcedScrollsToThem) {
    Make();
    panel->Set(Ints(0, 100), false);
    ScrollToStart(400);  // rows 40 to 50
    auto is = [](std::initializer_list<int> wanted) {
        return [wanted](const AnyValue& d) {
            const int32_t* v = d.Get<int32_t>();
            return v && std::find(wanted.begin(), wanted.end(), *v) != wanted.end();
        };
    };
    // Slot 10 matches but has no cell, and without forcing the search goes on past it: in the next
    // call it reaches 45, which is in view.
    EXPECT_EQ(panel->Find(is({10}), false), nullptr);
    IPooledScrollPanelItem* later = panel->Find(is({10, 45}), false);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(*later->Data().Get<int32_t>(), 45);

    // Forcing scrolls slot 10 into the window first, so that it has a cell to return.
    IPooledScrollPanelItem* forced = panel->Find(is({10}), true);
    ASSERT_NE(forced, nullptr);
    EXPECT_EQ(*forced->Data().Get<int32_t>(), 10);
    EXPECT_EQ(CellOf(10), forced);
}

TEST_F(PooledScrollPanelTest, RemovingMovesQueuedIndicesDownAndAnAbsentItemChangesNothing) {
    Make([](PooledScrollPanel& p) { p.ShowTimeout = 0; });
    panel->Set(Ints(0, 100), false);
    Frame();
    panel->Remove(AnyValue(int32_t{999}));
    EXPECT_EQ(panel->Elements().size(), 100u);
    EXPECT_EQ(panel->QueuedIndices(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

    panel->Remove(AnyValue(int32_t{3}));
    EXPECT_EQ(panel->Elements().size(), 99u);
    EXPECT_FLOAT_EQ(panel->ContentHeight(), 990);
    // 4 … 10 moved up into 3 … 9, and the row that moved into the window joins the queue.
    EXPECT_EQ(panel->QueuedIndices(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    for (int i = 0; i < 10; ++i)
        Frame();
    // The data moved up along with the indices: with 3 gone, slot 3 carries 4 and slot 10 carries
    // 11.
    EXPECT_EQ(*CellData(3).Get<int32_t>(), 4);
    EXPECT_EQ(*CellData(10).Get<int32_t>(), 11);
}

TEST_F(PooledScrollPanelTest, ScrollToFindsTheObjectOrTheTypedMatch) {
    Make();
    auto rec = std::make_shared<Rec>(7);
    std::vector<AnyValue> data = Ints(0, 60);
    // Two equal records in different slots show which comparison was used: a search by object must
    // pass over 50 and reach 55, a search by test stops at 50.
    data[50] = AnyValue(std::make_shared<Rec>(7));  // equal to rec, but not it
    data[55] = AnyValue(rec);
    panel->Set(data, false);

    // The object itself at 55, five rows from the end: the window ends five rows before the content does.
    panel->ScrollTo(AnyValue(rec));
    EXPECT_EQ(panel->Top(), 4);
    int tested = 0;
    panel->ScrollTo(std::function<bool(const Rec*)>([&tested](const Rec* r) {
        ++tested;
        return r && r->id == 7;
    }));
    EXPECT_EQ(tested, 51);       // every slot up to the first match, the integers tested with none
    EXPECT_EQ(panel->Top(), 8);  // the equal record at 50
}

TEST_F(PooledScrollPanelTest, TenThousandItemsNeverTakeMoreThanThirteenCellsAndEachBindsAsItEnters) {
    // The view itself touches at most eleven slots; one more at either end from these offsets
    // makes the limit of thirteen.
    Make([](PooledScrollPanel& p) { p.ViewSizeOffsets = {-1, 1}; });
    panel->Set(Ints(0, 10000), false);
    std::set<int> everBound(shown.begin(), shown.end());
    int most = CellCount();
    // Steps of 7 are shorter than a row, so no row can be jumped over. The end, 99900, is the
    // content height of 100000 less the view's 100.
    for (float start = 0; start <= 99900; start += 7) {
        ScrollToStart(start);
        most = std::max(most, CellCount());
        // Every slot of the window has its own cell, bound to its own item.
        for (int i = panel->Top(); i <= panel->Bottom(); ++i) {
            ASSERT_NE(CellOf(i), nullptr) << "slot " << i << " at " << start;
            ASSERT_EQ(*CellData(i).Get<int32_t>(), i);
        }
    }
    everBound.insert(shown.begin(), shown.end());
    EXPECT_LE(most, 13);
    EXPECT_EQ(everBound.size(), 10000u);
    EXPECT_EQ(panel->Bottom(), 9999);
}

TEST_F(PooledScrollPanelTest, DisabledPanelStopsListeningToTheView) {
    Make();
    panel->Set(Ints(0, 100), false);
    panel->SetEnabled(false);
    // The view moves halfway down while the panel is disabled, yet the window has to stay at slot
    // 0. Once enabled again, the panel follows the next move, to the bottom.
    scroll->SetVerticalNormalizedPosition(0.5f);
    Frame();
    EXPECT_EQ(panel->Top(), 0);
    panel->SetEnabled(true);
    scroll->SetVerticalNormalizedPosition(0.0f);
    Frame();
    EXPECT_EQ(panel->Bottom(), 99);
}

}  // namespace
