/*
 * Drives a producing building from queuing a job to collecting its goods. A test makes a building
 * from a named definition, adds jobs to its queue, lets time run with Pass until they become
 * drops, and reads the outcome from the producer, the player's items or recorded events. The
 * producer's events are static, so a handler hears every producer and not just the one under test.
 * Tests that touch the view run a few frames first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JobQueueFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "entities/buildings/ComponentJobQueueDataHelper.h"
#include "entities/buildings/EntityProducer.h"
#include "entities/components/ComponentAnimatorData.h"
#include "entities/components/ComponentMapObjectData.h"
#include "gui/IconBubble.h"
#include "gui/UIDialog.h"
#include "tests/support/Dialog.h"
#include "tests/support/MapObjectProbe.h"
#include "world/MapObject.h"

namespace {

class EntityProducerTest : public JobQueueFixture {
protected:
    // The cast gives null when the definition builds some other kind of entity.
    static EntityProducer* Producer(const char* definition = "sawmill") {
        return dynamic_cast<EntityProducer*>(Made(definition));
    }
    // A producer holding finished drops of these (item, count) pairs, oldest first.
    EntityProducer* Holding(const std::vector<std::pair<int32_t, double>>& drops) {
        EntityProducer* producer = Producer();
        // Jobs run one after another at one time unit each, so passing as many units as there are
        // pairs finishes them all. Four slots are room for the longest list used here.
        producer->jobs->SetSlotCount(4);
        for (const auto& [id, count] : drops)
            producer->jobs->AddJob(1, id, count);
        Pass(static_cast<double>(drops.size()));
        return producer;
    }
    // A producer without map data hands the probe a null object instead of being dereferenced.
    static bool Pumped(EntityProducer* producer) {
        return testsupport::TakePump(producer->map ? producer->map->mapObject.Get() : nullptr);
    }
    // A bubble under the node showing the picture.
    static engine::Object* Bubble(engine::Object* node, const char* name, const char* icon, bool active = true) {
        engine::Object* bubble = engine::Object::Create(name, node);
        auto* renderer = bubble->AddComponent<engine::SpriteRenderer>();
        renderer->SetSprite(engine::RenderAssets::SpriteAt(icon));
        bubble->AddComponent<IconBubble>()->icon = renderer;
        bubble->SetActive(active);
        return bubble;
    }
};

TEST_F(EntityProducerTest, TheSawmillIsAProducerBoundToItsOwnData) {
    EntityProducer* mill = Producer();
    ASSERT_NE(mill, nullptr);
    // Tests queue work through the jobs field, so it has to be the very object the entity keeps as
    // its data.
    EXPECT_EQ(mill->jobs, mill->GetData<ComponentJobQueueData>());
    EXPECT_NE(mill->map, nullptr);
    EXPECT_NE(mill->anim, nullptr);
    EXPECT_TRUE(mill->IsIdle());
}

TEST_F(EntityProducerTest, TheAnimatorShowsStartWhileJobsRunAndEndAfterTheLastBeforeTheEventsAreHeard) {
    EntityProducer* producer = Producer();
    Frames(2);
    auto* controller = engine::DataObject::Create<engine::AnimatorController>("mill");
    engine::AnimatorController::Layer layer;
    layer.name = "Base";
    // Starting in "end" means a recorded "start" can only come from the producer switching the
    // state.
    layer.defaultState = "end";
    layer.states.resize(2);
    layer.states[0].name = "end";
    layer.states[1].name = "start";
    controller->layers.push_back(std::move(layer));
    controller->Prepare();
    auto* animator = producer->ViewGameObject()->AddComponent<engine::Animator>();
    animator->SetController(controller);
    producer->anim->animator = animator;
    std::vector<std::string> seen;
    // The state is read inside the handler, which shows what a listener sees at that moment.
    // Reading it after Pass would miss the order of switch and event.
    auto look = [&](const char* event) {
        seen.push_back(std::string(event) + (animator->CurrentState(0).IsName("start") ? " start" : " end"));
    };
    EntityProducer::OnStart.Subscribe([&](EntityProducer*) { look("start"); });
    EntityProducer::OnReady.Subscribe([&](EntityProducer*) { look("ready"); });
    producer->jobs->SetSlotCount(2);
    producer->jobs->AddJob(60, kPlank, 1);
    producer->jobs->AddJob(60, kPlank, 1);
    Pass(60);
    Pass(60);
    // The first job starts at once and the second waits. At 60 the first is ready while another
    // remains, so the animator still shows start; at 120 nothing is left and it already shows end
    // when ready is heard.
    EXPECT_EQ(seen, (std::vector<std::string>{"start start", "ready start", "start start", "ready end"}));
    engine::DestroyNow(controller);
}

TEST_F(EntityProducerTest, ADefinitionMayTurnTheAnimatorOff) {
    EntityData* mill = Named("sawmill");
    const std::string before = mill->JSON;
    // The definition is shared by all sawmills, so the old text goes back before the next one is
    // made. The first mill keeps its false after that, which shows the flag is not read again from
    // the definition.
    mill->JSON = R"({"UseAnimator": false})";
    EntityProducer* quiet = Producer();
    mill->JSON = before;
    EXPECT_FALSE(quiet->UseAnimator);
    EXPECT_TRUE(Producer()->UseAnimator);
}

TEST_F(EntityProducerTest, TheCollectVetoAllowsWithoutHandlersOrWhenAnyHandlerSaysYes) {
    struct Case {
        std::vector<bool> answers;
        bool collects;
    };
    for (const Case& c : {Case{{}, true}, Case{{false, true}, true}, Case{{false, false}, false}}) {
        // The event is static, so without this the handlers of the previous case would be asked
        // again.
        EntityProducer::OnTryCollect.Clear();
        int asked = 0;
        for (bool answer : c.answers)
            EntityProducer::OnTryCollect.Subscribe([&asked, answer](EntityProducer*) { return ++asked, answer; });
        EntityProducer* producer = Holding({{kPlank, 1}});
        EXPECT_EQ(producer->TryCollect(nullptr), c.collects) << c.answers.size() << " handlers";
        EXPECT_EQ(asked, static_cast<int>(c.answers.size())) << "every handler is asked";
        // The single plank drop is gone after a collect and still waiting after a veto.
        EXPECT_EQ(producer->IsReady(), !c.collects);
    }
}

TEST_F(EntityProducerTest, CollectingOneDropOfAnItemClaimsEveryDropOfThatItem) {
    EntityProducer* producer = Holding({{kPlank, 1}, {kCoin, 5}, {kPlank, 2}, {kPlank, 4}});
    std::vector<std::string> events;
    EntityProducer::OnCollect.Subscribe([&](EntityProducer*) { events.push_back("collect"); });
    EntityProducer::OnIdle.Subscribe([&](EntityProducer*) { events.push_back("idle"); });
    // Passing the first plank drop sweeps up all three, 1 + 2 + 4 = 7, and leaves the coins. Idle
    // follows the collect even though those five coins still wait.
    EXPECT_TRUE(producer->TryCollect(producer->GetDrop()[0].get()));
    EXPECT_EQ(Owned(kPlank), 7);
    EXPECT_EQ(Drops(producer->jobs), std::vector<std::string>{"0 x5"});
    EXPECT_EQ(events, (std::vector<std::string>{"collect", "idle"}));
    EXPECT_FALSE(Producer()->TryCollect(nullptr)) << "nothing ready";
}

TEST_F(EntityProducerTest, TheCollectedGoodsAreShownLaterFromTheBubbleThatShowedThem) {
    EntityProducer* producer = Holding({{kPlank, 2}, {kCoin, 5}});
    Frames(2);
    engine::Object* node = producer->BubbleNode();
    ASSERT_NE(node, nullptr);
    // This one has the right picture and comes first under the node, but being inactive it must be
    // passed over.
    Bubble(node, "hidden plank", "art/icons/plank", false);
    Bubble(node, "coin bubble", "art/icons/coin");
    Bubble(node, "plank bubble", "art/icons/plank");
    ItemEvents events(OwnItems());
    // Null stands for no particular drop, so planks and coins are both collected.
    ASSERT_TRUE(producer->TryCollect(nullptr));
    auto shown = [&] {
        std::vector<std::string> ends;
        for (const std::string& line : events.lines)
            if (line.rfind("end ", 0) == 0) ends.push_back(line);
        return ends;
    };
    EXPECT_TRUE(shown().empty()) << "held back";
    // After 0.3 the goods are still held back; two more frames of 0.2 bring the total to 0.7 and
    // they have been shown. The delay therefore ends somewhere between the two.
    Frames(1, 0.3f);
    EXPECT_TRUE(shown().empty());
    Frames(2, 0.2f);
    EXPECT_EQ(shown(),
              (std::vector<std::string>{"end 7 2 Normal first from plank bubble", "end 3 2 Normal from " + node->Name(),
                                        "end 0 5 Normal from coin bubble"}))
        << "experience has no bubble and flies from the node";
}

TEST_F(EntityProducerTest, StartingAJobTakesTheComponentsBouncesAndQueuesIt) {
    EntityProducer* producer = Producer();
    Frames(2);
    // The recipe takes one apple and 10 coins, so this single apple pays for exactly one job and
    // coins drop from 1000 to 990.
    OwnItems().AddItem(kApple, 1);
    EXPECT_TRUE(producer->CanStart(&producer->jobs->Settings()->RecipeList[0]));
    EXPECT_TRUE(producer->StartJob());
    EXPECT_EQ(Owned(kApple), 0);
    EXPECT_EQ(Owned(kCoin), 990);
    EXPECT_TRUE(Pumped(producer));
    ASSERT_TRUE(producer->IsWorking());
    EXPECT_EQ(producer->jobs->GetCurrentJob()->ID(), kPlank);
    EXPECT_FALSE(producer->CanStart(&producer->jobs->Settings()->RecipeList[0])) << "no seed left";
    EXPECT_FALSE(producer->CanStart(nullptr));
}

TEST_F(EntityProducerTest, AShortageGoesToThePaymentWhoseAcceptQueuesTheJobAndPlaysPop) {
    engine::Object* audio = engine::Object::Create("Audio");
    // The object stays inactive until the categories are filled in, so the library never becomes
    // active with an empty list.
    audio->SetActive(false);
    auto* library = audio->AddComponent<engine::AudioLibrary>();
    library->categories = {{"SFX", 1.0f, {{"pop", engine::ResourceLoader::Current().Load("audio/pop.wav")}}}};
    audio->SetActive(true);
    engine::AudioSystem::Main().ClearRecord();
    EntityProducer* producer = Producer();
    Frames(2);
    OwnItems().AddItem(kGem, 1);

    // False means only that no job was queued by this call. The open dialog can still queue it
    // later, when the payment is accepted.
    EXPECT_FALSE(producer->StartJob()) << "the apple seed is missing";
    EXPECT_FALSE(producer->IsWorking());
    ASSERT_NE(testsupport::OpenDialog(), nullptr);
    testsupport::PressDialogButton(0);
    ASSERT_TRUE(producer->IsWorking());
    EXPECT_EQ(producer->jobs->GetCurrentJob()->ID(), kPlank);
    // The gem stands in for the missing apple, while the 10 coins of the recipe are paid as usual.
    EXPECT_EQ((std::vector<double>{Owned(kGem), Owned(kCoin)}), (std::vector<double>{0, 990}));
    EXPECT_FALSE(Pumped(producer)) << "no bounce on a paid start";
    // This is a reference to the live record, so the size check at the end also covers sounds
    // played after this point.
    const auto& played = engine::AudioSystem::Main().Played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].item, "pop");
    EXPECT_EQ(played[0].category, "SFX");

    // The gem is spent, so the same shortage opens the dialog again, and this time it is closed
    // without paying.
    EXPECT_FALSE(producer->StartJob());
    testsupport::CloseDialog();
    EXPECT_EQ(producer->jobs->GetJobs()->size(), 1u) << "declining queues nothing";
    EXPECT_EQ(played.size(), 1u);
}

TEST_F(EntityProducerTest, StartingWithoutARecipeOrAnItemIsLoggedAndPaysNothing) {
    EntityProducer* producer = Producer();
    engine::LogCapture log;
    // The cast picks the overload that takes an item, as a bare null does not name one.
    EXPECT_FALSE(producer->StartJob(static_cast<ItemData*>(nullptr)));
    EXPECT_FALSE(producer->StartJob(Def(kBooster)));
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Item does not exists", "Reciece is null for sawmill"}));
    EXPECT_EQ(Owned(kCoin), 1000);
    EXPECT_FALSE(producer->IsWorking());
}

TEST_F(EntityProducerTest, TheDropIsFullWhenJobsAndDropsFillTheSlots) {
    struct Case {
        int jobs;
        int drops;
        bool full;
    };
    // With four slots, 1 job and 3 drops fill them and 1 and 2 do not. Four jobs take as many
    // slots but do not count as full, because no drop is waiting.
    for (const Case& c : {Case{1, 3, true}, Case{1, 2, false}, Case{4, 0, false}, Case{0, 4, true}}) {
        EntityProducer* producer = Holding(std::vector<std::pair<int32_t, double>>(c.drops, {kPlank, 1}));
        // These jobs are added after the time has passed, so they stay in the queue and do not
        // turn into drops.
        for (int i = 0; i < c.jobs; ++i)
            producer->jobs->AddJob(Def(kPlank));
        EXPECT_EQ(producer->DropIsFull(), c.full) << c.jobs << " jobs, " << c.drops << " drops";
    }
}

TEST_F(EntityProducerTest, TheQueueEventsReachTheClassWideEventsOfTheProducer) {
    std::vector<std::string> events;
    for (auto [event, name] :
         {std::pair{&EntityProducer::OnStart, "start"}, std::pair{&EntityProducer::OnReady, "ready"},
          std::pair{&EntityProducer::OnIdle, "idle"}, std::pair{&EntityProducer::OnBonusEnd, "bonus"}})
        event->Subscribe([&events, name = std::string(name)](EntityProducer*) { events.push_back(name); });
    EntityProducer* shop = Producer("workshop");
    Frames(2);
    // Drops whatever was heard while the building and its view came up.
    events.clear();
    shop->jobs->AddJob(Def(kBooster));
    Pass(300);
    Pass(60);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "ready", "bonus"}));

    events.clear();
    // Rebuilding the view announces the waiting goods again, but neither the start nor the bonus
    // end is repeated.
    shop->ViewObjectDestroy();
    shop->ViewObjectCreate();
    EXPECT_EQ(events, std::vector<std::string>{"ready"}) << "the view comes up with goods waiting";
}

TEST_F(EntityProducerTest, TheNextBuildingOfAKindIsAnotherWithOrWithoutAJob) {
    EntityBase* placed = Own().GetEntityByID(kOwner);
    ASSERT_EQ(placed->GetEntityData(), Named("sawmill"));
    EntityProducer* busy = Producer();
    EntityProducer* free = Producer();
    busy->jobs->AddJob(Def(kPlank));
    // False asks for a building without a job. Both the placed mill and the free one qualify, and
    // the placed one is returned.
    EXPECT_EQ(ComponentJobQueueDataHelper::GetNextByKind(busy, false), placed);
    EXPECT_EQ(ComponentJobQueueDataHelper::GetNextByKind(free, true), busy);
    EXPECT_EQ(ComponentJobQueueDataHelper::GetNextByKind(busy, true), nullptr) << "never itself";
    EXPECT_EQ(ComponentJobQueueDataHelper::GetNextByKind(nullptr, true), nullptr);
}

}  // namespace
