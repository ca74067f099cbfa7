/*
 * Checks which animator state the animated table plays as its queue changes: a stage state for a
 * running job, a count state for waiting drops. The fixture builds a small controller by hand, and
 * the tests read the current state back by its name. Between steps they play "rest" themselves, so
 * that any state the table plays afterwards can be seen. Init binds the table to a building's
 * queue and Deinit cuts it loose.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/NameHash.h"
#include "engine/core/DataObject.h"
#include "engine/core/Object.h"
#include "entities/components/EntityDrop.h"
#include "screens/tables/ItemTableAnimated.h"
#include "tests/entities/JobQueueFixture.h"

namespace {

// An animated table on the sawmill of the placements town: three stage states and three drop-count states, bare
// states of one second on one layer.
class ItemTableAnimatedTest : public JobQueueFixture {
protected:
    ItemTableAnimatedTest() {
        using Ctrl = engine::AnimatorController;
        // The layer is complete before Prepare runs, and the controller is prepared before the
        // animator takes it.
        auto* controller = engine::DataObject::Create<Ctrl>("goods states");
        Ctrl::Layer layer;
        layer.name = "Base";
        layer.defaultState = "rest";
        for (const char* name : {"rest", "stage 0", "stage 1", "stage 2", "drops 0", "drops 1", "drops 2"}) {
            Ctrl::State state;
            state.name = name;
            state.length = 1.0f;
            state.loop = true;
            layer.states.push_back(state);
        }
        controller->layers = {layer};
        controller->Prepare();
        engine::Object* object = engine::Object::Create("Goods");
        animator = object->AddComponent<engine::Animator>();
        animator->SetController(controller);
        table = object->AddComponent<ItemTableAnimated>();
        table->Anims = animator;
        table->StageAnimations = {"stage 0", "stage 1", "stage 2"};
        table->DropCountAnimations = {"drops 0", "drops 1", "drops 2"};
    }
    // The animator gives only a hash of the state's name, so the known names are hashed and
    // compared; "?" means none of them matched.
    std::string Playing() const {
        const int32_t hash = animator->CurrentState(0).shortNameHash;
        for (const char* name : {"rest", "stage 0", "stage 1", "stage 2", "drops 0", "drops 1", "drops 2"})
            if (engine::NameHash::Of(name) == hash) return name;
        return "?";
    }
    // The list given replaces the queue's former one and adds nothing to it: after counts of 1, 5
    // and 7, claiming one unit leaves 6.
    void GiveDrop(double count) {
        const ComponentJobQueueData::DropList drops{std::make_shared<EntityDrop>(Def(kPlank), count)};
        QueueOf(mill)->SetDrop(&drops);
    }

    EntityBase* mill = Made("sawmill");
    engine::Animator* animator = nullptr;
    ItemTableAnimated* table = nullptr;
};

TEST_F(ItemTableAnimatedTest, TheFirstDropsCountChoosesTheStateAndTheSameChoicePlaysNothing) {
    table->Init(mill, nullptr);
    EXPECT_EQ(Playing(), "drops 0") << "no drop";
    GiveDrop(1);
    EXPECT_EQ(Playing(), "drops 1");
    // Counts beyond the list use its last entry, so with three entries both 5 and 7 choose "drops
    // 2".
    GiveDrop(5);
    EXPECT_EQ(Playing(), "drops 2");
    // With the animator moved away by hand, a repeated play of "drops 2" would show.
    animator->Play("rest");
    GiveDrop(7);
    EXPECT_EQ(Playing(), "rest") << "the same choice again plays nothing";
    ASSERT_NE(table->Drop(), nullptr);
    const double planks = Owned(kPlank);
    EXPECT_TRUE(table->TryClaim());
    EXPECT_EQ(Owned(kPlank), planks + 1) << "one unit";
    EXPECT_EQ(table->Drop()->Count, 6);
}

TEST_F(ItemTableAnimatedTest, AJobPlaysItsStagesAndNoStatesPlayNothing) {
    table->Init(mill, nullptr);
    QueueOf(mill)->AddJob(10, kPlank, 1);
    // No time goes by here, so the job still has its full ten seconds and stands in its first
    // stage.
    Pass(0);
    EXPECT_EQ(Playing(), "stage 0");
    Pass(5);
    EXPECT_EQ(Playing(), "stage 1");
    Pass(4);
    EXPECT_EQ(Playing(), "stage 2");
    // Together the passes make eleven seconds, one more than the job needs.
    Pass(2);
    EXPECT_EQ(Playing(), "drops 1") << "the finished job's drop";

    // With both lists empty, neither the new job nor the new drop has a state to choose, and
    // "rest" must stay.
    table->StageAnimations.clear();
    table->DropCountAnimations.clear();
    animator->Play("rest");
    QueueOf(mill)->AddJob(10, kPlank, 1);
    Pass(1);
    GiveDrop(2);
    EXPECT_EQ(Playing(), "rest");
}

TEST_F(ItemTableAnimatedTest, AfterDeinitNoEventOfTheOldQueueReachesTheTable) {
    table->Init(mill, nullptr);
    EXPECT_EQ(table->owner, QueueOf(mill));
    table->Deinit();
    EXPECT_EQ(table->owner, nullptr);
    animator->Play("rest");
    QueueOf(mill)->AddJob(10, kPlank, 1);
    Pass(3);
    GiveDrop(2);
    EXPECT_EQ(Playing(), "rest");
    EXPECT_EQ(table->Drop(), nullptr);
    EXPECT_FALSE(table->TryClaim());

    EntityBase* other = Made("sawmill");
    table->Init(other, nullptr);
    // The first Init had already chosen "drops 0", so it plays again only if the former choice is
    // not kept across bindings.
    EXPECT_EQ(Playing(), "drops 0") << "a new binding plays at once";
    animator->Play("rest");
    // GiveDrop still feeds the first mill, whose events must not reach a table now bound to the
    // other.
    GiveDrop(1);
    EXPECT_EQ(Playing(), "rest") << "the old queue is still not heard";
}

}  // namespace
