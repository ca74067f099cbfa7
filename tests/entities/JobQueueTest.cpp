/*
 * Takes the job queues of buildings through their whole life: adding jobs, buying slots, finishing
 * by the clock, leaving and claiming drops, saving, loading and finding recipes. A job added by
 * item gets its time from the building's recipe, while one added by seconds brings its own
 * numbers; either way it starts counting where the job before it ends. A finished job that has an
 * item becomes a drop, which waits in the queue until a claim moves it to the player's items. The
 * tests move the fixture's clock, run updates, and then compare end times, drops and the order of
 * events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JobQueueFixture.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/render/RenderAssets.h"
#include "entities/EntityState.h"
#include "gui/Bubbles.h"
#include "gui/Icons.h"

namespace {

class JobQueueTest : public JobQueueFixture {};

// ---- slots and timing ----

TEST_F(JobQueueTest, AThirdJobIsRefusedWithOneSlotUntilTheSlotIsBoughtForGems) {
    ComponentJobQueueData* queue = NewQueue();
    ASSERT_NE(queue->AddJob(Def(kPlank)), nullptr);
    ASSERT_NE(queue->AddJob(Def(kPlank)), nullptr);
    engine::LogCapture log;
    // Slots count waiting jobs only. The current job needs none, so one slot makes room for two
    // jobs and the third is refused.
    EXPECT_EQ(queue->AddJob(Def(kPlank)), nullptr);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Jobs queue for JOB is full!"}) << "the kind's name";
    EXPECT_FALSE(queue->SlotPurchase()) << "no gems";
    EXPECT_EQ(queue->GetQueueSlots(), 1);

    // The second slot costs 10 gems, so 5 of the 15 remain.
    OwnItems().AddItem(kGem, 15);
    EXPECT_TRUE(queue->SlotPurchase());
    EXPECT_EQ(Owned(kGem), 5);
    EXPECT_EQ(queue->GetQueueSlots(), 2);
    EXPECT_NE(queue->AddJob(Def(kPlank)), nullptr);
    EXPECT_EQ(queue->GetJobs()->size(), 3u);
}

TEST_F(JobQueueTest, ASlotHasAPriceOnlyWhenItIsTheNextOneAndWithinTheMaximum) {
    ComponentJobQueueData* queue = NewQueue();
    struct Case {
        uint8_t owned;
        int32_t asked;
        int32_t price;
    };
    // With 1 slot owned, only slot 2 has a price; slot 1 is already owned, slot 3 would skip one
    // and slot 0 does not exist. Slot 5 is past the maximum of 4, whether 3 or 4 are owned.
    for (const Case& c : {Case{1, 2, 10}, Case{1, 1, -1}, Case{1, 3, -1}, Case{1, 0, -1}, Case{3, 4, 30},
                          Case{3, 5, -1}, Case{4, 5, -1}}) {
        // All cases share one queue and the count is never lowered, so the owned numbers in the
        // list must not fall from one case to the next.
        queue->SetSlotCount(c.owned);
        EXPECT_EQ(queue->SlotPrice(c.asked), c.price) << int(c.owned) << " owned, slot " << c.asked;
    }
    queue->SetSlotCount(2);
    EXPECT_EQ(queue->GetQueueSlots(), 4) << "never lowered";
    // 100 gems are more than any price seen above, so the refusal comes from the maximum and not
    // from a lack of gems.
    OwnItems().AddItem(kGem, 100);
    EXPECT_FALSE(queue->SlotPurchase()) << "none beyond the maximum";
    EXPECT_EQ(Owned(kGem), 100);
}

TEST_F(JobQueueTest, QueuedJobsEndOneAfterAnotherAlsoAfterAReload) {
    EntityBase* mill = Made("sawmill");
    ComponentJobQueueData* queue = QueueOf(mill);
    queue->SetSlotCount(3);
    for (int i = 0; i < 3; ++i)
        queue->AddJob(Def(kPlank));
    EXPECT_EQ(Ends(queue), (std::vector<int64_t>{60, 120, 180}));
    // Length runs from the moment a job is added to its end, waiting time included, so the third
    // job has 180 and not the 60 of its recipe.
    EXPECT_EQ(queue->GetJobs()->back()->Length, 180);
    Pass(20);
    EXPECT_EQ(Ends(queue), (std::vector<int64_t>{40, 100, 160}));

    // Only the id is carried across the reload; the entity and its queue are looked up again in
    // the loaded town.
    const uint16_t id = mill->ID();
    Player::Current()->Save(true);
    NextRun();
    ComponentJobQueueData* loaded = QueueOf(Own().GetEntityByID(id));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Ends(loaded), (std::vector<int64_t>{40, 100, 160}));
    EXPECT_EQ(loaded->GetQueueSlots(), 3);
    // The last loaded job ends in 160 s and the recipe takes 60, so the new one ends in 220.
    loaded->AddJob(Def(kPlank));
    EXPECT_EQ(Ends(loaded).back(), 220) << "counted from the last loaded job";
}

TEST_F(JobQueueTest, JobsThatFellDueMeanwhileAllFinishInOneUpdateInQueueOrder) {
    ComponentJobQueueData* queue = NewQueue();
    queue->SetSlotCount(2);
    queue->AddJob(60, kPlank, 1);
    queue->AddJob(60, kCoin, 5);
    queue->AddJob(60, kPlank, 2);
    std::vector<std::string> finished;
    queue->OnProduceFinish.Subscribe([&](ComponentJobQueueData*, EntityJob* job) {
        finished.push_back(std::to_string(job->ID()) + " x" + std::to_string(static_cast<int>(job->Count)));
    });
    calendar.AdvanceSeconds(1000);
    Frames(1);
    // The jobs end after 60, 120 and 180 s, all well within the 1000 s that passed. The update
    // therefore has to go on to the next job until none is due, instead of finishing just the
    // current one.
    queue->UpdateSecond(1.0f);
    EXPECT_EQ(finished, (std::vector<std::string>{"7 x1", "0 x5", "7 x2"}));
    EXPECT_EQ(Drops(queue), finished);
    EXPECT_FALSE(queue->GotJob());
}

TEST_F(JobQueueTest, TheStateIsProduceFromTheFirstJobAndNoneAfterTheLast) {
    EntityBase* mill = Made("sawmill");
    ComponentJobQueueData* queue = QueueOf(mill);
    // These frames let the view be built while the queue is still empty. Built later, with a job
    // waiting, it would raise the begin event a second time and spoil the list below.
    Frames(2);
    std::vector<std::string> events;
    queue->OnProduceEnqueue.Subscribe([&](ComponentJobQueueData*, EntityJob*) { events.push_back("enqueue"); });
    queue->OnProduceBegin.Subscribe([&](ComponentJobQueueData*, EntityJob*) { events.push_back("begin"); });
    queue->OnProduceFinish.Subscribe([&](ComponentJobQueueData*, EntityJob*) { events.push_back("finish"); });
    queue->AddJob(Def(kPlank));
    EXPECT_EQ(mill->CurrentEntityState(), EntityState::PRODUCE);
    queue->AddJob(Def(kPlank));
    Pass(60);
    EXPECT_EQ(mill->CurrentEntityState(), EntityState::PRODUCE);
    Pass(60);
    EXPECT_EQ(mill->CurrentEntityState(), EntityState::NONE);
    // The second job is enqueued while the first still runs, so its begin comes only after the
    // first one's finish.
    EXPECT_EQ(events, (std::vector<std::string>{"enqueue", "begin", "enqueue", "finish", "begin", "finish"}));
    // The pointer to the newest job has to be reset along with the last job, or it would refer to
    // one that has left the queue.
    EXPECT_EQ(queue->lastAddedJob, nullptr);
}

TEST_F(JobQueueTest, AMissingRecipeIsLoggedAndQueuesNothing) {
    ComponentJobQueueData* queue = NewQueue();
    engine::LogCapture log;
    EXPECT_EQ(queue->AddJob(Def(kBooster)), nullptr);
    // The cast picks the overload that takes an item, and the null item must be reported under the
    // name "null" instead of being read.
    EXPECT_EQ(queue->AddJob(static_cast<ItemData*>(nullptr), 2), nullptr);
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"Failed to add task: receipe for item \"booster\" not found for entity sawmill",
                                        "Failed to add task: receipe for item \"null\" not found for entity sawmill"}));
    EXPECT_FALSE(queue->GotJob());
}

// ---- drops ----

TEST_F(JobQueueTest, AViewBuiltWhileJobsWaitRaisesTheBeginEventsAgain) {
    EntityBase* mill = Made("sawmill");
    ComponentJobQueueData* queue = QueueOf(mill);
    std::vector<EntityJob*> begun;
    ComponentJobQueueData::OnGlobalProduceBegin.Subscribe(
        [&](ComponentJobQueueData*, EntityJob* job) { begun.push_back(job); });
    queue->AddJob(Def(kPlank));
    Frames(2);
    ASSERT_NE(mill->ViewObject, nullptr);
    // The first event comes from AddJob and the second from the view built during the frames; both
    // carry the same job, so a listener has to cope with hearing of it twice.
    EXPECT_EQ(begun, (std::vector<EntityJob*>{queue->GetCurrentJob(), queue->GetCurrentJob()}));
    queue->ClearJobs();
    mill->ViewObjectDestroy();
    mill->ViewObjectCreate();
    EXPECT_EQ(begun.size(), 2u) << "nothing waits";
}

TEST_F(JobQueueTest, ATimerJobRaisesOnlyTheBeginEventsAndLeavesNoDrop) {
    ComponentJobQueueData* queue = NewQueue();
    Frames(2);
    int enqueued = 0, begun = 0, finished = 0;
    queue->OnProduceEnqueue.Subscribe([&](ComponentJobQueueData*, EntityJob*) { ++enqueued; });
    queue->OnProduceBegin.Subscribe([&](ComponentJobQueueData*, EntityJob*) { ++begun; });
    queue->OnProduceFinish.Subscribe([&](ComponentJobQueueData*, EntityJob*) { ++finished; });
    // A lone number adds a plain timer of that many seconds, without an item.
    ASSERT_NE(queue->AddJob(30), nullptr);
    EXPECT_EQ(queue->GetCurrentJob()->ID(), -1);
    Pass(30);
    // The timer skips the enqueue event but raises begin and finish once each. With the id -1 it
    // has no item to leave as a drop.
    EXPECT_EQ((std::vector<int>{enqueued, begun, finished}), (std::vector<int>{0, 1, 1}));
    EXPECT_FALSE(queue->GotDrop());
}

TEST_F(JobQueueTest, WithNoSlotsAtAllOnlyTheNewestDropRemains) {
    // The shipped settings are shared by every test, so the change is undone however the test ends.
    struct NoSlots {
        ComponentJobQueueSettings* settings = Named("sawmill")->GetSettings<ComponentJobQueueSettings>();
        // Members are initialised in the order they are declared and before the constructor body
        // runs, so the old maximum is read before the body sets it to 0.
        uint8_t before = settings->queueSlotsMax;
        NoSlots() { settings->queueSlotsMax = 0; }
        ~NoSlots() { settings->queueSlotsMax = before; }
    } noSlots;
    ComponentJobQueueData* queue = NewQueue();
    queue->AddJob(60, kPlank, 1);
    engine::LogCapture log;
    EXPECT_EQ(queue->AddJob(60, kPlank, 2), nullptr) << "the current job only";
    Pass(60);
    queue->AddJob(60, kPlank, 2);
    Pass(60);
    // The first job's drop was still unclaimed when the second job finished, and the new drop took
    // its place instead of joining it.
    EXPECT_EQ(Drops(queue), std::vector<std::string>{"7 x2"});
}

TEST_F(JobQueueTest, FinishingTheCurrentJobNowMovesTheRestEarlierKeepingTheSpacing) {
    ComponentJobQueueData* queue = NewQueue();
    queue->SetSlotCount(2);
    for (int i = 0; i < 3; ++i)
        queue->AddJob(Def(kPlank));
    Pass(20);
    // After 20 s the jobs end in 40, 100 and 160 s. Finishing the first at once takes its
    // remaining 40 s off the others, which leaves 60 and 120.
    queue->DoCurrentJob();
    EXPECT_EQ(Drops(queue), std::vector<std::string>{"7 x1"});
    EXPECT_EQ(Ends(queue), (std::vector<int64_t>{60, 120}));
    // The new job ends at 120 + 60 = 180, so the end that later jobs count from has to move
    // earlier as well.
    queue->AddJob(Def(kPlank));
    EXPECT_EQ(Ends(queue), (std::vector<int64_t>{60, 120, 180}));
}

TEST_F(JobQueueTest, TheBonusDropWaitsBesideTheProductAndLeavesWhenThePeriodEndsUnlessItIsAlone) {
    ComponentJobQueueData* queue = NewQueue("workshop");
    int ended = 0;
    queue->OnBonusEnd.Subscribe([&] { ++ended; });
    queue->AddJob(Def(kBooster));
    Pass(300);
    EXPECT_EQ(Drops(queue), (std::vector<std::string>{"10 x1", "0 x25"}));
    EXPECT_TRUE(queue->BonusActive);
    // The period of 60 s is over and the product is still waiting, so the 25 coins are taken away.
    Pass(60);
    EXPECT_EQ(Drops(queue), std::vector<std::string>{"10 x1"});
    EXPECT_EQ(ended, 1);

    queue->AddJob(Def(kBooster));
    Pass(300);
    // With the product claimed first, the bonus drop is alone in the list when the period ends.
    // The end event is still raised, but the coins stay.
    ASSERT_TRUE(queue->ClaimDrop(queue->GetDrop()[0].get(), false, DisplayType::Normal, true));
    EXPECT_EQ(Drops(queue), std::vector<std::string>{"0 x25"});
    Pass(60);
    EXPECT_EQ(Drops(queue), std::vector<std::string>{"0 x25"}) << "a lone bonus drop stays claimable";
    EXPECT_EQ(ended, 2);
}

TEST_F(JobQueueTest, PartlyClaimingOneBonusDropDoesNotLowerTheNextPeriodsBonus) {
    ComponentJobQueueData* queue = NewQueue("workshop");
    queue->AddJob(Def(kBooster));
    Pass(300);
    // This is a copy of the list, and its shared pointers keep the drops alive while the claim
    // below changes the queue's own list.
    auto drops = queue->GetDrop();
    ASSERT_TRUE(queue->ClaimDrop(drops[1].get(), true, DisplayType::Normal, false));
    EXPECT_EQ(Drops(queue), (std::vector<std::string>{"10 x1", "0 x24"}));
    // This claims the oldest drop, the booster. The 24 coins are then alone when the period ends,
    // so they stay.
    ASSERT_TRUE(queue->ClaimDrop(false));
    Pass(60);
    queue->AddJob(Def(kBooster));
    Pass(300);
    // The new bonus is a full 25, so the coin claimed earlier came off that one drop and not off
    // the amount each period starts from.
    EXPECT_EQ(Drops(queue), (std::vector<std::string>{"0 x24", "10 x1", "0 x25"}));
    Pass(60);
    EXPECT_EQ(Drops(queue), (std::vector<std::string>{"0 x24", "10 x1"})) << "the newest bonus drop goes";
}

// ---- claims ----

TEST_F(JobQueueTest, ClaimingOneUnitOfThreeLeavesTwoAndGivesExperience) {
    ComponentJobQueueData* queue = NewQueue();
    queue->AddJob(Def(kPlank), 3);
    Pass(60);
    const double experience = Owned(kExp);
    std::vector<std::string> events;
    queue->OnDropUpdate.Subscribe([&](ComponentJobQueueData*) { events.push_back("update"); });
    queue->OnDropClaimed.Subscribe([&](ComponentJobQueueData*, EntityDrop*) { events.push_back("claimed"); });
    queue->OnDropsClaimed.Subscribe([&](ComponentJobQueueData*) { events.push_back("all claimed"); });
    // True takes a single unit, and the drop stays in place with the remaining 2. False, further
    // down, takes the whole drop.
    EXPECT_TRUE(queue->ClaimDrop(true));
    EXPECT_EQ(Drops(queue), std::vector<std::string>{"7 x2"});
    EXPECT_EQ(Owned(kPlank), 1);
    EXPECT_GE(Owned(kExp) - experience, 1);
    EXPECT_TRUE(queue->ClaimDrop(false));
    EXPECT_EQ(Owned(kPlank), 3);
    EXPECT_FALSE(queue->GotDrop());
    // Each claim raises the update before the claimed event, and the last event follows only when
    // no drop is left.
    EXPECT_EQ(events, (std::vector<std::string>{"update", "claimed", "update", "claimed", "all claimed"}));
    EXPECT_FALSE(queue->ClaimDrop(false)) << "nothing left";
}

// Sets up a claim that can succeed only in part, since coins still fit and planks do not.
class FullStorageTest : public JobQueueTest {
protected:
    // A coin drop, then a plank drop, with the storage of planks full.
    ComponentJobQueueData* CoinsThenPlanks() {
        ComponentJobQueueData* queue = NewQueue();
        queue->AddJob(60, kCoin, 5);
        queue->AddJob(60, kPlank, 2);
        Pass(120);
        // Boosters share the storage of planks, so a full load of them blocks planks while the
        // player owns none, and any plank that slips through would show.
        OwnItems().AddItem(kBooster, OwnItems().GetStorage(kPlank)->MaxCapacity(), nullptr,
                           PlayerItems::ProcessMethod::NoCheck);
        return queue;
    }
};

TEST_F(FullStorageTest, ClaimAllWithOnlyAllRefusesEverythingWhenOneItemNoLongerFits) {
    ComponentJobQueueData* queue = CoinsThenPlanks();
    const double coins = Owned(kCoin);
    // The coins come first and would fit, yet they stay too. With the first argument true, every
    // drop has to be checked before the first one is handed over.
    EXPECT_FALSE(queue->ClaimDropAll(true, nullptr, DisplayType::Drop));
    EXPECT_EQ(Drops(queue), (std::vector<std::string>{"0 x5", "7 x2"}));
    EXPECT_EQ(Owned(kCoin), coins);

    // With false the result tells whether at least one drop was claimed, so the coins alone make
    // it true. The next such call has only planks left and returns false.
    EXPECT_TRUE(queue->ClaimDropAll(false, nullptr, DisplayType::Drop)) << "keeps what it claimed";
    EXPECT_EQ(Drops(queue), std::vector<std::string>{"7 x2"});
    EXPECT_EQ(Owned(kCoin), coins + 5);
    EXPECT_FALSE(queue->ClaimDropAll(false, nullptr, DisplayType::Drop)) << "nothing claimed at all";
}

TEST_F(FullStorageTest, ARefusedStorageLeavesTheDropAsItWas) {
    ComponentJobQueueData* queue = CoinsThenPlanks();
    int claims = 0;
    queue->OnDropClaimed.Subscribe([&](ComponentJobQueueData*, EntityDrop*) { ++claims; });
    EXPECT_FALSE(queue->ClaimDrop(queue->GetDrop()[1].get(), false, DisplayType::Normal, false));
    // Asking for a single unit is refused as well, because the storage has no room at all. Neither
    // attempt may lower the count or raise the claimed event.
    EXPECT_FALSE(queue->ClaimDrop(queue->GetDrop()[1].get(), true, DisplayType::Normal, false));
    EXPECT_EQ(Drops(queue), (std::vector<std::string>{"0 x5", "7 x2"}));
    EXPECT_EQ(claims, 0);
}

TEST_F(JobQueueTest, ClaimAllScalesByTheFactorsRoundingHalvesToEven) {
    ComponentJobQueueData* queue = NewQueue();
    queue->SetSlotCount(2);
    queue->AddJob(60, kPlank, 5);
    queue->AddJob(60, kCoin, 3);
    Pass(120);
    const double coins = Owned(kCoin);
    // 5 planks x 0.5 is 2.5, which rounds to the even 2. Coins have no entry here and are claimed
    // in full.
    const ComponentJobQueueData::Factors factors{{Def(kPlank), 0.5}};
    EXPECT_TRUE(queue->ClaimDropAll(true, &factors, DisplayType::Normal));
    EXPECT_EQ(Owned(kPlank), 2) << "2.5 goes to 2";
    EXPECT_EQ(Owned(kCoin), coins + 3);
}

TEST_F(JobQueueTest, TheClaimVetoSeesAllowedAndHasTheLastWord) {
    ComponentJobQueueData* queue = NewQueue();
    EXPECT_TRUE(queue->IsClaimAllowed());
    std::vector<bool> seen;
    // The flag arrives by reference and already true, and the value the handler leaves in it
    // decides the claim.
    queue->OnTryClaim.Subscribe([&](ComponentJobQueueData*, bool& allowed) {
        seen.push_back(allowed);
        allowed = false;
    });
    queue->AddJob(Def(kPlank));
    Pass(60);
    EXPECT_FALSE(queue->ClaimDrop(false));
    // One entry means the handler is asked once per claim; the check above ran before it
    // subscribed.
    EXPECT_EQ(seen, std::vector<bool>{true});
    EXPECT_TRUE(queue->GotDrop());
}

// ---- the saved data ----

TEST_F(JobQueueTest, TheQueueSavesOnlyWhatItHolds) {
    ComponentJobQueueData* queue = NewQueue();
    EXPECT_EQ(queue->Serialize(), nullptr);
    queue->AddJob(Def(kPlank));
    // A count of 0 is not written, so the second saved job has no "c". Its "l" is 120 because the
    // length includes the wait for the first job.
    queue->AddJob(60, kPlank, 0);
    const std::string ends = std::to_string(Clocks::time + 60) +
                             ",\"l\":60},{\"i\":7,\"t\":" + std::to_string(Clocks::time + 120) + ",\"l\":120}";
    EXPECT_EQ(queue->Serialize()->ToJson(), "{\"jb\":[{\"i\":7,\"c\":1,\"t\":" + ends + "]}");
    queue->ClearJobs();
    // Slots are written once there are more than the building's basic 1, which is why the first
    // JSON has no "s".
    queue->SetSlotCount(3);
    EXPECT_EQ(queue->Serialize()->ToJson(), "{\"s\":3}");
}

TEST_F(JobQueueTest, LoadingRebuildsTheQueueKeepsDropsWithoutDrAndReadsMissingMembersAsDefaults) {
    ComponentJobQueueData* queue = NewQueue();
    queue->SetDrop(nullptr);
    queue->AddJob(Def(kPlank));
    const ComponentJobQueueData::DropList drops{std::make_shared<EntityDrop>(Def(kPlank), 4)};
    queue->SetDrop(&drops);
    // Counting starts after the setup, so the events of AddJob and SetDrop above are not included.
    int events = 0;
    auto count = [&](ComponentJobQueueData*, EntityJob*) { ++events; };
    queue->OnProduceBegin.Subscribe(count);
    queue->OnProduceEnqueue.Subscribe(count);
    queue->OnDropUpdate.Subscribe([&](ComponentJobQueueData*) { ++events; });

    queue->Deserialize(JsonObject::FromJson("{}"));
    EXPECT_FALSE(queue->GotJob()) << "no jb: the queue is emptied";
    EXPECT_EQ(Drops(queue), std::vector<std::string>{"7 x4"}) << "no dr: the drops stay";

    // The empty first job becomes id -1, count 1, ending now with length -1. A drop count that is
    // missing or negative reads as 1. The 2.5 shows as 2 because Drops casts to int, so this check
    // does not tell which of the two is stored.
    queue->Deserialize(JsonObject::FromJson(R"({"jb":[{},{"i":7,"c":2,"t":5,"l":9}],"dr":[{"i":7},{"i":7,"c":-3},)"
                                            R"({"i":7,"c":2.5},{}],"s":9})"));
    ASSERT_TRUE(queue->GotJob());
    const EntityJob* first = queue->GetCurrentJob();
    EXPECT_EQ(
        (std::vector<double>{double(first->ID()), first->Count, double(first->endingTime), double(first->Length)}),
        (std::vector<double>{-1, 1, double(Clocks::time), -1}));
    EXPECT_EQ(queue->lastAddedJob->endingTime, 5);
    EXPECT_EQ(Drops(queue), (std::vector<std::string>{"7 x1", "7 x1", "7 x2", "-1 x1"}));
    EXPECT_EQ(queue->GetQueueSlots(), 4) << "clamped to the maximum";
    queue->Deserialize(JsonObject::FromJson(R"({"s":0})"));
    EXPECT_EQ(queue->GetQueueSlots(), 1) << "clamped to the basic count";
    EXPECT_EQ(events, 0) << "no events while loading";
}

// The build before this one saved no job member; its town loads with empty queues.
TEST_F(JobQueueTest, ATownSavedBeforeQueuesWereSavedLoadsWithEmptyQueues) {
    StoreTown(FixtureText("entities/en_landed.json"));
    NextRun();
    ComponentJobQueueData* queue = QueueOf(Own().GetEntityByID(20));
    ASSERT_NE(queue, nullptr);
    EXPECT_FALSE(queue->GotJob());
    EXPECT_FALSE(queue->GotDrop());
    EXPECT_EQ(queue->GetQueueSlots(), 1);
    EXPECT_EQ(queue->Serialize(), nullptr);
}

// ---- recipes ----

TEST_F(JobQueueTest, TheRecipeOfAnItemIsFoundThroughTheDefinitionTheEntityAndItsData) {
    ItemData* plank = Def(kPlank);
    const auto* mill = Named("sawmill")->GetSettings<ComponentJobQueueSettings>();
    const ItemCraftData* recipe = plank->GetRecipe(Named("sawmill"));
    ASSERT_NE(recipe, nullptr);
    // The pointers themselves are compared: each lookup returns the entry inside the settings' own
    // list and not a copy, so a result lasts only as long as that list is left unchanged.
    EXPECT_EQ(recipe, &mill->RecipeList.front());
    EXPECT_EQ(recipe, mill->GetRecipe(kPlank));
    EXPECT_EQ(recipe, mill->GetRecipe(plank));
    EXPECT_TRUE(mill->GotRecipe(plank));
    EXPECT_EQ(plank->GetRecipe(Named("workshop")), nullptr);
    EXPECT_EQ(plank->GetRecipe(static_cast<const EntityData*>(nullptr)), nullptr);
    EntityBase* entity = Made("sawmill");
    EXPECT_EQ(plank->GetRecipe(entity), recipe);
    // The cast picks the overload for component data, which finds its way back to the definition
    // of the building.
    EXPECT_EQ(plank->GetRecipe(static_cast<const iComponentData*>(QueueOf(entity))), recipe);
    EXPECT_EQ(QueueOf(entity)->GetRecipe(plank), recipe);

    EntityData bare;
    EXPECT_EQ(plank->GetRecipe(&bare), nullptr) << "no job settings";
}

TEST_F(JobQueueTest, ARecipeIsFoundByItsFirstComponentAndNeverWithoutComponents) {
    const auto* mill = Named("sawmill")->GetSettings<ComponentJobQueueSettings>();
    EXPECT_EQ(mill->GetRecipeByComponent(kCoin), &mill->RecipeList.front());
    EXPECT_EQ(mill->GetRecipeByComponent(kApple), nullptr) << "only the first component counts";

    // A settings object of its own keeps the shipped one, which the other tests share, unchanged.
    auto* settings = engine::DataObject::Create<ComponentJobQueueSettings>();
    settings->RecipeList.resize(2);
    settings->RecipeList[0].Item = ::Item(kPlank, 1);
    settings->RecipeList[1].Item = ::Item(kBooster, 1);
    settings->RecipeList[1].Components = {::Item(kPlank, 2)};
    // The first recipe makes planks and the second uses them; only the one that uses them is a
    // match.
    EXPECT_EQ(settings->GetRecipeByComponent(kPlank), &settings->RecipeList[1]);
    // The first recipe has no components, so the search must see that its list is empty before it
    // reads a first entry.
    EXPECT_EQ(settings->GetRecipeByComponent(0), nullptr);
    engine::DestroyNow(settings);
}

TEST_F(JobQueueTest, TheCollectorIsTheCustomPictureElseTheBubblesBasket) {
    auto* bubbles = engine::Object::Create("Bubbles")->AddComponent<Bubbles>();
    bubbles->Icons.resize(5);
    bubbles->Icons[4] = engine::ResourceLoader::Current().Load("art/icons/bubble_basket.png");
    auto* settings = engine::DataObject::Create<ComponentJobQueueSettings>();
    // The null check comes first because two missing pictures would also compare equal in the next
    // line.
    ASSERT_NE(settings->CollectorImage(), nullptr);
    EXPECT_EQ(settings->CollectorImage(), Bubbles::GetSprite(Icons::basket_start));
    settings->CustomCollector = engine::ResourceLoader::Current().Load("art/icons/plank.png");
    EXPECT_EQ(settings->CollectorImage(), engine::RenderAssets::SpriteAt("art/icons/plank.png"));
    engine::DestroyNow(settings);
}

}  // namespace
