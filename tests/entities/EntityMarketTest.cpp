/*
 * Checks how EntityMarket turns farms picked for harvest into candies and lootboxes. A test makes
 * a market and earning farms, picks farms with AddFarmsToList and calls StartHarvest; the reward
 * is then paid at once or, when a harvest quest begins, kept pending in the success_ fields. The
 * fixture writes market events and item changes down as text lines, so whole sequences can be
 * compared. Set-up adds lines too, which is why tests often call TakeEvents and paid.clear() just
 * before the step they check.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "FarmFixture.h"
#include "engine/anim/SpawnPool.h"
#include "engine/log/Log.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "entities/buildings/EntityBuilderDeliveryView.h"
#include "entities/buildings/EntityMarket.h"
#include "foundation/InvariantNumber.h"
#include "gui/controls/HoldButton.h"
#include "screens/drop/DropAnimator.h"
#include "scripting/CBQuestManager.h"
#include "scripting/quests/QuestDatabase.h"
#include "scripting/stages/TutorialActonVisibility.h"
#include "scripting/tutorial/DynamicTarget.h"

namespace {

using Mode = EntityFarmView::Mode;

// The placements town with farm rules paying candies (item 2), a market made from the test's own field values on
// the shipped market's view, and every market event and every paid item written down.
class EntityMarketTest : public FarmFixture {
protected:
    static constexpr int32_t kLootbox = 8, kHarvestQuest = 1;

    EntityMarketTest() {
        DropAnimator::Clear();
        TutorialActonVisibility::Clear();
        LogEvent(EntityMarket::OnHarvestModeStarted, "harvest mode");
        LogEvent(EntityMarket::OnShowReward, "show reward");
        LogEvent(EntityMarket::OnGetReward, "get reward");
        LogEvent(EntityMarket::OnAddFarm, "add farm");
        LogEvent(EntityMarket::OnCancel, "cancel");
        LogEvent(EntityMarket::OnReset, "reset");
        EntityMarket::OnTimerStart.Subscribe([this](EntityMarket*) { events.push_back("timer"); });
        // An item change becomes one line such as "2 500 Drop from market": item id, amount,
        // display type and, if there is a source object, its name. A line without "from" thus
        // means that no source was given.
        OwnItems().ItemUpdatedEventEnd.Subscribe(
            [this](int32_t id, double count, engine::Object* source, DisplayType display, bool) {
                paid.push_back(InvariantNumber::Format(id) + " " + InvariantNumber::Format(count) + " " +
                               EnumInfo::Of<DisplayType>().Format(static_cast<int64_t>(display)) +
                               (source ? " from " + source->Name() : ""));
            });
    }

    void LogEvent(Callback<void()>& event, std::string line) {
        event.Subscribe([this, line] { events.push_back(line); });
    }

    // A market with these authored fields (a JSON object's members), none of them the lootbox gate.
    EntityMarket* Market(const std::string& fields = R"("lootboxType": 8)") {
        // A new definition for each call carries the fields in its JSON, so a test can vary them
        // without changing the shipped market, from which only the prefab is borrowed. Two frames
        // run before the market is returned.
        auto* definition = engine::DataObject::Create<EntityData>("market");
        definition->IndividualBehaviour = TypeSerialized(engine::ClassRegistry::Global().ClassOf<EntityMarket>());
        definition->prefab = Named("market")->prefab;
        definition->JSON = "{" + fields + "}";
        auto* market = dynamic_cast<EntityMarket*>(EntityBase::Create(definition, {}));
        Frames(2);
        return market;
    }

    // The helicopters' pool with a template of its own: the helicopter and a crate that shows a picture.
    engine::SpawnPool& HeliPool() {
        // The pool is created under the market's own pool name, so a test calls this before the
        // harvest. The template is inactive, while the helicopters taken from it must be active,
        // as the helicopter test checks.
        engine::SpawnPool* pool = engine::SpawnPool::Create(EntityMarket::HeliPoolName);
        engine::Object* templ = engine::Object::Create(EntityMarket::HeliTemplateName);
        templ->SetActive(false);
        auto* look = templ->AddComponent<EntityBuilderDeliveryView>();
        look->obj = engine::Object::Create("crate", templ)->AddComponent<engine::SpriteRenderer>();
        pool->AddTemplate(*templ, 0);
        return *pool;
    }

    ~EntityMarketTest() override {
        DropAnimator::Clear();
        TutorialActonVisibility::Clear();
    }

    // The scene spot the rewards fly from.
    static engine::Object* Trunk() {
        engine::Object* object = engine::Object::Create("trunk");
        // Switched off while the component gets its name, so that the target first becomes active
        // under the name the market looks for.
        object->SetActive(false);
        object->AddComponent<DynamicTarget>()->Name = EntityMarket::RewardSourceName;
        object->SetActive(true);
        return object;
    }
    static std::vector<std::string> Flights() {
        std::vector<std::string> lines;
        for (const DropAnimator::Flight& flight : DropAnimator::Flights())
            lines.push_back(std::to_string(flight.count) + (flight.farm ? " back" : " to the counter"));
        return lines;
    }
    static bool Running(int32_t questId) {
        const QuestData* quest = (*QuestDatabase::Instance())[questId];
        return Player::Current()->Quests->QuestsSpecial.GetActive(quest) != nullptr ||
               Player::Current()->Quests->QuestsStory.GetActive(quest) != nullptr;
    }

    // Hands over the lines and leaves the list empty, so each check covers just what happened
    // since the call before.
    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

    std::vector<std::string> events;
    std::vector<std::string> paid;
};

TEST_F(EntityMarketTest, TheAuthoredFieldsComeWithTheirDefaults) {
    engine::LogCapture log;
    EntityMarket* market = Market("");
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"The market market hands out lootboxes of item -1, which names no item"}))
        << "the lootbox has no default";
    EXPECT_EQ(market->CoinsToCandies.Formula(), "C");
    EXPECT_EQ(market->lootboxCount.Formula(), "round(G/(S + 500))");
    EXPECT_EQ(market->farmsRequiredShow, 1);
    EXPECT_EQ(market->farmsRequiredTimer, 1);
    EXPECT_EQ(market->GemResetPrice, 20);
    EXPECT_EQ(market->HarvestQuest, -1);
    EXPECT_TRUE(market->IsActive());
    EXPECT_TRUE(market->CanCollectSeeds());
    EXPECT_EQ(EntityMarket::Instance(), market);
}

// Three levels double three times: 100 * 2 ^ 3 = 800. CandiesCount is static and goes by the
// current market, so once that is destroyed the same farm is worth 0.
TEST_F(EntityMarketTest, EachLevelOfTheConversionUpgradeDoublesTheCandiesOfTheStoredCoinsOnly) {
    EntityMarket* market = Market(R"("lootboxType": 8, "convertUpgradeName": "convert")");
    EntityFarm* farm = Earning(10, 100);
    EXPECT_EQ(EntityMarket::CandiesCount(farm), 100);
    EntityFarmSettings::UpgradeLevels[EntityFarmSettings::GetUpgradeId("convert")] = 3;
    EXPECT_EQ(EntityMarket::CandiesCount(farm), 800);
    market->Destroy(false, true);
    EXPECT_EQ(EntityMarket::CandiesCount(farm), 0) << "without a market";
}

// The formula reads its values when it is asked: G is the farm's 3000 candies and S the 1000
// already owned, so 3000 / (1000 + 500) = 2. With F at one growing farm the second formula gives 1
// * 10 + 3000 / 1000 = 13. A closed gate gives 0 for the same farm.
TEST_F(EntityMarketTest, LootboxesComeOnlyThroughAnOpenGateByTheFormulaOfTheHarvestTheOwnedCandiesAndTheFarms) {
    EntityMarket* market = Market(R"("lootboxType": 8, "lootboxUnlockCondition": {"RequiredLevel": 1})");
    EntityFarm* farm = Earning(10, 3000);
    OwnItems().AddItem(kCandy, 1000);
    EXPECT_EQ(market->Lootbox(farm), 2) << "round(3000 / 1500)";
    market->lootboxCount.Formula("F * 10 + G / 1000");
    EXPECT_EQ(market->Lootbox(farm), 13) << "one farm grows";

    EntityMarket* closed = Market(R"("lootboxType": 8, "lootboxUnlockCondition": {"RequiredLevel": 99})");
    EXPECT_EQ(closed->Lootbox(farm), 0);
    EXPECT_EQ(closed->GetLootboxesGained(), 0);
}

// A record keeps the candies and lootboxes counted when its farm was added, and removal subtracts
// that record: 300 + 200 = 500, then back to 300, with the lootboxes going from 2 to 1. Removing a
// farm that has no record changes no total and starts no flight.
TEST_F(EntityMarketTest, SelectingCountsBothTotalsAndRemovingTakesBackTheFirstRecordOfTheFarmOnly) {
    EntityMarket* market = Market(R"("lootboxType": 8, "lootboxCount": "1")");
    EntityFarm* a = Earning(10, 300);
    EntityFarm* b = Earning(10, 200);
    EntityFarm* unpicked = Earning(10, 50);
    TakeEvents();
    market->AddFarmsToList(a);
    EXPECT_EQ(market->Farms(), (std::vector<CollectedFarm>{{a, 300, a->Production(), 300, 1}}));
    market->AddFarmsToList(b);
    EXPECT_EQ(market->StarsCount(), 500);
    EXPECT_EQ(market->PrevStarsCount(), 300) << "the total before the farm added last";
    EXPECT_EQ(market->lootboxGainedStored, 2);
    EXPECT_TRUE(EntityMarket::InFarmsList(b));
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"add farm", "add farm"}));

    market->RemoveFarmsFromList(b);
    EXPECT_EQ(market->lootboxGainedStored, 1);
    EXPECT_EQ(market->currencyGainedStored, 300);
    EXPECT_EQ(market->PrevStarsCount(), 300) << "the last-added candies are gone";
    EXPECT_FALSE(EntityMarket::InFarmsList(b));

    market->RemoveFarmsFromList(unpicked);
    EXPECT_EQ(Flights(), (std::vector<std::string>{"300 to the counter", "200 to the counter", "200 back"}))
        << "a farm without a record flies nothing";
    EXPECT_EQ(market->currencyGainedStored, 300) << "a farm without a record changes nothing";
    EXPECT_EQ(market->lootboxGainedStored, 1);

    // Only the farm view asks first; the market itself takes a farm twice and gives one back at a time.
    market->AddFarmsToList(a);
    // Two records of one farm bring the total to 600; one removal takes away one of them, so the
    // farm still counts as picked, at 300.
    EXPECT_EQ(market->Farms().size(), 2u);
    market->RemoveFarmsFromList(a);
    EXPECT_TRUE(EntityMarket::InFarmsList(a));
    EXPECT_EQ(market->currencyGainedStored, 300);
}

// Candies beyond the whole numbers a flight can carry ask for the largest flight, and an endless count for none.
TEST_F(EntityMarketTest, AFarmWorthMoreCandiesThanAFlightCarriesAsksForTheLargestFlight) {
    EntityMarket* market = Market();
    EntityFarm* rich = Earning(10, 1e15);
    EntityFarm* endless = Earning(10, std::numeric_limits<double>::infinity());
    market->AddFarmsToList(rich);
    market->AddFarmsToList(endless);
    // The way back is limited like the way there: 1e15 is cut to 2147483647, the largest signed
    // 32-bit number, in both directions. The infinite amount turns into 0 instead.
    market->RemoveFarmsFromList(rich);
    EXPECT_EQ(Flights(),
              (std::vector<std::string>{"2147483647 to the counter", "0 to the counter", "2147483647 back"}));
}

// The same button picks and unpicks: the first click adds the farm's 40 candies, and the second
// finds the farm in the list and takes them away again.
TEST_F(EntityMarketTest, TheFarmViewsTapsInMarketModeGoThroughTheSelection) {
    EntityMarket* market = Market();
    EntityFarm* farm = Earning(10, 40);
    EntityFarmView::CurrentMode(Mode::Market);
    EntityFarmView* view = farm->GetViewComponentInChildren<EntityFarmView>();
    ASSERT_NE(view, nullptr);
    TakeEvents();
    view->UpgradeButton->onClick.Invoke();
    EXPECT_EQ(market->StarsCount(), 40);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"add farm"}));
    view->UpgradeButton->onClick.Invoke();
    EXPECT_EQ(market->StarsCount(), 0);
    EXPECT_TRUE(market->Farms().empty());
}

// Cancel raises its event but leaves the selection alone; it is the switch back to Normal that
// empties the list, clears the totals and rebuilds the view. A caller that cancels without
// switching keeps its picked farms.
TEST_F(EntityMarketTest, CancelAndBackToNormalDropTheSelectionAndRebuildTheMarketsView) {
    EntityMarket* market = Market(R"("lootboxType": 8, "lootboxCount": "1")");
    EntityFarm* farm = Earning(10, 300);
    EntityFarmView::CurrentMode(Mode::Market);
    market->AddFarmsToList(farm);
    engine::Object* before = market->ViewGameObject();
    ASSERT_NE(before, nullptr);
    TakeEvents();

    market->Cancel();
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"cancel"}));
    EXPECT_EQ(market->Farms().size(), 1u) << "the caller switches the mode";
    EntityFarmView::CurrentMode(Mode::Normal);
    EXPECT_TRUE(market->Farms().empty());
    EXPECT_EQ(market->StarsCount(), 0);
    EXPECT_EQ(market->PrevStarsCount(), 0);
    EXPECT_EQ(market->lootboxGainedStored, 0);
    EXPECT_FALSE(market->HaveReward());
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"reset", "timer", "timer"}));
    EXPECT_NE(market->ViewGameObject(), nullptr);
    EXPECT_NE(market->ViewGameObject(), before) << "built again";

    EntityFarmView::CurrentMode(Mode::Market);
    EntityFarmView::CurrentMode(Mode::Normal);
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{}) << "nothing selected, nothing to reset";
}

// Two thresholds act on the number of growing farms. The first farm is below both, the second
// reaches the 2 needed for the view and the third the 3 needed for the timer. ViewObjectCreate
// obeys the first threshold as well, so a direct call cannot bring the view out early.
TEST_F(EntityMarketTest, TheMarketShowsOnlyOnceEnoughFarmsGrowAndItsTimerStartsAtItsOwnCount) {
    EntityMarket* market = Market(R"("lootboxType": 8, "farmsRequiredShow": 2, "farmsRequiredTimer": 3)");
    EXPECT_EQ(market->ViewGameObject(), nullptr);
    SeededFarm();
    EXPECT_EQ(market->ViewGameObject(), nullptr) << "one farm grows";
    market->ViewObjectCreate();
    EXPECT_EQ(market->ViewGameObject(), nullptr) << "nor when asked";
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{});

    SeededFarm();
    EXPECT_NE(market->ViewGameObject(), nullptr) << "the recipe that reaches the count";
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{});
    SeededFarm();
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"timer"}));
}

// Two farms of three are picked; the third shows that a harvest leaves unpicked farms growing, and
// it gives the market a reason to reappear. The payment is the sum of the records, 300 + 200
// candies and 1 + 1 lootboxes, and the picked farms lose seed, level and store.
TEST_F(EntityMarketTest, AHarvestWithoutAQuestEmptiesThePickedFarmsAndPaysAtOnceWithTheDropLook) {
    EntityMarket* market = Market(R"("lootboxType": 8, "lootboxCount": "1")");
    EntityFarm* a = Earning(10, 300);
    EntityFarm* b = Earning(10, 200);
    EntityFarm* kept = Earning(10, 100);
    a->Level(3);
    EntityFarmView::CurrentMode(Mode::Market);
    market->AddFarmsToList(a);
    market->AddFarmsToList(b);
    engine::Object* before = market->ViewGameObject();
    TakeEvents();
    paid.clear();

    market->StartHarvest();
    EXPECT_EQ(paid, (std::vector<std::string>{"2 500 Drop from market", "8 2 Drop from market"}))
        << "from the market's view without a trunk";
    // Each emptied farm has the market count the growing farms again; one still grows, so the view comes back.
    EXPECT_EQ(TakeEvents(),
              (std::vector<std::string>{"timer", "timer", "show reward", "reset", "timer", "timer", "get reward"}));
    EXPECT_FALSE(market->HaveReward());
    EXPECT_EQ(market->StarsCount(), 0);
    EXPECT_TRUE(market->Farms().empty());
    for (EntityFarm* farm : {a, b}) {
        EXPECT_EQ(farm->Production(), nullptr);
        EXPECT_EQ(farm->Level(), 1);
        EXPECT_EQ(farm->CoinsStored, 0);
    }
    EXPECT_NE(kept->Production(), nullptr);
    EXPECT_NE(market->ViewGameObject(), before) << "the view is built again while a farm grows";
    EXPECT_NE(market->ViewGameObject(), nullptr);
    ASSERT_EQ(TutorialActonVisibility::Refreshed().size(), 1u);
    EXPECT_EQ(TutorialActonVisibility::Refreshed().front().Get(), market);
}

// A quest that begins delays the payment: the farms are emptied at once, but the reward waits in
// the success_ fields and the totals stay. The second harvest finds the quest running, adds its
// 200 to the 300 waiting and pays 500 candies and 2 lootboxes together. No farm grows after it, so
// the view does not come back.
TEST_F(EntityMarketTest, AHarvestWhoseQuestBeginsLeavesTheRewardPendingAndOneWhoseQuestRunsPaysAtOnce) {
    EntityMarket* market = Market(R"("lootboxType": 8, "lootboxCount": "1", "HarvestQuest": 1)");
    market->AddFarmsToList(Earning(10, 300));
    TakeEvents();
    paid.clear();
    market->StartHarvest();
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"harvest mode"}));
    EXPECT_TRUE(paid.empty());
    EXPECT_TRUE(Running(kHarvestQuest));
    EXPECT_TRUE(market->HaveReward());
    EXPECT_EQ(market->success_currencyGainedStored, 300);
    EXPECT_EQ(market->success_lootboxGainedStored, 1);
    EXPECT_EQ(market->StarsCount(), 300) << "the totals stay until the reward is handed out";
    EXPECT_TRUE(market->Farms().empty());

    // The quest runs now: the next harvest pays at once, and the reward still waiting goes with it.
    market->AddFarmsToList(Earning(10, 200));
    Trunk();
    TakeEvents();
    paid.clear();
    market->StartHarvest();
    EXPECT_EQ(paid, (std::vector<std::string>{"2 500 Drop from trunk", "8 2 Drop from trunk"}));
    EXPECT_FALSE(market->HaveReward());
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"show reward", "reset", "get reward"})) << "no farm grows";
    EXPECT_EQ(market->ViewGameObject(), nullptr);
}

// 404 matches no quest, so there is none to wait for and the reward must not stay pending. The
// default formula gives round(300 / 500) = round(0.6) = 1 lootbox.
TEST_F(EntityMarketTest, AHarvestQuestThatNamesNoQuestPaysAtOnce) {
    EntityMarket* market = Market(R"("lootboxType": 8, "HarvestQuest": 404)");
    market->AddFarmsToList(Earning(10, 300));
    paid.clear();
    market->StartHarvest();
    EXPECT_EQ(paid, (std::vector<std::string>{"2 300 Drop from market", "8 1 Drop from market"})) << "round(300 / 500)";
    EXPECT_FALSE(market->HaveReward());
}

// Payment runs even with nothing pending, which yields a line of 0 for each of the two items. They
// name no source, because without a growing farm there is no view, and no trunk was placed. "show
// reward" is missing, as there is none to show.
TEST_F(EntityMarketTest, NothingPendingPaysTwoZeroAmountsAndOnlyResets) {
    EntityMarket* market = Market();
    market->GetReward();
    EXPECT_EQ(paid, (std::vector<std::string>{"2 0 Drop", "8 0 Drop"}));
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"reset", "get reward"}));
}

TEST_F(EntityMarketTest, EveryPickedFarmGetsAHelicopterShowingItsProductThatGoesBackTenSecondsLater) {
    engine::SpawnPool& pool = HeliPool();
    EntityMarket* market = Market();
    EntityFarm* a = Earning(10, 300);
    EntityFarm* b = Earning(10, 200);
    a->ViewObjectPosition({2, 0, 3});
    b->ViewObjectPosition({-4, 0, 1});
    market->AddFarmsToList(a);
    market->AddFarmsToList(b);
    market->StartHarvest();

    // The pointers are copied out first, because the pool's list of spawned objects changes as
    // helicopters go back.
    std::vector<engine::Object*> helis;
    for (const engine::Ref<engine::Object>& heli : pool.Spawned())
        helis.push_back(heli.Get());
    ASSERT_EQ(helis.size(), 2u);
    EXPECT_EQ(helis[0]->GetTransform().Position(), engine::Vector3(2, 0, 3));
    EXPECT_EQ(helis[1]->GetTransform().Position(), engine::Vector3(-4, 0, 1));
    const auto apple = engine::RenderAssets::SpriteAt("art/icons/seed_apple");
    ASSERT_NE(apple, nullptr);
    for (engine::Object* heli : helis) {
        EXPECT_TRUE(heli->ActiveSelf());
        EXPECT_EQ(heli->GetComponent<EntityBuilderDeliveryView>()->obj->GetSprite(), apple);
    }

    // 99 frames of 0.1 s reach 9.9 s. Two more follow, not one, since summed float steps may fall
    // just short of 10.
    Frames(99, 0.1f);
    EXPECT_TRUE(pool.IsSpawned(*helis[0])) << "still flying at 9.9 s";
    Frames(2, 0.1f);
    EXPECT_FALSE(pool.IsSpawned(*helis[0]));
    EXPECT_FALSE(pool.IsSpawned(*helis[1]));
    EXPECT_EQ(pool.IdleCount(EntityMarket::HeliTemplateName), 2);
}

TEST_F(EntityMarketTest, APendingRewardIsSavedAsCAndLAndShownAgainWhenTheViewIsBuilt) {
    // Made from the shipped definition instead of through Market(), since the next run has to find
    // the definition again from the saved sId. The pending amounts are written by hand below,
    // which saves running a harvest with a quest.
    EntityMarket* market = dynamic_cast<EntityMarket*>(EntityBase::Create(Named("market"), {}));
    ASSERT_NE(market, nullptr);
    market->success_currencyGainedStored = 1234.5;
    market->success_lootboxGainedStored = 3;
    Frames(2);
    Player::Current()->Save(true);
    const std::string saved = Player::param.Get("en");
    EXPECT_NE(saved.find(R"("sId":10,"x":0,"z":0,"c":1234.5,"l":3})"), std::string::npos) << saved;

    NextRun();
    market = EntityMarket::Instance();
    ASSERT_NE(market, nullptr);
    EXPECT_EQ(market->success_currencyGainedStored, 1234.5);
    EXPECT_EQ(market->success_lootboxGainedStored, 3);
    EXPECT_TRUE(market->HaveReward());
    EXPECT_EQ(market->ViewGameObject(), nullptr) << "no farm grows yet";
    TakeEvents();
    // The templates went with the last run's scene.
    Named("market")->prefab = loader.Template("templates/entities/market.json");
    SeededFarm();
    ASSERT_NE(market->ViewGameObject(), nullptr);
    // The reward is announced when the view is built, not at load: no farm grew then, so there was
    // no view to show it on.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"timer", "show reward", "timer"}));
}

// The stored record has neither c nor l. Both are read as 0, which counts as no reward, and the
// next save writes them even at 0, unlike a farm's record, which leaves out an empty store.
TEST_F(EntityMarketTest, AMarketSavedBeforeThePendingRewardLoadsWithNoneAndWritesBothMembers) {
    StoreTown(FixtureText("entities/en_market_before_reward.json"));
    NextRun();
    EntityMarket* market = EntityMarket::Instance();
    ASSERT_NE(market, nullptr);
    EXPECT_FALSE(market->HaveReward());
    EXPECT_EQ(market->ViewObjectPosition(), engine::Vector3(2, 0, 3));
    Player::Current()->Save(true);
    EXPECT_NE(Player::param.Get("en").find(R"({"eId":20,"sId":10,"x":2,"z":3,"c":0,"l":0})"), std::string::npos)
        << Player::param.Get("en");
}

// The wrong type is reported once at creation and again when the payment is refused. It holds up
// only its own part: the 300 candies are paid, and nothing stays pending afterwards.
TEST_F(EntityMarketTest, ALootboxTypeThatNamesNoItemIsAContentErrorAndItsRefusedPartOfTheRewardIsReported) {
    engine::LogCapture log;
    EntityMarket* market = Market(R"("lootboxType": 77, "lootboxCount": "2")");
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"The market market hands out lootboxes of item 77, which names no item"}));
    EntityFarm* farm = Earning(10, 300);
    market->AddFarmsToList(farm);
    // Drops the creation error, so that the list below holds the errors of the harvest alone.
    log.Clear();
    paid.clear();

    market->StartHarvest();
    EXPECT_EQ(paid, (std::vector<std::string>{"2 300 Drop from market"})) << "the candies still arrive";
    EXPECT_EQ(Owned(kCandy), 300);
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"Item with ID 77 is out of bounds",
                                        "The market " + market->ToString() + " could not hand out 2 of item 77"}));
    EXPECT_FALSE(market->HaveReward());
}

TEST_F(EntityMarketTest, DestroyingTheMarketWithdrawsEverySubscription) {
    // Counts are compared with those from before the market, as others may listen to the same
    // static events. The level-up count is read after creation instead, when the closed gate
    // already waits for level 99, hence the minus one.
    const size_t recipes = EntityFarm::OnGlobalRecipeSet.Count();
    const size_t modes = EntityFarmView::OnModeChanged.Count();
    EntityMarket* market = Market(R"("lootboxType": 8, "lootboxUnlockCondition": {"RequiredLevel": 99})");
    EXPECT_EQ(EntityFarm::OnGlobalRecipeSet.Count(), recipes + 1);
    EXPECT_EQ(EntityFarmView::OnModeChanged.Count(), modes + 1);
    const size_t levelUps = Player::OnLevelUp.Count();
    market->Destroy(false, true);
    EXPECT_EQ(EntityFarm::OnGlobalRecipeSet.Count(), recipes);
    EXPECT_EQ(EntityFarmView::OnModeChanged.Count(), modes);
    EXPECT_EQ(Player::OnLevelUp.Count(), levelUps - 1) << "the gate no longer waits for a level";
    // Fires the events the market had listened to; a callback left behind would now run on a
    // destroyed market.
    SeededFarm();
    EntityFarmView::CurrentMode(Mode::Market);
    EntityFarmView::CurrentMode(Mode::Normal);
}

}  // namespace
