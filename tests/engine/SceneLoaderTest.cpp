/*
 * Checks that JSON files become object trees: placement, behaviours, field values, references, and
 * the log lines for whatever cannot be built. The classes below describe their fields and are
 * registered by name, which lets the loader create them and fill them in. Their callbacks append
 * to the shared events list, so a test can compare the order of loading and waking. Files are
 * found through the ResourceScope in force, by default the one over the test fixtures. Most
 * expectations match the content of those files, and the error texts even their line numbers, so
 * the two have to change together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/DataObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/AuthoredFields.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/SceneLoader.h"

using namespace engine;

namespace {
// Global because the loader creates the behaviours itself, leaving a test no chance to hand them a
// list of its own.
std::vector<std::string> events;
}

class SceneView : public Behaviour {
public:
    // The default shows when a field was not written: a label that failed to load still reads
    // "none".
    std::string label = "none";
    Ref<Object> target;
    // Ties the names used in the JSON to the members they fill.
    static void Describe(ClassBuilder<SceneView>& c) {
        c.Field("label", &SceneView::label).Field("target", &SceneView::target);
    }

protected:
    // The label is part of the event, which proves that fields are filled before the behaviour
    // wakes.
    void Awake() override { events.push_back("awake view " + label); }
    void OnEnable() override { events.push_back("enable view " + label); }
};

// Inherits label and its description, so its events read "view fancy" once the file has set the
// label. Being a SceneView as well, it also tells a lookup by base class from one by exact class.
class SceneFancyView : public SceneView {};

// Stands for a data file. Its tree field lets a test check that a template named from a data file
// is the same object as one named from a scene.
class SceneSettings : public DataObject {
public:
    int cycle = 0;
    Ref<Object> tree;
    static void Describe(ClassBuilder<SceneSettings>& c) {
        c.Field("cycle", &SceneSettings::cycle).Field("tree", &SceneSettings::tree);
    }
};

// Has a field for each form of value the tests load: a number, references to objects, components,
// templates and data files, a text asset, and a list of references.
class SceneFarm : public Behaviour {
public:
    int speed = 0;
    Ref<Object> field;
    Ref<Object> market;
    Ref<SceneView> view;
    Ref<SceneView> labelled;
    Ref<Object> tree;
    Ref<SceneView> treeView;
    Ref<SceneSettings> settings;
    std::shared_ptr<const Asset> sign;
    std::vector<Ref<Object>> neighbours;

    static void Describe(ClassBuilder<SceneFarm>& c) {
        c.Field("speed", &SceneFarm::speed)
            .Field("field", &SceneFarm::field)
            .Field("market", &SceneFarm::market)
            .Field("view", &SceneFarm::view)
            .Field("labelled", &SceneFarm::labelled)
            .Field("tree", &SceneFarm::tree)
            .Field("treeView", &SceneFarm::treeView)
            .Field("settings", &SceneFarm::settings)
            .Field("sign", &SceneFarm::sign)
            .Field("neighbours", &SceneFarm::neighbours);
    }
    // Records whether the farm is awake and whether its settings are already resolved, the two
    // things that fix the place of this hook between loading and waking.
    void OnAfterDeserialize() {
        events.push_back("after-load farm " + std::to_string(speed) + (IsAwake() ? " awake" : " asleep") +
                         (settings ? " with settings" : ""));
    }

protected:
    void Awake() override { events.push_back("awake farm " + std::to_string(speed)); }
};

// The first argument is the name a "class" entry uses, the second the base class.
REGISTER_CLASS(SceneView, engine::Behaviour)
REGISTER_CLASS(SceneFancyView, SceneView)
REGISTER_CLASS(SceneFarm, engine::Behaviour)
REGISTER_CLASS(SceneSettings, engine::DataObject)

namespace {

class SceneLoaderTest : public ::testing::Test {
protected:
    // The list outlives a single test, so events of an earlier one have to be dropped.
    void SetUp() override { events.clear(); }

    // The order of these members matters: the scope refers to the loader above it, and destruction
    // runs in reverse, so the scope ends before its loader does.
    ResourceLoader resources{std::string(TOWN_FIXTURES_DIR) + "/content"};
    ResourceScope resourceScope{resources};
    Runtime runtime;
    SceneLoader loader;
};

std::vector<std::string> Names(const std::vector<Object*>& objects) {
    std::vector<std::string> names;
    for (const Object* o : objects)
        names.push_back(o->Name());
    return names;
}

}  // namespace

TEST_F(SceneLoaderTest, BuildsObjectsInOrderWithPlacementBehavioursAndFields) {
    // Loading this scene also logs errors for references that do not resolve. They are captured
    // here and compared in AReferenceThatDoesNotResolveNamesFileAndFieldAndStaysNone.
    LogCapture log;
    std::vector<Object*> roots = loader.LoadScene("scenes/town.json");
    EXPECT_EQ(Names(roots), (std::vector<std::string>{"Town", "Market"}));

    Object* town = roots[0];
    EXPECT_TRUE(town->ActiveSelf());
    EXPECT_EQ(town->Layer(), 3);
    EXPECT_EQ(town->Tag(), "Ground");
    EXPECT_EQ(town->GetTransform().LocalPosition(), Vector3(1, 2, 3));
    EXPECT_NEAR(town->GetTransform().LocalEulerAngles().y, 90.0f, 1e-3);
    EXPECT_EQ(town->GetTransform().LocalScale(), Vector3(2, 2, 2));
    ASSERT_EQ(town->ChildCount(), 1u);
    Object* fields = town->Child(0);
    EXPECT_EQ(Names(fields->Children()), (std::vector<std::string>{"North", "South"}));
    EXPECT_FALSE(fields->Child(1)->ActiveSelf());

    // The path starts below the object it is asked of, so "Town" itself is not part of it.
    Object* north = town->Find("Fields/North");
    ASSERT_EQ(north->Components().size(), 2u);
    // The cast to a reference throws on a wrong class, failing the test, while the cast to a
    // pointer below gives null for the check.
    EXPECT_EQ(dynamic_cast<SceneView&>(*north->Components()[0]).label, "plain");
    EXPECT_NE(dynamic_cast<SceneFancyView*>(north->Components()[1]), nullptr);

    auto* farm = town->GetComponent<SceneFarm>();
    ASSERT_NE(farm, nullptr);
    EXPECT_EQ(farm->speed, 4);
    auto* marketView = roots[1]->GetComponent<SceneView>();
    EXPECT_EQ(marketView->label, "market");
    EXPECT_FALSE(marketView->Enabled());
}

TEST_F(SceneLoaderTest, ResolvesReferencesToObjectsComponentsTemplatesAndAssets) {
    LogCapture log;
    std::vector<Object*> roots = loader.LoadScene("scenes/town.json");
    ASSERT_EQ(roots.size(), 2u);
    Object* town = roots[0];
    Object* market = roots[1];
    Object* north = town->Find("Fields/North");
    auto* farm = town->GetComponent<SceneFarm>();

    EXPECT_EQ(farm->field.Get(), north);
    EXPECT_EQ(farm->market.Get(), market);                    // by id, written before the object it names
    EXPECT_EQ(farm->view.Get(), north->Components()[0]);      // the first component the field can hold
    EXPECT_EQ(farm->labelled.Get(), north->Components()[1]);  // the component of the named class
    EXPECT_EQ(farm->neighbours.size(), 3u);
    EXPECT_EQ(farm->neighbours[0].Get(), market);
    // An entry that refers to nothing keeps its place in the list, so the entries after it keep
    // their index.
    EXPECT_EQ(farm->neighbours[1], nullptr);
    EXPECT_EQ(farm->neighbours[2].Get(), town);

    // A template is one inactive object named like the template, shared by every reference to it.
    ASSERT_NE(farm->tree, nullptr);
    EXPECT_EQ(farm->tree->Name(), "Tree");
    EXPECT_FALSE(farm->tree->ActiveSelf());
    EXPECT_EQ(farm->treeView.Get(), farm->tree->GetComponent<SceneView>());
    EXPECT_EQ(farm->treeView->target.Get(), farm->tree->Find("Leaves"));  // paths inside a template are its own
    // The template stays inactive, so its behaviours have not woken.
    EXPECT_FALSE(farm->treeView->IsAwake());

    // A data file is one data object named after its file, shared too.
    ASSERT_NE(farm->settings, nullptr);
    EXPECT_EQ(farm->settings->Name(), "farm");
    EXPECT_EQ(farm->settings->cycle, 30);
    // The data file names the same template file and gets the same object, not a second build of
    // it.
    EXPECT_EQ(farm->settings->tree.Get(), farm->tree.Get());
    ASSERT_NE(farm->sign, nullptr);
    EXPECT_EQ(farm->sign->Text(), "Hello, town.\n");

    auto* marketFarm = market->GetComponent<SceneFarm>();
    EXPECT_EQ(marketFarm->settings.Get(), farm->settings.Get());
    EXPECT_EQ(marketFarm->tree.Get(), farm->tree.Get());  // named without its extension, still the same file
}

TEST_F(SceneLoaderTest, ACopyOfATemplateCarriesItsBehavioursWithTheirFieldsAndReferencesIntoTheCopy) {
    Object* tree = loader.Template("templates/tree.json");
    ASSERT_NE(tree, nullptr);
    // The extension may be left out, and both spellings give one shared object.
    EXPECT_EQ(loader.Template("templates/tree"), tree);
    Object* copy = Object::Instantiate(*tree);
    ASSERT_NE(copy, tree);
    EXPECT_EQ(copy->Name(), "Tree");
    EXPECT_FALSE(copy->ActiveSelf());
    auto* view = copy->GetComponent<SceneView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->label, "tree");
    // The reference was resolved inside the template; copying has to turn it to the copy's own
    // Leaves.
    EXPECT_EQ(view->target.Get(), copy->Find("Leaves"));
    copy->SetActive(true);
    // Only the copy reports. The template never woke, and before activation the copy had not
    // either.
    EXPECT_EQ(events, (std::vector<std::string>{"awake view tree", "enable view tree"}));
}

TEST_F(SceneLoaderTest, TheShippedMainSceneLoadsWithoutALine) {
    ResourceLoader shipped{TOWN_CONTENT_DIR};
    // Takes over from the fixture's scope until the end of the test. It is declared after the
    // loader it refers to, so it goes first.
    ResourceScope scope{shipped};
    LogCapture log;
    EXPECT_FALSE(loader.LoadScene("scenes/main.json").empty());
    // Checks lines of any level, so a mere warning about the shipped content fails too.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SceneLoaderTest, AReferenceThatDoesNotResolveNamesFileAndFieldAndStaysNone) {
    LogCapture log;
    std::vector<Object*> roots = loader.LoadScene("scenes/town.json");
    ASSERT_EQ(roots.size(), 2u);
    auto* marketFarm = roots[1]->GetComponent<SceneFarm>();
    EXPECT_EQ(marketFarm->field, nullptr);
    EXPECT_EQ(marketFarm->market, nullptr);
    EXPECT_EQ(marketFarm->view, nullptr);
    EXPECT_EQ(marketFarm->labelled, nullptr);
    EXPECT_EQ(marketFarm->sign, nullptr);
    // A field that loads is kept even though others of the same behaviour failed.
    EXPECT_EQ(marketFarm->speed, 1);
    // The line for 'sign', at 51 in the file, comes before those for 47 to 50. Assets are reported
    // ahead of references, which may name objects written further down and so have to wait until
    // these exist.
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{
                  "scenes/town.json:51: object 'Market', SceneFarm: field 'sign': no asset at 'texts/missing.txt'",
                  "scenes/town.json:47: object 'Market', SceneFarm: field 'field': no object at path "
                  "'Town/Fields/West'",
                  "scenes/town.json:48: object 'Market', SceneFarm: field 'market': no object has the id 'nowhere'",
                  "scenes/town.json:49: object 'Market', SceneFarm: field 'view': object 'Market' has no "
                  "SceneFancyView component",
                  "scenes/town.json:50: object 'Market', SceneFarm: field 'labelled': no template at "
                  "'templates/missing.json'",
              }));
}

// A template's paths stay inside it; the scene form reaches the objects of the loaded scene.
TEST_F(SceneLoaderTest, ATemplateNamesObjectsOfTheLoadedSceneByTheirPathFromTheRoots) {
    // The scene has to be loaded before the template, whose references look for its objects.
    std::vector<Object*> roots = loader.LoadScene("scenes/town.json");
    ASSERT_EQ(roots.size(), 2u);
    Object* north = roots[0]->Find("Fields/North");
    LogCapture log;
    Object* signpost = loader.Template("templates/signpost.json");
    ASSERT_NE(signpost, nullptr);
    auto* farm = signpost->GetComponent<SceneFarm>();
    EXPECT_EQ(farm->field.Get(), north);
    EXPECT_EQ(farm->labelled.Get(), north->Components()[1]);
    EXPECT_EQ(farm->market, nullptr);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"templates/signpost.json:8: object 'Signpost', SceneFarm: field "
                                                     "'market': no object of the scene at path 'Town/Fields/West'"});
}

TEST_F(SceneLoaderTest, AfterLoadHooksSeeResolvedReferencesBeforeAnythingWakes) {
    loader.LoadScene("scenes/town.json");
    // The hooks of both farms come before the first Awake. Waking then goes from parent to child,
    // and within an object each behaviour is woken and enabled before the next one wakes.
    EXPECT_EQ(events, (std::vector<std::string>{
                          "after-load farm 4 asleep with settings",
                          "after-load farm 1 asleep with settings",
                          "awake farm 4",
                          "awake view plain",
                          "enable view plain",
                          "awake view fancy",
                          "enable view fancy",
                          "awake view market",  // disabled: wakes but is not enabled
                          "awake farm 1",
                      }));
}

TEST_F(SceneLoaderTest, WhatCannotBeBuiltIsReportedAndTheRestLoads) {
    LogCapture log;
    std::vector<Object*> roots = loader.LoadScene("scenes/faults.json");
    ASSERT_EQ(roots.size(), 1u);
    // Both twins are built: a repeated id costs an error line, not the object.
    EXPECT_EQ(roots[0]->ChildCount(), 2u);
    // Of four behaviour entries only the SceneView is built, and its wrongly typed label keeps the
    // default.
    ASSERT_EQ(roots[0]->Components().size(), 1u);
    EXPECT_EQ(dynamic_cast<SceneView&>(*roots[0]->Components()[0]).label, "none");
    // "behaviour 3" counts from zero and means the fourth entry, which has no class name to be
    // reported by.
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{
                  "scenes/faults.json:7: object 'Bad', NoSuchBehaviour: no class is registered as "
                  "'NoSuchBehaviour'",
                  "scenes/faults.json:8: object 'Bad', SceneSettings: class SceneSettings is not a "
                  "behaviour",
                  "scenes/faults.json:9: object 'Bad', SceneView: field 'label': expected a text, found 5",
                  "scenes/faults.json:10: object 'Bad', behaviour 3: a behaviour entry is an object "
                  "that names its \"class\"",
                  "scenes/faults.json:12: object 'Bad/Twin': the id 'same' is already given to object "
                  "'Bad/Twin'",
              }));
    // An unknown member is only a warning, as the object can be built without it.
    EXPECT_EQ(log.Warnings(),
              std::vector<std::string>{"scenes/faults.json:5: object 'Bad': an object entry has no member 'colour'"});
}

TEST_F(SceneLoaderTest, MissingOrBrokenSceneFilesLoadNothing) {
    LogCapture log;
    EXPECT_TRUE(loader.LoadScene("scenes/nothing.json").empty());
    EXPECT_TRUE(loader.LoadScene("scenes/broken.json").empty());
    // The file exists but holds plain text, so it fails in the parser, at its very first
    // character.
    EXPECT_TRUE(loader.LoadScene("texts/hello.txt").empty());
    // The failed loads leave no half-built objects in the runtime.
    EXPECT_TRUE(runtime.Roots().empty());
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                                "scenes/nothing.json: no such scene",
                                "scenes/broken.json: line 3, column 22: a trailing ',' before '}'",
                                "texts/hello.txt: line 1, column 1: expected a value, found 'H'",
                            }));
}

TEST_F(SceneLoaderTest, OverwriteFromTextReachesTemplatesAndDataFilesButNoSceneObjects) {
    LogCapture log;
    SceneFarm farm;
    // Returns false because one field failed, yet the other fields are written.
    EXPECT_FALSE(AuthoredFields::Overwrite(
        farm, R"({"speed": 9, "tree": {"template": "templates/tree.json"}, "settings": {"asset": "settings/farm.json"},
                  "field": {"path": "Town"}})",
        "entity Farm"));
    EXPECT_EQ(farm.speed, 9);
    EXPECT_EQ(farm.tree->Name(), "Tree");
    EXPECT_EQ(farm.settings->cycle, 30);
    EXPECT_EQ(farm.field, nullptr);
    // The line number counts within the text above, where "field" stands after the line break;
    // wrapping that literal differently changes the number.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"entity Farm:2: field 'field': only templates and data files can "
                                                     "be referred to from here"});
}
