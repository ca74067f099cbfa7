/*
 * Tests how a goods table spreads a queue's drops and its growing job over a fixed row of icons.
 * Board builds the table with its icons and the building's view, then activates it; from then on
 * each new drop list given to the queue reaches the table as an event. Shown turns the row into a
 * short string such as "AB-", so that a test can follow the slots from one list to the next.
 * Further tests cover the frame and stage arithmetic, failed starts, the waiting animation and the
 * enabled flag.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "entities/components/EntityDrop.h"
#include "entities/components/EntityJob.h"
#include "gui/windows/TableItem.h"
#include "screens/tables/ItemTableAnimated.h"
#include "screens/tables/ItemTableController.h"
#include "tests/entities/JobQueueFixture.h"
#include "world/EntityView.h"

namespace {

using Animation = ItemTableController::AnimationType;

// The sprite has no texture, as the tests only compare which sprite object an icon holds.
std::shared_ptr<engine::Sprite> Frame(const char* name) {
    return std::make_shared<engine::Sprite>(name, nullptr, engine::Rect(0, 0, 64, 64));
}

// A table of a few icons on a board that shows a building of the placements town.
class ItemTableControllerTest : public JobQueueFixture {
protected:
    // The defaults describe a plain table of three slots, so a test names only the settings in
    // which its board differs.
    struct Setup {
        size_t slots = 3;
        bool split = false;
        std::vector<std::shared_ptr<engine::Sprite>> frames;
        Animation animation = Animation::None;
        bool withView = true;
        bool started = true;
    };

    ItemTableController* Board(EntityBase* building, const Setup& setup) {
        engine::Object* board = engine::Object::Create("Board");
        // The board stays inactive while it is put together, so nothing on it starts before the
        // view, the icons and the settings are in place.
        board->SetActive(false);
        if (setup.withView) board->AddComponent<EntityView>()->Entity = building;
        for (size_t i = 0; i < setup.slots; ++i) {
            engine::Object* icon = engine::Object::Create("icon " + std::to_string(i + 1), board);
            icon->AddComponent<engine::SpriteRenderer>();
            icon->AddComponent<TableItem>();
        }
        auto* table = board->AddComponent<ItemTableController>();
        table->SplitDrop = setup.split;
        table->GrowthFrames = setup.frames;
        table->UseGrowthAnimation = !setup.frames.empty();
        table->Animation = setup.animation;
        board->SetActive(true);
        // The icons are listed before the first frame, so a test that asks for an unstarted board
        // can already read them.
        table->FindIcons();
        if (setup.started) Frames(1);
        return table;
    }
    static std::shared_ptr<EntityDrop> Drop(double count) { return std::make_shared<EntityDrop>(Def(kPlank), count); }
    static void GiveDrops(ComponentJobQueueData* queue, const ComponentJobQueueData::DropList& drops) {
        queue->SetDrop(&drops);
    }
    // What each slot shows: the index of the production in `known`, "-" when hidden.
    static std::string Shown(const ItemTableController* table,
                             const std::vector<std::shared_ptr<EntityProduction>>& known) {
        std::string text;
        for (const auto& ref : table->icons) {
            const TableItem* icon = ref.Get();
            const auto drop = icon ? icon->Drop() : nullptr;
            // "?" stands for a visible good that the caller did not list in `known`, so an
            // unexpected drop is not mistaken for an empty slot.
            std::string mark = "?";
            const bool visible = icon && icon->engine::Behaviour::Owner().ActiveSelf();
            if (!drop || !visible) mark = "-";
            for (size_t i = 0; i < known.size(); ++i)
                if (drop && drop == known[i] && visible) mark = std::string(1, static_cast<char>('A' + i));
            text += mark;
        }
        return text;
    }

    EntityBase* mill = Made("sawmill");
};

TEST_F(ItemTableControllerTest, SlotsKeepTheirGoodsAndNewGoodsTakeTheFreeSlots) {
    ComponentJobQueueData* queue = QueueOf(mill);
    const auto a = Drop(2), b = Drop(1), c = Drop(1), d = Drop(1), e = Drop(3);
    ItemTableController* plain = Board(mill, {});
    GiveDrops(queue, {a});
    EXPECT_EQ(Shown(plain, {a, b}), "A--");
    GiveDrops(queue, {a, b});
    EXPECT_EQ(Shown(plain, {a, b}), "AB-") << "a finished job adds its drop after the waiting one";
    GiveDrops(queue, {b, a});
    EXPECT_EQ(Shown(plain, {a, b}), "AB-") << "the icons do not jump";
    GiveDrops(queue, {a, b, c, d});
    EXPECT_EQ(Shown(plain, {a, b, c, d}), "ABC") << "the surplus waits";
    // Drop a is missing from this list but still has two units, so it keeps its slot and d goes on
    // waiting.
    GiveDrops(queue, {b, c, d});
    EXPECT_EQ(Shown(plain, {a, b, c, d}), "ABC") << "goods that left the list stay while they have units";
    // With no units left, a gives up the first slot at the next event, and d, the only listed drop
    // without a slot, moves in.
    a->Count = 0;
    GiveDrops(queue, {b, c, d});
    EXPECT_EQ(Shown(plain, {a, b, c, d}), "DBC") << "a freed slot takes the next one";
    c->Count = 0;
    d->Count = 0;
    // The empty c and d free their slots, and the second mention of b must not fill one of them.
    GiveDrops(queue, {b, b});
    EXPECT_EQ(Shown(plain, {a, b, c, d}), "-B-") << "a drop listed twice is one drop";

    // The first board goes, so that only the split one listens to the queue. The queue still lists
    // b, which is emptied so that it takes no slot on the new board.
    engine::DestroyNow(&plain->Owner());
    b->Count = 0;
    ItemTableController* split = Board(mill, {.slots = 4, .split = true});
    GiveDrops(queue, {e});
    EXPECT_EQ(Shown(split, {e}), "AAA-");
    // Three units filled three slots; with two left, the third slot is the one to hide.
    e->Count = 2;
    GiveDrops(queue, {e});
    EXPECT_EQ(Shown(split, {e}), "AA--") << "the surplus slots of a shrunken drop hide from the later slots on";
    GiveDrops(queue, {});
    EXPECT_EQ(Shown(split, {e}), "AA--") << "a slot whose goods left the list stays while they have units";
    e->Count = 0;
    GiveDrops(queue, {});
    EXPECT_EQ(Shown(split, {e}), "----");
}

TEST_F(ItemTableControllerTest, GrowthFramesAndStageIndicesStayInsideTheirLists) {
    // A frame floors the share of the job left, a stage truncates it; both end on the last entry, also with more
    // entries than seconds at timer 0 and for a job without a length.
    struct Case {
        int64_t timer;
        int32_t length;
        size_t entries;
        std::optional<int32_t> frame, stage;
    };
    // For a positive length the expected index is the last index minus the floored share of it
    // that is still left, and never below 0. With 5 of 10 seconds left and 4 entries, 0.5 * 3 =
    // 1.5 floors to 1, and 3 - 1 gives 2. A timer of 40 for a length of 10 would give -9 and is
    // held at 0. A length of zero or less gives the last entry, and an empty list gives no index.
    for (const Case& c :
         {Case{10, 10, 4, 0, 0}, Case{5, 10, 4, 2, 2}, Case{1, 10, 4, 3, 3}, Case{0, 10, 4, 3, 3}, Case{7, 10, 3, 1, 1},
          Case{4, 10, 3, 2, 2}, Case{0, 2, 5, 4, 4}, Case{0, 0, 4, 3, 3}, Case{3, -1, 4, 3, 3}, Case{40, 10, 4, 0, 0},
          Case{5, 10, 0, std::nullopt, std::nullopt}, Case{0, 0, 0, std::nullopt, std::nullopt}}) {
        const std::string what = "timer " + std::to_string(c.timer) + " of " + std::to_string(c.length) + ", " +
                                 std::to_string(c.entries) + " entries";
        EXPECT_EQ(ItemTableController::GrowthFrameIndex(c.timer, c.length, c.entries), c.frame) << what;
        EXPECT_EQ(ItemTableAnimated::StageIndex(c.timer, c.length, c.entries), c.stage) << what;
    }
}

TEST_F(ItemTableControllerTest, TheGrowingJobTakesTheFirstFreeSlotAndAdvancesThroughTheFrames) {
    const std::vector<std::shared_ptr<engine::Sprite>> frames{Frame("0"), Frame("1"), Frame("2"), Frame("3")};
    ComponentJobQueueData* queue = QueueOf(mill);
    const auto waiting = Drop(1);
    // The drop is in the queue before the table exists, so the table has to pick it up at its
    // start and not through an event.
    GiveDrops(queue, {waiting});
    ItemTableController* table = Board(mill, {.frames = frames});
    EXPECT_EQ(Shown(table, {waiting}), "A--");
    queue->AddJob(10, kPlank, 1);
    Pass(0);
    const EntityJob* job = queue->GetCurrentJob();
    ASSERT_NE(job, nullptr);
    TableItem* growing = table->icons[1].Get();
    EXPECT_EQ(growing->Drop().get(), job) << "the job takes the first free slot";
    EXPECT_EQ(growing->sprite->GetSprite(), frames[0]);
    // Five seconds are left of ten, which gives frame 2; after four more, one second is left and
    // the last frame shows.
    Pass(5);
    EXPECT_EQ(growing->sprite->GetSprite(), frames[2]) << "timer " << job->Timer();
    Pass(4);
    EXPECT_EQ(growing->sprite->GetSprite(), frames[3]);
    // The job's end frees the slot it grew in, and its drop, second in the queue's list, appears
    // in that same slot.
    Pass(2);
    EXPECT_EQ(queue->GetCurrentJob(), nullptr);
    ASSERT_EQ(queue->GetDrop().size(), 2u);
    EXPECT_EQ(Shown(table, {waiting, queue->GetDrop()[1]}), "AB-") << "the finished drop takes the freed slot";
}

TEST_F(ItemTableControllerTest, TheThreeStartFailuresRemoveTheTable) {
    struct Case {
        const char* what;
        size_t slots;
        bool withView;
        EntityBase* building;
        std::vector<std::string> errors;
    };
    // A board without a view is removed without an error message, while the other two failures log
    // one each.
    for (const Case& c :
         {Case{"no icons", 0, true, mill, {"The item table on Board lists no icons"}},
          Case{"no view", 2, false, mill, {}},
          Case{"no queue", 2, true, nullptr, {"Item Table Error! Entity does not have ComponentJobQueueData"}}}) {
        engine::LogCapture log;
        // The board is left unstarted, so that references to the table and its icons can be taken
        // before the start removes the table.
        ItemTableController* table = Board(c.building, {.slots = c.slots, .withView = c.withView, .started = false});
        // The reference reads as null once its table is destroyed, where the plain pointer would
        // dangle.
        engine::Ref<ItemTableController> kept(table);
        std::vector<engine::Ref<TableItem>> icons(table->icons.begin(), table->icons.end());
        Frames(2);
        EXPECT_EQ(log.Errors(), c.errors) << c.what;
        EXPECT_EQ(kept.Get(), nullptr) << c.what;
        for (const auto& icon : icons)
            EXPECT_FALSE(icon->engine::Behaviour::Owner().ActiveSelf()) << c.what << ": the icons are hidden";
    }
}

TEST_F(ItemTableControllerTest, TheWaitingAnimationBeginsWithTheSecondSlotAndComesBackWithNewGoods) {
    ComponentJobQueueData* queue = QueueOf(mill);
    ItemTableController* table = Board(mill, {.animation = Animation::Jumping});
    EXPECT_FALSE(table->AnimRoutine.IsRunning()) << "nothing waits";
    const auto first = Drop(1), third = Drop(1), between = Drop(1);
    GiveDrops(queue, {first, between, third});
    EXPECT_TRUE(table->AnimRoutine.IsRunning());
    // The middle slot is emptied and the index set to 0, so that the search has something to skip.
    // It moves on before it looks: from 0 past the empty 1 to 2, then round to 0, then past 1 to 2
    // again.
    table->icons[1]->Reset();
    table->DropIndex = 0;
    std::vector<engine::Object*> order;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(table->GetDrop());
        order.push_back(table->trans.Get());
    }
    const auto object = [&](size_t i) { return &table->icons[i]->engine::Behaviour::Owner(); };
    EXPECT_EQ(order, (std::vector<engine::Object*>{object(2), object(0), object(2)}));

    // A jump moves the icon and puts it back where it stood.
    table->AnimStop();
    table->icons[1]->Set(between);
    const engine::Vector3 rest = object(0)->GetTransform().LocalPosition();
    table->AnimStart();
    float highest = rest.y;
    // At the fixture's pace 250 frames make five seconds. The highest point of all icons is kept,
    // since it is not fixed which of them jumps first.
    for (int frame = 0; frame < 250; ++frame) {
        Frames(1);
        for (size_t i = 0; i < 3; ++i)
            highest = std::max(highest, object(i)->GetTransform().LocalPosition().y);
    }
    EXPECT_GT(highest, rest.y + 0.05f) << "some icon jumped within five seconds";

    GiveDrops(queue, {});
    // The routine gets time to finish a jump it has begun, so that the icons are back in place
    // when their height is checked.
    Frames(200);
    EXPECT_FALSE(table->AnimRoutine.IsRunning()) << "no goods, no animation";
    // The icons were all created without a position of their own, so the height of the first
    // serves for each.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(object(i)->GetTransform().LocalPosition().y, rest.y);
    GiveDrops(queue, {Drop(1)});
    EXPECT_TRUE(table->AnimRoutine.IsRunning()) << "new goods start it again";
}

TEST_F(ItemTableControllerTest, FlagsReachEverySlotAndADisabledTableHearsNothing) {
    ItemTableController* table = Board(mill, {});
    table->IsClickable(true);
    // The flag is inverted on its way to the icons: disabling with true makes their AutoScale read
    // false.
    table->DisableAutoScale(true);
    for (const auto& icon : table->icons) {
        EXPECT_TRUE(icon->IsClickable());
        EXPECT_FALSE(icon->AutoScale());
        EXPECT_EQ(icon->Owner.Get(), table);
    }
    // Disabling ends the subscription, so the drop given next must leave the first icon empty;
    // enabling takes it up again.
    table->SetEnabled(false);
    EXPECT_FALSE(table->isSubscribed);
    GiveDrops(QueueOf(mill), {Drop(1)});
    EXPECT_EQ(table->icons[0]->Drop(), nullptr);
    table->SetEnabled(true);
    EXPECT_TRUE(table->isSubscribed);
    GiveDrops(QueueOf(mill), {Drop(1)});
    EXPECT_NE(table->icons[0]->Drop(), nullptr);
}

}  // namespace
