/*
 * Loads small JSON scenes and quest templates through the real scene loader and checks the
 * tutorials that come out. A wrong entry has to cost one log line and itself, while its neighbours
 * keep their order and fields. References are checked in two directions: inside a loaded script,
 * and from a template to a tutorial of the scene loaded before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/SceneLoader.h"
#include "scripting/tutorial/Tutorial.h"
#include "scripting/tutorial/TutorialAction.h"
#include "scripting/tutorial/TutorialConditionPlayCount.h"
#include "scripting/tutorial/TutorialPrefab.h"
#include "scripting/tutorial/Tutorials.h"

// A jump stage for the fixture scripts: it moves its owner to its target, or finishes when it has none.
class ScriptJump : public TutorialAction {
public:
    // Stays null when the id in the file matches no object, which sends Begin down its finishing
    // path.
    engine::Ref<TutorialStage> Target;
    static void Describe(engine::ClassBuilder<ScriptJump>& c) {
        c.Constant("Name", "Flow/Jump").Field("Target", &ScriptJump::Target);
    }

protected:
    // A jump does not call Complete: StateChange moves the owner itself. Without a target or an
    // owner it completes instead, so a jump whose target was lost does not hold the script up.
    void Begin() override {
        if (Target && GetOwner()) {
            GetOwner()->StateChange(Target.Get());
        } else {
            Complete();
        }
    }
};

// The loader looks component classes up by registered name; without this line the Jump object
// would be reported as an unknown class, like Ghost.
REGISTER_CLASS(ScriptJump, TutorialAction)

namespace {

using Names = std::vector<std::string>;

// The fixture scripts of tests/fixtures/tutorials, loaded as content is.
class TutorialScriptTest : public ::testing::Test {
protected:
    // The registry's state is static and outlives a test. This body runs before the members below
    // are destroyed, so the runtime still exists during the reset.
    ~TutorialScriptTest() override { Tutorials::ResetForTests(); }

    // Gives the names of the objects, not the stages' own name(). It dereferences each entry, so
    // it relies on null stages having been dropped when the tutorial was enabled.
    static Names StageNames(const Tutorial& tutorial) {
        Names names;
        for (TutorialStage* stage : tutorial.GetStages())
            names.push_back(stage->Owner().Name());
        return names;
    }

    // Declaration order matters: the scope needs the loader above it, and both outlive the runtime
    // and the scene loader, which are destroyed first.
    engine::ResourceLoader fixtures{std::string(TOWN_FIXTURES_DIR) + "/tutorials"};
    engine::ResourceScope fixturesScope{fixtures};
    engine::Runtime runtime;
    engine::SceneLoader loader;
};

TEST_F(TutorialScriptTest, AnUnknownKindAnUnknownMemberAndAJumpToNoStageCostOnlyThemselves) {
    engine::LogCapture log;
    std::vector<engine::Object*> roots = loader.LoadScene("faults.json");
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(log.Errors(),
              (Names{
                  "faults.json:17: object 'Scene Tutorials/faulty/Ghost', TutorialActionNoSuchKind: no class is "
                  "registered as 'TutorialActionNoSuchKind'",
                  "faults.json:12: object 'Scene Tutorials/faulty', Tutorial: field 'Stages[1]': object "
                  "'Scene Tutorials/faulty/Ghost' has no component the field can hold",
                  "faults.json:19: object 'Scene Tutorials/faulty/Jump', ScriptJump: field 'Target': no object has "
                  "the id 'nowhere'",
              }));
    // An unknown field is only a warning, and its stage Second stays in the list.
    EXPECT_EQ(log.Warnings(), Names{"faults.json:18: object 'Scene Tutorials/faulty/Second', TutorialActionPause: "
                                    "field 'colour': no such field"});

    auto* tutorial = roots[0]->Find("faulty")->GetComponent<Tutorial>();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->SavegameKey, "faulty");
    // The stage left none is dropped as the tutorial is enabled; the rest keep their order and their fields.
    EXPECT_EQ(StageNames(*tutorial), (Names{"First", "Second", "Jump"}));
    EXPECT_EQ(tutorial->GetStages()[0]->name(), "wait here");
    EXPECT_EQ(tutorial->GetStages()[1]->name(), "Pause");
    auto* jump = dynamic_cast<ScriptJump*>(tutorial->GetStages()[2]);
    ASSERT_NE(jump, nullptr);
    // Only the reference is lost; the stage itself is still linked to its tutorial.
    EXPECT_EQ(jump->Target, nullptr);
    EXPECT_EQ(jump->GetOwner(), tutorial);
}

// A quest script is a template, and its paths and ids refer inside it; the scene form reaches the tutorials of
// the scene loaded before it, and a copy of the template keeps pointing there.
TEST_F(TutorialScriptTest, AScriptTemplateNamesASceneTutorialByItsPathAndAnAbsentOneWritesItsLine) {
    std::vector<engine::Object*> roots = loader.LoadScene("scene_tutorials.json");
    ASSERT_EQ(roots.size(), 1u);
    auto* firstSteps = roots[0]->Find("first_steps")->GetComponent<Tutorial>();
    ASSERT_NE(firstSteps, nullptr);

    // Capturing starts after the scene has loaded, so the lines checked below come from the
    // templates alone.
    engine::LogCapture log;
    engine::Object* followUp = loader.Template("quests/follow_up.json");
    ASSERT_NE(followUp, nullptr);
    EXPECT_TRUE(log.Lines().empty());
    auto* wait = followUp->Find("Wait")->GetComponent<TutorialConditionPlayCount>();
    EXPECT_EQ(wait->Target.Get(), firstSteps);
    EXPECT_EQ(wait->Type, TutorialConditionPlayCount::ConditionType::Played);
    engine::Object* copy = engine::Object::Instantiate(*followUp);
    auto* copied = copy->Find("Wait")->GetComponent<TutorialConditionPlayCount>();
    EXPECT_EQ(copied->Target.Get(), firstSteps);
    // The copy's own list points at the copied child, while the reference that leaves the template
    // still names the scene's tutorial.
    EXPECT_EQ(copy->GetComponent<TutorialPrefab>()->GetStages(), std::vector<TutorialStage*>{copied});

    engine::Object* lost = loader.Template("quests/follow_up_absent.json");
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->Find("Wait")->GetComponent<TutorialConditionPlayCount>()->Target, nullptr);
    EXPECT_EQ(log.Errors(), Names{"quests/follow_up_absent.json:11: object 'Lost Follow Up/Wait', "
                                  "TutorialConditionPlayCount: field 'Target': no object of the scene at path "
                                  "'Scene Tutorials/last_steps'"});
}

}  // namespace
