/*
 * Checks PlayerItems, which keeps a player's counted items in storages of limited size. Adding
 * picks the item's storage, applies the limit under a ProcessMethod and raises a fixed sequence of
 * events; inside an effect batch the last of them, the end event, is recorded to be played later.
 * Payments are checked as a whole before anything is taken. Batches and the global events are
 * static, so they are shared between players. The players here start from GoodsAndMain, with goods
 * as storage 0 and main as storage 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ItemsFixture.h"
#include "world/MapObject.h"

namespace {

using Names = std::vector<std::string>;
using Method = PlayerItems::ProcessMethod;

class PlayerItemsTest : public ItemsFixture {};

// A goods storage of size value 99 (capacity 100) holding `held` planks.
TEST_F(PlayerItemsTest, TheCapacityLimitUnderEachMethod) {
    struct Case {
        double held;
        Method method;
        double amount;
        bool added;
        double total;
        // Kept apart from added because the two answers differ on an exact fit: with 95 held,
        // Reject adds 5 to reach 100, while CanAddItem says no.
        bool canAdd;
    };
    // From 95 held, asking for 10 gives 100 under Truncate, still 95 under Reject and 105 under
    // NoCheck. Truncate on a full storage has nothing to add and answers false.
    const Case cases[] = {
        {95, Method::Truncate, 10, true, 100, true},   {95, Method::Reject, 10, false, 95, false},
        {95, Method::Reject, 5, true, 100, false},     {95, Method::NoCheck, 10, true, 105, true},
        {100, Method::Truncate, 1, false, 100, false}, {99, Method::Truncate, 5, true, 100, true},
    };
    Player* player = MakeItemsPlayer(GoodsAndMain(99));
    PlayerItems& items = *player->Items;
    PlayerItems::Storage& goods = *items.GetStorage(kPlank);
    ItemEvents events(items);
    for (const Case& c : cases) {
        // Each case starts from an emptied storage, filled with NoCheck so that the starting
        // amount is not itself subject to the limit. The event log is cleared after that.
        goods.Clear();
        goods.Add(kPlank, c.held, Method::NoCheck);
        events.lines.clear();
        const std::string label = ItemEvents::Text(static_cast<int32_t>(c.held), c.amount) + " method " +
                                  EnumInfo::Of<Method>().Format(static_cast<int64_t>(c.method));
        EXPECT_EQ(items.CanAddItem(kPlank, c.amount, c.method), c.canAdd) << label;
        EXPECT_EQ(items.AddItem(kPlank, c.amount, nullptr, c.method), c.added) << label;
        EXPECT_EQ(items.ItemCount(kPlank), c.total) << label;
        EXPECT_EQ(goods.CurrentAmount(), c.total) << label;
        // A cut gain still reports what was asked for.
        if (c.added) {
            ASSERT_FALSE(events.lines.empty()) << label;
            // Compares only the start of the line, since a first gain adds " first" to its end.
            EXPECT_EQ(events.lines.back().rfind("end 7 " + InvariantNumber::Format(c.amount) + " Normal", 0), 0u);
        } else {
            EXPECT_TRUE(events.lines.empty()) << label;
        }
    }
}

TEST_F(PlayerItemsTest, AmountsAreRoundedHalfToEvenAndWeightlessItemsNeverCount) {
    Player* player = MakeItemsPlayer(GoodsAndMain(9));
    PlayerItems& items = *player->Items;
    // 2.5 rounds to 2 and 3.5 to 4, which makes 6. Removing 0.4 rounds to 0 and succeeds without a
    // change, but still needs an entry to take from.
    EXPECT_TRUE(items.AddItem(kPlank, 2.5));
    EXPECT_EQ(items.ItemCount(kPlank), 2.0);
    EXPECT_TRUE(items.AddItem(kPlank, 3.5));
    EXPECT_EQ(items.ItemCount(kPlank), 6.0);
    EXPECT_TRUE(items.RemoveItem(kPlank, 0.4));
    EXPECT_EQ(items.ItemCount(kPlank), 6.0);
    EXPECT_FALSE(items.RemoveItem(kApple, 0.4)) << "no entry to take from";

    PlayerItems::Storage& main = *items.GetStorage(kCoin);
    main.Size.valueBase = -1;  // capacity 0: only weightless items get in
    // Coins weigh nothing, so they pass a limit of 0 even under Reject. ItemCount follows them,
    // 5000 - 1000 = 4000, while CurrentAmount stays at 0.
    EXPECT_TRUE(items.AddItem(kCoin, 5000, nullptr, Method::Reject));
    EXPECT_TRUE(items.CanAddItem(kCoin, 1e9, Method::Reject));
    EXPECT_EQ(main.CurrentAmount(), 0.0);
    EXPECT_TRUE(items.RemoveItem(kCoin, 1000));
    EXPECT_EQ(main.CurrentAmount(), 0.0);
    EXPECT_EQ(items.ItemCount(kCoin), 4000.0);
    // The noted disagreement over a storage without room: CanAdd lets the chip pass, Add refuses it.
    EXPECT_TRUE(items.CanAddItem(kChip, 1, Method::Reject));
    EXPECT_FALSE(items.AddItem(kChip, 1, nullptr, Method::Reject));
}

TEST_F(PlayerItemsTest, AnUnknownMethodIsRefusedWithItsNumber) {
    Player* player = MakeItemsPlayer(GoodsAndMain(9));
    engine::LogCapture log;
    EXPECT_FALSE(player->Items->CanAddItem(kPlank, 1, static_cast<Method>(7)));
    EXPECT_EQ(log.Errors(), (Names{"Unknown method: 7"}));
    // AddItem depends on the method only when the amount does not fit: 20 against a capacity of 10
    // is refused, and 5 goes in with the same unknown method. CanAddItem above refuses even a
    // single plank.
    EXPECT_FALSE(player->Items->AddItem(kPlank, 20, nullptr, static_cast<Method>(7)));
    EXPECT_TRUE(player->Items->AddItem(kPlank, 5, nullptr, static_cast<Method>(7)));
}

TEST_F(PlayerItemsTest, ATightStorageCountsElementsOrWholeAmounts) {
    Player* player = MakeItemsPlayer(GoodsAndMain(4));
    PlayerItems& items = *player->Items;
    // Planks and boosters share the goods storage, and the weightless coins are not counted. Under
    // Reject the 2.9 counts as 2, not rounded up to 3 as adding it would be.
    const std::vector<Item> list{{kPlank, 2.9}, {kBooster, 2}, {kPlank, 1}, {kCoin, 500}};
    // Truncate: one unit per element, 3; Reject: 2 + 2 + 1 = 5 against a size of 4.
    EXPECT_EQ(items.GetStorageTight(&list, Method::Truncate), nullptr);
    EXPECT_EQ(items.GetStorageTight(&list, Method::Reject), items.GetStorage(kPlank));
    EXPECT_EQ(items.GetStorageTight(&list, Method::NoCheck), nullptr);
    EXPECT_FALSE(items.CanAddItems(&list, Method::Reject));
    // The list is judged before its first element goes in, so even the coins, which belong to
    // another storage and need no room, stay out.
    EXPECT_FALSE(items.AddItems(&list, nullptr, Method::Reject));
    EXPECT_EQ(items.ItemCount(kCoin), 0.0) << "nothing of a refused list is added";
    // Held amounts now count too: 2 + 3 elements is over the size of 4. For a single item, 2 + 3
    // is tight and 2 + 2 is not, so the measure is the size value 4 and not the capacity of 5.
    items.AddItem(kPlank, 2, nullptr, Method::NoCheck);
    EXPECT_EQ(items.GetStorageTight(&list, Method::Truncate), items.GetStorage(kPlank));
    EXPECT_EQ(items.GetStorageTight(kPlank, 3, Method::Reject), items.GetStorage(kPlank));
    EXPECT_EQ(items.GetStorageTight(kPlank, 2, Method::Reject), nullptr);
}

TEST_F(PlayerItemsTest, LookupsAnswerByIdAndName) {
    Player* player = MakeItemsPlayer(GoodsAndMain(99), {{kCoin, 100}, {kPlank, 3}});
    PlayerItems& items = *player->Items;
    // An id or a name that matches nothing falls back to the first storage, so these lookups give
    // a usable storage and not null.
    EXPECT_EQ(items.GetStorage(-1), &items.Storages[0]);
    EXPECT_EQ(items.GetStorage(500), &items.Storages[0]);
    EXPECT_EQ(items.GetStorage("main"), &items.Storages[1]);
    EXPECT_EQ(items.GetStorage(""), &items.Storages[0]);
    EXPECT_EQ(items.GetStorage("nowhere"), &items.Storages[0]);
    EXPECT_EQ(items.ItemCount("plank"), 3.0);
    EXPECT_EQ(items.GetItem("nothing"), nullptr);
    // The order matters here: GetItem only looks and answers null, whereas Gems() creates an entry
    // of 0 that later lookups find.
    EXPECT_EQ(items.GetItem(kGem), nullptr);
    EXPECT_EQ(items.Gems()->Count(), 0.0);
    EXPECT_EQ(items.GetItem(kGem), items.Gems()) << "the forced entry stays";
    EXPECT_EQ(items.Coins()->Count(), 100.0);
    EXPECT_EQ(items.Storages[1].GetItem("coin"), items.Coins());
    EXPECT_EQ(items.ItemCount(500), 0.0);
    EXPECT_FALSE(items.RemoveItem(500, 1));
    EXPECT_TRUE(items.CanRemoveItem(kCoin, 100));
    EXPECT_FALSE(items.CanRemoveItem(nullptr));

    // 130 - 100 = 30 is missing; when enough is held the answer is 0, never negative. An item
    // without a definition, such as id 99 below, counts as nothing missing.
    EXPECT_EQ(items.NotEnought(kCoin, 130), 30.0);
    EXPECT_EQ(items.NotEnought(kCoin, 30), 0.0);
    const Item none(99, 5);
    EXPECT_EQ(items.NotEnought(&none), 0.0);
    // The two coin elements make 130 against 100 held, so 30 are missing; 2 planks of 3 are
    // covered, and all 4 gems are missing. The result keeps one element per missing id, in the
    // order of the price.
    const std::vector<Item> price{{kPlank, 2}, {kCoin, 80}, {kGem, 4}, {kCoin, 50}};
    const auto missing = items.NotEnought(&price);
    ASSERT_TRUE(missing);
    ASSERT_EQ(missing->size(), 2u);
    EXPECT_EQ((*missing)[0].id(), kCoin);
    EXPECT_EQ((*missing)[0].Count(), 30.0) << "both coin amounts are summed";
    EXPECT_EQ((*missing)[1].id(), kGem);
    const std::vector<Item> affordable{{kPlank, 2}, {kCoin, 80}};
    EXPECT_FALSE(items.NotEnought(&affordable)) << "none, not an empty list";
}

TEST_F(PlayerItemsTest, AddingOutsideTheItemTableFailsAndRaisesNothing) {
    Player* player = MakeItemsPlayer(GoodsAndMain(99));
    PlayerItems& items = *player->Items;
    ItemEvents events(items);
    engine::LogCapture log;
    // Ids are checked at both ends of the item table, and the overload taking an Item goes through
    // the same check. Each refused call logs one error.
    EXPECT_FALSE(items.AddItem(-2, 5));
    EXPECT_FALSE(items.AddItem(12, 5));
    const Item outside(12, 5);
    EXPECT_FALSE(items.AddItem(&outside));
    EXPECT_EQ(log.Errors(), (Names{"Item with ID -2 is out of bounds", "Item with ID 12 is out of bounds",
                                   "Item with ID 12 is out of bounds"}));
    EXPECT_TRUE(events.lines.empty());
    // A refused add must not leave even an entry of 0 behind.
    for (PlayerItems::Storage& storage : items.Storages)
        EXPECT_TRUE(storage.Items.empty());
}

TEST_F(PlayerItemsTest, APriceWithARepeatedItemIsPaidWholeOrNotAtAll) {
    Player* player = MakeItemsPlayer(GoodsAndMain(99), {{kCoin, 100}});
    PlayerItems& items = *player->Items;
    ItemEvents events(items);
    // Each 60 alone is covered by the 100 coins, but together they need 120. Checking element by
    // element would take the first 60 before failing on the second.
    const std::vector<Item> twice{{kCoin, 60}, {kCoin, 60}};
    EXPECT_FALSE(items.CanRemoveItems(&twice));
    EXPECT_FALSE(items.RemoveItems(&twice));
    EXPECT_EQ(items.ItemCount(kCoin), 100.0);
    EXPECT_TRUE(events.lines.empty());
    // 60 + 40 uses up exactly the 100 held. The gem element asks for 0, so the missing gem entry
    // does not block the payment.
    const std::vector<Item> whole{{kCoin, 60}, {kGem, 0}, {kCoin, 40}};
    EXPECT_TRUE(items.CanRemoveItems(&whole));
    EXPECT_TRUE(items.RemoveItems(&whole));
    EXPECT_EQ(items.ItemCount(kCoin), 0.0);
    // The sum is used only for the check; the elements are then paid one at a time, each with its
    // own events.
    EXPECT_EQ(std::count(events.lines.begin(), events.lines.end(), "end 0 -60 Normal"), 1);
    EXPECT_EQ(events.lines.back(), "end 0 -40 Normal");
    EXPECT_TRUE(items.CanRemoveItems(nullptr));
}

TEST_F(PlayerItemsTest, TheFourEventsComeInOrderAndOnlyTheFirstGainIsFirst) {
    Player* player = MakeItemsPlayer(GoodsAndMain(99));
    PlayerItems& items = *player->Items;
    ItemEvents events(items);
    // The global events fire for any player's items, so they pass the player first and a listener
    // has to compare it.
    std::vector<std::string> relays;
    PlayerItems::ItemsUpdatedEventGlobal.Subscribe([&](Player* p, int32_t id, double count) {
        relays.push_back((p == player ? "own " : "other ") + ItemEvents::Text(id, count));
    });
    PlayerItems::ItemUpdatedEventEndGlobal.Subscribe(
        [&](Player* p, int32_t id, double, engine::Object*, DisplayType, bool first) {
            relays.push_back((p == player ? "own end " : "other end ") + InvariantNumber::Format(id) +
                             (first ? " first" : ""));
        });
    engine::Object* farm = engine::Object::Create("Farm");
    // The source reaches the "global" and "end" lines, and the display type shows on the "end"
    // line alone. Removals report a negative amount and are never marked first.
    EXPECT_TRUE(items.AddItem(kPlank, 3, farm, Method::Truncate, DisplayType::Popup));
    EXPECT_TRUE(items.AddItem(kPlank, 2, farm));
    EXPECT_TRUE(items.RemoveItem(kPlank, 4, nullptr, DisplayType::Drop));
    EXPECT_EQ(events.lines, (Names{"global 7 3 from Farm", "items 7 3", "override 7 3", "end 7 3 Popup first from Farm",
                                   "global 7 2 from Farm", "items 7 2", "override 7 2", "end 7 2 Normal from Farm",
                                   "global 7 -4", "items 7 -4", "override 7 -4", "end 7 -4 Drop"}));
    EXPECT_EQ(relays, (Names{"own 7 3", "own end 7 first", "own 7 2", "own end 7", "own 7 -4", "own end 7"}));
}

TEST_F(PlayerItemsTest, BatchesHoldBackOnlyTheEndEventsAndNestInnermostFirst) {
    Player* player = MakeItemsPlayer(GoodsAndMain(99));
    PlayerItems& items = *player->Items;
    ItemEvents events(items);
    int executed = 0;
    PlayerItems::CallOnEffect([&] { ++executed; });  // no batch open: dropped
    // Batches nest like a stack: the plank and the second callback belong to the outer one, the
    // chip to the inner one, and EffectDelayEnd hands back the innermost still open.
    PlayerItems::EffectDelayBegin();
    PlayerItems::CallOnEffect([&] { ++executed; });
    items.AddItem(kPlank, 1);
    PlayerItems::EffectDelayBegin();
    // The display type is settled while the item is added, so turning hide off afterwards does not
    // change the recorded Hidden.
    events.hide = true;
    items.AddItem(kChip, 5);
    events.hide = false;
    EXPECT_TRUE(PlayerItems::EffectDelayActive());
    const PlayerItems::EffectStackPtr inner = PlayerItems::EffectDelayEnd();
    const PlayerItems::EffectStackPtr outer = PlayerItems::EffectDelayEnd();
    EXPECT_FALSE(PlayerItems::EffectDelayActive());
    // With no batch open the answer is null, so a caller has to check it before use.
    EXPECT_EQ(PlayerItems::EffectDelayEnd(), nullptr);
    // Counts and the first three events are not delayed; only the "end" lines are absent.
    EXPECT_EQ(events.lines,
              (Names{"global 7 1", "items 7 1", "override 7 1", "global 4 5", "items 4 5", "override 4 5"}));
    ASSERT_EQ(inner->Stack.size(), 1u);
    EXPECT_EQ((*inner)[0]->ID, kChip);
    EXPECT_EQ((*inner)[0]->Type, DisplayType::Hidden) << "the override reaches the record";
    EXPECT_TRUE((*inner)[0]->IsFirstItem);
    // An index past the last record answers null.
    EXPECT_EQ((*inner)[1], nullptr);
    ASSERT_EQ(outer->Stack.size(), 1u);
    EXPECT_EQ((*outer)[0]->ID, kPlank);

    events.lines.clear();
    items.EffectDelayExecute(outer);
    // Finished batches can be played in any order and more than once. Their end events repeat each
    // time, but a callback is used up by the first run.
    items.EffectDelayExecute(inner);
    items.EffectDelayExecute(outer);
    EXPECT_EQ(events.lines, (Names{"end 7 1 Normal first", "end 4 5 Hidden first", "end 7 1 Normal first"}));
    EXPECT_EQ(executed, 1) << "the batch's callback runs once";
    // Plays an end event directly, with the given type and first flag, when no batch is open.
    items.EffectPlay(kGem, 2, nullptr, DisplayType::Fountain, false);
    EXPECT_EQ(events.lines.back(), "end 1 2 Fountain");
}

TEST_F(PlayerItemsTest, AStorageUpgradePaysPuffsAndTellsItsListeners) {
    std::vector<PlayerItems::Storage> storages = GoodsAndMain(49);
    // The size value goes from 49 to 74 in one step. MaxCapacity is one more than the size, 50 and
    // then 75, while NextSize gives the bare 74.
    storages[0].Size.valueIncrement = 25;
    storages[0].Size.UpgradeItems = {{0, true, {{kCoin, 200}}}};
    Player* player = MakeItemsPlayer(storages, {{kCoin, 300}});
    PlayerItems::Storage& goods = *player->Items->GetStorage("goods");
    EXPECT_EQ(goods.MaxCapacity(), 50);
    EXPECT_EQ(goods.NextSize(), 74);
    ASSERT_TRUE(goods.UpgradePrice());
    EXPECT_EQ(goods.UpgradePrice()->front().Count(), 200.0);

    engine::Object* warehouse = engine::Object::Create("Warehouse");
    // The puff is expected at this object's place, so it is moved off the origin to make the
    // position check mean something.
    warehouse->GetTransform().SetPosition({2, 0, 3});
    auto* map = warehouse->AddComponent<MapObject>();
    std::vector<std::string> seen;
    PlayerItems::Storage::OnStorageUpdate.Subscribe([&](PlayerItems::Storage* s, MapObject* m) {
        seen.push_back(s->Key() + (m == map ? " at the warehouse" : ""));
    });
    goods.Size.OnUpgrade.Subscribe([&](int32_t level) { seen.push_back("level " + InvariantNumber::Format(level)); });
    // A successful upgrade first raises the level, then tells the storage listeners with the same
    // map object, and calls the given callback last.
    EXPECT_TRUE(goods.TryUpgrade(map, [&] { seen.push_back("done"); }));
    EXPECT_EQ(goods.StorageLevel(), 1);
    EXPECT_EQ(goods.MaxCapacity(), 75);
    EXPECT_EQ(player->Items->ItemCount(kCoin), 100.0);
    ASSERT_EQ(effects.played.size(), 1u);
    EXPECT_EQ(effects.played[0].name, "Puff");
    EXPECT_EQ(effects.played[0].position.z, 3.0f);
    EXPECT_EQ(seen, (Names{"level 1", "goods at the warehouse", "done"}));
    // The second level costs 400 coins; 100 are left.
    EXPECT_FALSE(goods.TryUpgrade(nullptr, [&] { seen.push_back("again"); }));
    EXPECT_EQ(goods.StorageLevel(), 1);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(PlayerItemsTest, ListHelpersMergeByIdAndGrowStoragesToTheirContents) {
    std::vector<Item> list{{kCoin, 10}};
    // Coins merge into the existing 10 and make 15, and gems are appended. The undefined id 99
    // takes a place as id -1 when it comes in a list, but is skipped when passed alone below.
    const std::vector<Item> more{{kCoin, 5}, {kGem, 2}, {99, 1}};
    PlayerItems::AddItemsToListWithoutDuplicates(&more, list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Count(), 15.0);
    EXPECT_EQ(list[2].id(), -1) << "an element without a definition joins as nothing";
    const Item gems(kGem, 3);
    PlayerItems::AddItemsToListWithoutDuplicates(&gems, list);
    EXPECT_EQ(list[1].Count(), 5.0);
    const Item none(99, 1);
    PlayerItems::AddItemsToListWithoutDuplicates(&none, list);
    PlayerItems::AddItemsToListWithoutDuplicates(static_cast<const std::vector<Item>*>(nullptr), list);
    EXPECT_EQ(list.size(), 3u);
    // The factor acts as an added share: 1.0 turns 15 into 30. A factor of -1.0 leaves the counts
    // as they are instead of emptying them.
    PlayerItems::MultResources(list, 1.0);
    EXPECT_EQ(list[0].Count(), 30.0);
    PlayerItems::MultResources(list, -1.0);
    EXPECT_EQ(list[0].Count(), 30.0);

    std::vector<PlayerItems::Storage> storages = GoodsAndMain(9);
    storages[0].Size.valueIncrement = 10;
    Player* player = MakeItemsPlayer(storages, {{kPlank, 35}});
    // The sizes of goods run 9, 19, 29, 39, so level 3 is the first that holds the 35 planks.
    player->Items->RecalcStorage(10);
    EXPECT_EQ(player->Items->GetStorage("goods")->StorageLevel(), 3) << "9 + 3 * 10 holds 35";
    EXPECT_EQ(player->Items->GetStorage("main")->StorageLevel(), 0) << "a size that never grows is left alone";
}

// A part of the profile that asks for items, recording nothing but what it is told to ask.
class RecordingRequester : public engine::Behaviour, public PlayerItems::IItemRequester {
public:
    // Indexed by item id; a test sets the amount to ask for, and ids past the end ask for nothing.
    std::vector<double> wanted = std::vector<double>(11, 0.0);
    // Asked for every id of the item table, which grows with the content.
    double GetItemRequested(int32_t id) override {
        // The cast turns a negative id into a very large index, so the one comparison covers both
        // ends.
        return static_cast<size_t>(id) < wanted.size() ? wanted[static_cast<size_t>(id)] : 0.0;
    }
};

TEST_F(PlayerItemsTest, RequestersOnTheHoldersAreCountedOnTheirUpdatesAndALoadResetsThem) {
    RecordingRequester* first = nullptr;
    RecordingRequester* second = nullptr;
    // Runs while the player is being built and before it wakes, so the requesters are already in
    // place when the items part looks for them. One sits on a child holder, the other on the
    // player object itself.
    beforeWake = [&](engine::Object& player) {
        first = player.Find("Quests")->AddComponent<RecordingRequester>();
        second = player.AddComponent<RecordingRequester>();
    };
    Player* player = MakeItemsPlayer(GoodsAndMain(9));
    PlayerItems& items = *player->Items;
    EXPECT_EQ(items.GetItemRequested(kPlank), 0.0);
    first->wanted[kPlank] = 3;
    second->wanted[kPlank] = 2;
    EXPECT_EQ(items.GetItemRequested(kPlank), 0.0) << "counted only when a requester says it changed";
    // One requester's update recounts them all: 3 + 2 = 5, although the second never reported a
    // change.
    Extensions::Execute(first->OnUpdate);
    EXPECT_EQ(items.GetItemRequested(kPlank), 5.0);
    EXPECT_EQ(items.GetItemRequested(500), 0.0);
    // Asks this one requester directly, so the answer is its own 3 and not the sum.
    EXPECT_EQ(PlayerItems::GetItemRequested(first, kPlank), 3.0);
    player->Load(std::nullopt, true);
    // The requesters still want 3 and 2, but the load has dropped the count, and it stays at 0
    // until one of them reports an update.
    EXPECT_EQ(items.GetItemRequested(kPlank), 0.0);
    // Gives the load started above the frames to run to its end before the fixture is torn down.
    Frames(5);
}

}  // namespace
