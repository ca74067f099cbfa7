/*
 * Checks how an entity's animation data drives the state machine in its view. An entity is
 * created, put into a state and given two frames for its view to appear; the tests then change the
 * entity's state or call the data, and look at the animator underneath to see what arrived. Views
 * without an animator, animators without a controller and views that are destroyed and made again
 * are covered too.
 */
#include <gtest/gtest.h>

#include "TownFixture.h"
#include "engine/anim/Animator.h"
#include "entities/EntityBase.h"
#include "entities/components/ComponentAnimatorData.h"
#include "entities/components/ComponentAnimatorSettings.h"

namespace {

// The shipped townsman plays "Idle" (2 s, looping) when idle and "Work" (0.5 s) when producing, on the state
// machine of its character template, which starts in "Stand"; the sawmill's view has no state machine.
class ComponentAnimatorTest : public TownFixture {
protected:
    ComponentAnimatorTest() { LoadFixtureScene(); }

    // The state is set before the frames run, so the new view has to pick up an animation for a
    // state the entity is already in. The view is checked with EXPECT because ASSERT macros can't
    // be used in a function that returns a value.
    EntityBase* Shown(const char* definition, EntityState state = EntityState::NONE) {
        EntityBase* entity = EntityBase::Create(Named(definition), {});
        entity->StateChange(state);
        Frames(2);
        EXPECT_NE(entity->ViewObject, nullptr);
        return entity;
    }
    static ComponentAnimatorData* AnimOf(EntityBase* entity) { return entity->GetData<ComponentAnimatorData>(); }
    // Looks at layer 0 and gives false when there is no animator, so a false alone doesn't tell
    // the two cases apart.
    static bool Plays(ComponentAnimatorData* data, const char* state) {
        return data->animator && data->animator->CurrentState(0).IsName(state);
    }
};

TEST_F(ComponentAnimatorTest, AFreshViewStartsInTheAnimationOfTheEntitysState) {
    EntityBase* townsman = Shown("townsman", EntityState::IDLE);
    ComponentAnimatorData* data = AnimOf(townsman);
    ASSERT_NE(data->animator, nullptr) << "found on a child of the view";
    EXPECT_TRUE(Plays(data, "Idle"));
    EXPECT_FLOAT_EQ(data->AnimationLength(), 2.0f);
    townsman->StateChange(EntityState::PRODUCE);
    EXPECT_TRUE(Plays(data, "Work"));
    // The state changes, but the settings have no animation for it, so the one started for
    // producing stays current.
    townsman->StateChange(EntityState::MOVE);
    EXPECT_TRUE(Plays(data, "Work")) << "a state without an entry plays nothing";
}

TEST_F(ComponentAnimatorTest, AViewWithoutAStateMachineIgnoresEverything) {
    ComponentAnimatorData* data = AnimOf(Shown("sawmill", EntityState::IDLE));
    EXPECT_EQ(data->animator, nullptr);
    // Without an animator each call must return without effect, and the queries fall back to zero
    // or false.
    data->SetFloat("hurry", 2.0f);
    data->SetTrigger("go");
    data->SwitchToState("Idle");
    data->ForceNomralizedTime(0.5f);
    data->ResetTrigger({"go"});
    EXPECT_EQ(data->AnimationLength(), 0.0f);
    EXPECT_EQ(data->TimeTillAnimationEnd(), 0.0f);
    EXPECT_FALSE(data->HasParameter("hurry"));
    EXPECT_EQ(data->Serialize(), nullptr);
}

TEST_F(ComponentAnimatorTest, DisablingWhileTheViewIsDownReachesTheNextView) {
    EntityBase* townsman = Shown("townsman");
    ComponentAnimatorData* data = AnimOf(townsman);
    // The data outlives the view and only loses its animator. The disabling has to be remembered
    // there and applied once the next view brings a new animator.
    townsman->ViewObjectDestroy();
    EXPECT_EQ(data->animator, nullptr);
    data->SetEnable(false);
    townsman->ViewObjectCreate();
    ASSERT_NE(data->animator, nullptr);
    EXPECT_FALSE(data->animator->Enabled());
    data->SetEnable(true);
    EXPECT_TRUE(data->animator->Enabled());
}

TEST_F(ComponentAnimatorTest, TheFirstEntryOfAStateWins) {
    auto* settings = engine::DataObject::Create<ComponentAnimatorSettings>("table");
    // IDLE is listed twice, with "B" after "A": the lookup gives "A", and a state that isn't
    // listed gives null.
    settings->States = {{EntityState::IDLE, "A"}, {EntityState::BUILD, "C"}, {EntityState::IDLE, "B"}};
    ASSERT_NE((*settings)[EntityState::IDLE], nullptr);
    EXPECT_EQ((*settings)[EntityState::IDLE]->Name, "A");
    EXPECT_EQ((*settings)[EntityState::PRODUCE], nullptr);
}

TEST_F(ComponentAnimatorTest, WithoutAControllerPlayingIsIgnoredButParametersAreTaken) {
    ComponentAnimatorData* data = AnimOf(Shown("townsman"));
    engine::Animator* machine = data->animator.Get();
    ASSERT_NE(machine, nullptr);
    // From here the animator exists but has nothing to play. Parameters are still stored on it,
    // and one set by its hash can be read back by its name.
    machine->SetController(nullptr);
    data->SwitchToState("Work");
    data->ForceNomralizedTime(0.5f);
    EXPECT_FALSE(Plays(data, "Work"));
    data->SetFloat("speed", 2.5f);
    data->SetInteger(engine::NameHash::Of("count"), 3);
    data->SetBool("ready", true);
    EXPECT_FLOAT_EQ(machine->GetFloat("speed"), 2.5f);
    EXPECT_EQ(machine->GetInteger("count"), 3);
    EXPECT_TRUE(machine->GetBool("ready"));
}

TEST_F(ComponentAnimatorTest, TimesFollowTheCurrentStateAndGoNegativePastTheFirstLoop) {
    ComponentAnimatorData* data = AnimOf(Shown("townsman", EntityState::IDLE));
    ASSERT_TRUE(Plays(data, "Idle"));
    EXPECT_TRUE(data->HasParameter("hurry"));
    EXPECT_TRUE(data->HasParameter(engine::NameHash::Of("hurry")));
    EXPECT_FALSE(data->HasParameter("slow"));
    // A quarter of the 2 s state is 0.5 s, which leaves 1.5 s.
    data->ForceNomralizedTime(0.25f);
    EXPECT_NEAR(data->TimeTillAnimationEnd(), 1.5f, 1e-4f);
    // Another 2.5 s is 1.25 loops, so the state stands at 0.25 + 1.25 = 1.5 loops. The remaining
    // time is counted from the end of the first loop: (1 - 1.5) x 2 s = -1 s.
    data->animator->Evaluate(2.5f);
    EXPECT_NEAR(data->TimeTillAnimationEnd(), -1.0f, 1e-3f) << "1.5 loops into a 2 s state";
    data->SwitchToState("Work");
    EXPECT_FLOAT_EQ(data->AnimationLength(), 0.5f);
}

}  // namespace
