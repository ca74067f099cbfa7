/*
 * Tests how a quest script runs its steps, saves and restores them, computes rewards and builds
 * the rows shown for its objectives. MakeScript and AddStep build an inactive template, and Copy
 * instantiates it, activates the copy and records the steps it starts. Begin then starts the first
 * step that is not skipped, and Finish completes the current stage, which moves the script on
 * within the same call. The stage journal and the begin and complete callbacks are static, so the
 * test class clears and unsubscribes them around each test, and several copies in one test add to
 * the same counters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "../player/PlayerFixture.h"
#include "TutorialKinds.h"
#include "engine/core/DataObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "foundation/ContentLoader.h"
#include "foundation/DB.h"
#include "foundation/JsonObject.h"
#include "gui/Language.h"
#include "gui/LanguageCode.h"
#include "player/Player.h"
#include "player/PlayerExperience.h"
#include "player/PlayerItems.h"
#include "player/_PlayerExperience.h"
#include "scripting/CBQuestManager.h"
#include "scripting/quests/Objective.h"
#include "scripting/quests/QuestActions.h"
#include "scripting/quests/QuestActionsOrder.h"
#include "scripting/quests/QuestData.h"
#include "scripting/quests/QuestDatabase.h"
#include "scripting/quests/QuestLogicT.h"
#include "scripting/tutorial/TutorialBase.h"
#include "world/GameCamera.h"

// An objective whose variants are bare levels: it waits until the test completes it, shows a row of
// progress of count, and may carry bonus items.
class FixtureObjective : public QuestLogicT<Objective> {
public:
    static void Describe(engine::ClassBuilder<FixtureObjective>& c) { c.Constant("Name", "Fixture/Objective"); }

    // The row is built from these two values at the time of the call, so a test moves the progress
    // by plain assignment and no notice is sent.
    int32_t progress = 0;
    int32_t count = 1;
    std::vector<Item> bonus;
    int shows = 0;
    bool withRow = true;

    // Doing nothing here keeps the objective current after it begins, until Finish completes it.
    void OnStart() override {}
    std::optional<QuestActions::Objective> GetObjectivesInfo() override {
        // An objective without a row is left out of the step's rows, which also affects whether
        // the step counts as complete.
        if (!withRow) return std::nullopt;
        return QuestActions::Objective(this, "fixture", progress, count);
    }
    void Show() override { ++shows; }
    // The pointer refers to the member itself, so it is valid as long as the objective lives and
    // its list is not replaced. Null stands for no bonus.
    const std::vector<Item>* GetBonusReward() override { return bonus.empty() ? nullptr : &bonus; }
};

REGISTER_CLASS(FixtureObjective, QuestLogic)

namespace {

using Variant = std::shared_ptr<Objective>;

// A variant that carries nothing but a level, which is enough to see which one was chosen and what
// is saved.
Variant Level(int32_t level) {
    auto variant = std::make_shared<Objective>();
    variant->Level = level;
    return variant;
}

// The own player loaded with the shipped content, and scripts built in code: a root with the script, one child
// per step, and below each step its stages.
class QuestScriptTest : public PlayerFixture {
protected:
    QuestScriptTest() {
        StageJournal::Lines().clear();
        // The content is loaded before the player is made, and an error in it fails the tests here
        // rather than in some later lookup.
        content.LoadFolder("databases");
        EXPECT_EQ(content.ErrorCount(), 0);
        own = MakeLoadedPlayer();
        quest = engine::DataObject::Create<QuestData>("quest_test");
        // A fixed id, since it becomes the first part of the objectives' instance names.
        quest->id = 77;
        began = QuestActionsOrder::OnQuestBegin.Subscribe([this](QuestActionsOrder*) { ++questBegins; });
        completed = QuestActionsOrder::OnQuestComplete.Subscribe([this](QuestActionsOrder*) { ++questCompletes; });
    }
    ~QuestScriptTest() override {
        QuestActionsOrder::OnQuestBegin.Unsubscribe(began);
        QuestActionsOrder::OnQuestComplete.Unsubscribe(completed);
        // The restriction is held outside the test object, so it is lifted here even if a test
        // left early. Tests that did not block anything pass through here too.
        GameCamera::Unblock(&blocker->Owner());
        StageJournal::Lines().clear();
    }

    // A step with waiting stages named "<step>.<n>", and one objective at the end when asked.
    QuestActions* AddStep(QuestActionsOrder& script, const std::string& name, int waits, bool objective = false) {
        engine::Object* object = engine::Object::Create(name, &script.Owner());
        auto* step = object->AddComponent<QuestActions>();
        // Rewards, pictures and names are looked up through this link, so it is set on the step as
        // well as on the script.
        step->OwnerQuest = quest;
        for (int i = 0; i < waits; ++i) {
            auto* wait =
                engine::Object::Create(name + "." + std::to_string(i), object)->AddComponent<FixtureCondition>();
            // The journal lines carry this name, as in "S0.0:begin".
            wait->customName = name + "." + std::to_string(i);
            step->Stages.emplace_back(wait);
        }
        if (objective) {
            auto* logic = engine::Object::Create(name + ".goal", object)->AddComponent<FixtureObjective>();
            // At level 1 or 2 the first variant is the one that fits; from level 3 on the second
            // fits too.
            logic->Objectives = {Level(1), Level(3)};
            step->Stages.emplace_back(logic);
            // An objective belongs in both lists: Stages gives it its turn in the step, and logic
            // is where rows, bonuses and saved records are taken from.
            step->logic.emplace_back(logic);
        }
        // The position in Acts is the play order and also the number stored as the saved position.
        script.Acts.emplace_back(step);
        return step;
    }
    // An inactive script root, as a template is built.
    QuestActionsOrder* MakeScript(const std::string& name = "script") {
        engine::Object* root = engine::Object::Create(name);
        // Deactivated before the component is added, so that the template does not start running.
        root->SetActive(false);
        auto* script = root->AddComponent<QuestActionsOrder>();
        script->OwnerQuest = quest;
        // The definition finds its steps through this link. A second call in one test would
        // replace it.
        quest->order = script;
        return script;
    }
    // A running copy of the template, active and recording the steps it starts.
    QuestActionsOrder* Copy(QuestActionsOrder& script) {
        QuestActionsOrder* copy = script.Instantiate();
        copy->Owner().SetActive(true);
        // Subscribed before the caller begins the copy, so the first step is recorded as well.
        copy->OnStartEvent.Subscribe([this](QuestActions* step) { starts.push_back(step ? step->Name() : "none"); });
        return copy;
    }
    // Gives null for a step without objectives, so callers that dereference the result must have
    // asked AddStep for one.
    static FixtureObjective* Goal(QuestActions* step) {
        return step && !step->logic.empty() ? dynamic_cast<FixtureObjective*>(step->logic[0].Get()) : nullptr;
    }
    static void Finish(QuestActionsOrder& copy) {
        QuestActions* step = copy.Active();
        // A failed assertion leaves just this helper, and the calling test goes on with the script
        // unchanged.
        ASSERT_NE(step, nullptr);
        step->currentStage()->Complete();
    }

    ContentLoader content;
    Player* own = nullptr;
    QuestData* quest = nullptr;
    int questBegins = 0;
    int questCompletes = 0;
    std::vector<std::string> starts;
    // The click restriction is put on and lifted under this object, so both calls must name the
    // same one.
    FixtureCondition* blocker = engine::Object::Create("Blocker")->AddComponent<FixtureCondition>();
    Callback<void(QuestActionsOrder*)>::Token began;
    Callback<void(QuestActionsOrder*)>::Token completed;
};

TEST_F(QuestScriptTest, ANewDefinitionHasItsDefaultsAndItsStepsAreFoundOnlyInsideTheList) {
    auto* fresh = engine::DataObject::Create<QuestData>("fresh");
    EXPECT_EQ(fresh->Level, 1);
    EXPECT_TRUE(fresh->RequiredQuests.empty());
    EXPECT_TRUE(fresh->Reward.empty());
    EXPECT_TRUE(fresh->UsePending);
    EXPECT_FALSE(fresh->LevelBinding);
    EXPECT_EQ(fresh->Order(), nullptr);
    EXPECT_EQ(fresh->Holder(), nullptr);
    // A definition without a script still answers these calls, with an empty list and null, so
    // callers need not look for the script first.
    EXPECT_TRUE(fresh->Stages().empty());
    EXPECT_EQ(fresh->GetStage(0), nullptr);

    QuestActionsOrder* script = MakeScript();
    QuestActions* first = AddStep(*script, "S0", 1);
    QuestActions* second = AddStep(*script, "S1", 1);
    EXPECT_EQ(quest->Stages().size(), 2u);
    EXPECT_EQ(quest->GetStage(0), first);
    EXPECT_EQ(quest->GetStage(1), second);
    // An index on either side of the list gives null instead of failing, which lets callers pass
    // an unchecked position.
    EXPECT_EQ(quest->GetStage(-1), nullptr);
    EXPECT_EQ(quest->GetStage(2), nullptr);
}

TEST_F(QuestScriptTest, TheShippedDatabaseFindsQuestsByIdAndNoneForAnUnknownOne) {
    QuestDatabase* quests = QuestDatabase::Instance();
    ASSERT_NE(quests, nullptr);
    ASSERT_NE(quests->Item(1), nullptr);
    EXPECT_EQ(quests->Item(1)->Name(), "quest_first_harvest");
    EXPECT_EQ(quests->Item(-1), nullptr);
    EXPECT_EQ(quests->Item(999), nullptr);
}

TEST_F(QuestScriptTest, EveryShippedQuestHasItsTextsInEveryLanguageAndAScriptOfItsOwnSteps) {
    QuestDatabase* quests = QuestDatabase::Instance();
    ASSERT_NE(quests, nullptr);
    for (LanguageCode code : {LanguageCode::EN_US, LanguageCode::EN_GB, LanguageCode::PT_BR, LanguageCode::RU}) {
        const auto entries = Language::LoadLanguageEntries(code);
        for (QuestData* quest : *quests) {
            for (const StringLocale* text : {&quest->Title, &quest->Description}) {
                ASSERT_TRUE(text->tag.has_value()) << quest->Name();
                std::string key = *text->tag;
                // The entries are keyed in lower case, so the tag is lowered before the lookup.
                // The cast to unsigned char is needed because tolower is undefined for negative
                // values.
                for (char& ch : key)
                    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                EXPECT_TRUE(entries.count(key)) << key << " in " << static_cast<int>(code);
            }
        }
    }
    for (QuestData* quest : *quests) {
        QuestActionsOrder* script = quest->Order();
        // A quest may come without a script, and then there are no steps to examine.
        if (!script) continue;
        EXPECT_FALSE(script->Owner().ActiveSelf()) << quest->Name() << ": a template never runs";
        EXPECT_EQ(script->OwnerQuest.Get(), quest) << quest->Name();
        ASSERT_FALSE(quest->Stages().empty()) << quest->Name();
        for (const auto& step : quest->Stages()) {
            ASSERT_NE(step, nullptr) << quest->Name();
            // A step that pointed to another quest would take its reward and picture from there.
            EXPECT_EQ(step->OwnerQuest.Get(), quest) << quest->Name();
            EXPECT_FALSE(step->Stages.empty()) << quest->Name();
        }
    }

    const int32_t coin = Item::CoinID();
    QuestData* first = quests->Item(1);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->Reward.size(), 2u);
    EXPECT_EQ(first->Reward[0].id(), coin);
    EXPECT_EQ(first->Reward[1].id(), Item::ExperienceID());
    // An experience reward of 0 is not an empty entry: the step fills in what the player lacks for
    // the next level when the reward is computed.
    EXPECT_EQ(first->Reward[1].Count(), 0);
    ASSERT_EQ(first->Stages().size(), 1u);
    EXPECT_EQ(first->GetStage(0)->logic.size(), 1u);
    // Requirements are links to the definitions themselves, so the comparison is by object and not
    // by id.
    EXPECT_EQ(quests->Item(2)->RequiredQuests, (std::vector<engine::Ref<QuestData>>{first}));
    EXPECT_TRUE(quests->Item(5)->LevelBinding);
    EXPECT_EQ(quests->Item(5)->Level, 5);
    ASSERT_EQ(quests->Item(5)->Stages().size(), 3u);
    EXPECT_TRUE(quests->Item(5)->GetStage(1)->Skip);
    EXPECT_EQ(quests->Item(6)->RequiredQuests, (std::vector<engine::Ref<QuestData>>{first}));
}

TEST_F(QuestScriptTest, TheQuestManagerPlaysACopyUnderItselfUntilTheCopyStops) {
    QuestActionsOrder* script = MakeScript();
    AddStep(*script, "S0", 1);
    CBQuestManager* manager = own->Quests.Get();
    ASSERT_NE(manager, nullptr);
    // References rather than plain pointers, since they turn empty when the object is destroyed
    // and can be tested after that.
    std::vector<engine::Ref<QuestActionsOrder>> begun;
    std::vector<engine::Ref<QuestActionsOrder>> done;
    auto onBegin = CBQuestManager::OnQuestBegin.Subscribe([&begun](QuestActionsOrder* copy, bool isNew) {
        EXPECT_TRUE(isNew);
        begun.emplace_back(copy);
    });
    auto onComplete =
        CBQuestManager::OnQuestComplete.Subscribe([&done](QuestActionsOrder* copy) { done.emplace_back(copy); });

    ASSERT_TRUE(manager->QuestBegin(quest));
    ASSERT_EQ(begun.size(), 1u);
    QuestActionsOrder* copy = begun[0].Get();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, script);
    // The copy hangs under the manager, so it becomes active through its parent while the template
    // stays inactive.
    EXPECT_EQ(copy->Owner().Parent(), &manager->Owner());
    EXPECT_TRUE(copy->Owner().ActiveInHierarchy());
    EXPECT_TRUE(manager->IsPlaying(quest));
    EXPECT_FALSE(manager->IsPlaying(nullptr));
    // The script's own static callback fires alongside the manager's, once for this copy.
    EXPECT_EQ(questBegins, 1);

    // The one stage of the one step is done, so the script stops and the manager drops it from its
    // running list before this call returns.
    Finish(*copy);
    EXPECT_FALSE(manager->IsPlaying(quest));
    ASSERT_EQ(done.size(), 1u);
    // The copy is still alive when the completion is announced, so subscribers may read from it.
    EXPECT_EQ(done[0].Get(), copy);
    EXPECT_TRUE(manager->IsComplete(quest));
    EXPECT_TRUE(manager->QuestsSpecial.running.empty());
    // Removal waits for the next frame, because the stop notice is still running inside the copy
    // when the manager hears it.
    Frames(1);
    EXPECT_FALSE(begun[0]) << "the copy goes once its stop notice has run";
    EXPECT_FALSE(script->Owner().ActiveSelf());
    CBQuestManager::OnQuestBegin.Unsubscribe(onBegin);
    // Both lambdas refer to local lists, so they must leave the static callbacks before the test
    // ends.
    CBQuestManager::OnQuestComplete.Unsubscribe(onComplete);
}

TEST_F(QuestScriptTest, AScriptOfSkippedStepsStopsInsideItsFirstBeginWithoutItsQuestBeginning) {
    QuestActionsOrder* script = MakeScript();
    // Skip is set on the template and is taken over by the copies made from it.
    AddStep(*script, "S0", 1)->Skip = true;
    AddStep(*script, "S1", 1)->Skip = true;
    QuestActionsOrder* copy = Copy(*script);
    int stops = 0;
    // The stop comes while Begin is still running, so a later subscription would miss it.
    copy->OnStopEvent.Subscribe([&stops] { ++stops; });
    copy->Begin();
    EXPECT_EQ(stops, 1);
    // Begin and complete notices need not come in pairs: with no step started the quest has not
    // begun, yet its end is still announced.
    EXPECT_EQ(questBegins, 0);
    EXPECT_EQ(questCompletes, 1);
    EXPECT_EQ(copy->Active(), nullptr);
    EXPECT_EQ(copy->stage, 0);
}

TEST_F(QuestScriptTest, TheSkippedMiddleStepIsPassedOverAndASavedPositionOfItBeginsTheNext) {
    QuestActionsOrder* script = MakeScript();
    AddStep(*script, "S0", 1);
    AddStep(*script, "S1", 1)->Skip = true;
    AddStep(*script, "S2", 1);

    QuestActionsOrder* copy = Copy(*script);
    copy->Begin();
    EXPECT_EQ(questBegins, 1);
    Finish(*copy);
    // The position jumps from 0 to 2, because the skipped step is passed over rather than started
    // and ended.
    EXPECT_EQ(copy->stage, 2);
    Finish(*copy);
    EXPECT_EQ(starts, (std::vector<std::string>{"S0", "S2"}));
    // The skipped step leaves no line in the journal, so its stages were not touched either.
    EXPECT_EQ(StageJournal::Lines(), (std::vector<std::string>{"S0.0:begin", "S0.0:end", "S2.0:begin", "S2.0:end"}));
    EXPECT_EQ(questCompletes, 1);

    QuestActionsOrder* restored = Copy(*script);
    // The saved position names the skipped step. Such a record can exist when a step is marked as
    // skipped after a game was saved, and play must go on with the step after it.
    restored->Deserialize(JsonObject::FromJson(R"({"s": 1})"));
    EXPECT_TRUE(restored->IsLoaded);
    restored->Begin();
    ASSERT_NE(restored->Active(), nullptr);
    EXPECT_EQ(restored->Active()->Name(), "S2");
    EXPECT_EQ(restored->stage, 2);
}

TEST_F(QuestScriptTest, AScriptStoppedAndBegunAgainStartsFromItsFirstStep) {
    QuestActionsOrder* script = MakeScript();
    AddStep(*script, "S0", 1);
    AddStep(*script, "S1", 1);
    QuestActionsOrder* copy = Copy(*script);
    copy->Begin();
    Finish(*copy);
    ASSERT_EQ(copy->Active()->Name(), "S1");
    // Stopping in the middle counts as completion for the static callback, although the second
    // step is unfinished, and it clears the position and the loaded mark.
    copy->Stop();
    EXPECT_EQ(copy->Active(), nullptr);
    EXPECT_EQ(copy->stage, 0);
    EXPECT_FALSE(copy->IsLoaded);
    EXPECT_EQ(questCompletes, 1);
    copy->Begin();
    ASSERT_NE(copy->Active(), nullptr);
    EXPECT_EQ(copy->Active()->Name(), "S0");
    // The begin notice belongs to the script object and not to the run, so a second run of the
    // same copy does not repeat it.
    EXPECT_EQ(questBegins, 1) << "once per script object";
}

TEST_F(QuestScriptTest, DestroyTearsTheScriptDownWithoutItsStopSubscribers) {
    QuestActionsOrder* script = MakeScript();
    AddStep(*script, "S0", 1);
    QuestActionsOrder* copy = Copy(*script);
    int stops = 0;
    copy->OnStopEvent.Subscribe([&stops] { ++stops; });
    copy->Begin();
    // The plain pointer must not be used after Destroy, so the reference is taken first to observe
    // the end.
    engine::Ref<QuestActionsOrder> held(copy);
    copy->Destroy();
    // Teardown keeps the static completion notice but leaves out the copy's own stop subscribers,
    // which might otherwise act on an object that is going away.
    EXPECT_EQ(stops, 0);
    EXPECT_EQ(questCompletes, 1);
    EXPECT_FALSE(held);
}

TEST_F(QuestScriptTest, TheRewardMergesTheDefinitionFillsInMissingExperienceAndAddsTheBonuses) {
    const int32_t coin = Item::CoinID();
    const int32_t exp = Item::ExperienceID();
    ASSERT_GE(coin, 0);
    ASSERT_GE(exp, 0);
    QuestActionsOrder* script = MakeScript();
    QuestActions* step = AddStep(*script, "S0", 0, true);

    auto* table = engine::Object::Create("Levels")->AddComponent<PlayerExperience>();
    // A small table of the test's own makes the experience needed for the next level a known 100,
    // whatever the shipped table says.
    table->levels = {SingleLevedData{}, SingleLevedData{}};
    DB::LevelData = table;
    const Item gathered(exp, 30);
    // Some experience is already gathered, so the amount filled in has to be the remainder and not
    // the full 100.
    ASSERT_TRUE(own->Items->AddItem(&gathered));

    // The definition gives 100 coins and an open experience amount, and the objective adds 20
    // coins. Equal items merge, so two entries come out: 120 coins and the missing experience.
    quest->Reward = {Item(coin, 100), Item(exp, 0)};
    Goal(step)->bonus = {Item(coin, 20)};
    const double missing = _PlayerExperience::ExpNeedToLevel(own);
    ASSERT_EQ(missing, 100 - own->Items->ItemCount(exp));
    ASSERT_GT(missing, 0);
    std::vector<Item> reward = step->GetReward();
    ASSERT_EQ(reward.size(), 2u);
    EXPECT_EQ(reward[0].id(), coin);
    EXPECT_EQ(reward[0].Count(), 120);
    EXPECT_EQ(reward[1].id(), exp);
    EXPECT_EQ(reward[1].Count(), missing);
    EXPECT_EQ(quest->Reward[0].Count(), 100) << "the definition is never changed";
    EXPECT_EQ(quest->Reward[1].Count(), 0);

    // Two entries of the same item in the definition become one of 20. The experience comes from
    // the bonus this time, which is added after the filling in, so its 0 stays.
    quest->Reward = {Item(coin, 10), Item(coin, 10)};
    Goal(step)->bonus = {Item(exp, 0)};
    reward = step->GetReward();
    ASSERT_EQ(reward.size(), 2u);
    EXPECT_EQ(reward[0].Count(), 20);
    EXPECT_EQ(reward[1].id(), exp);
    EXPECT_EQ(reward[1].Count(), 0) << "a bonus's experience is not filled in";
}

TEST_F(QuestScriptTest, TheObjectiveRowsDecideWhetherAStepIsComplete) {
    QuestActionsOrder* script = MakeScript();
    QuestActions* plain = AddStep(*script, "S0", 1);
    QuestActions* step = AddStep(*script, "S1", 1, true);
    // With no objective there is no row that could be open, so the step counts as complete before
    // it has even begun.
    EXPECT_TRUE(plain->IsComplete());
    EXPECT_FALSE(plain->IsConditionalStage());
    EXPECT_TRUE(step->IsConditionalStage());
    // The addresses are compared, because the call hands out the step's own list and not a copy.
    EXPECT_EQ(&step->AllObjectives(), &step->logic);
    EXPECT_FALSE(step->IsComplete());
    // The progress now equals the count of 1, and the row is rebuilt on the next question, so no
    // update call is needed.
    Goal(step)->progress = 1;
    EXPECT_TRUE(step->IsComplete());
    // Hiding the row leaves nothing to be completed, which gives the same answer as a step without
    // objectives.
    Goal(step)->withRow = false;
    EXPECT_TRUE(step->GetObjectives().empty());
    EXPECT_TRUE(step->IsComplete());
}

TEST_F(QuestScriptTest, TheSaveNumberCountsStagesAndObjectivesAndAChangedShapeKeepsTheFreshState) {
    QuestActionsOrder* script = MakeScript();
    QuestActions* step = AddStep(*script, "S0", 1, true);
    // The number is 100 for each objective plus the number of stages. One wait and one objective
    // are two stages, so the sum is 102.
    EXPECT_EQ(step->GetSaveHash(), 102);
    const JsonObjectPtr saved = JsonObject::FromJson(R"({"d": [{"skp": true}], "h": 102, "l": 4})");

    step->Deserialize(saved);
    EXPECT_TRUE(Goal(step)->IsSkipped);
    EXPECT_EQ(step->LevelFixed, 4);

    QuestActions* changed = AddStep(*script, "S1", 2, true);
    // One more wait makes three stages, and 100 + 3 no longer matches the 102 in the record.
    ASSERT_EQ(changed->GetSaveHash(), 103);
    engine::LogCapture log;
    // The objective records are matched by position, so after a change of shape they could land on
    // the wrong objective. They are ignored with a warning.
    changed->Deserialize(saved);
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"Quest was modified. Old savedata does not work"}));
    EXPECT_FALSE(Goal(changed)->IsSkipped);
    EXPECT_EQ(changed->LevelFixed, 4) << "the level is read before the shape is looked at";
}

TEST_F(QuestScriptTest, AStepRecordReadsMissingLevelsAndEntriesThatAreNoObjectsAsNone) {
    QuestActionsOrder* script = MakeScript();
    QuestActions* step = AddStep(*script, "S0", 0, true);
    auto* second = engine::Object::Create("S0.more", &step->Owner())->AddComponent<FixtureObjective>();
    second->Objectives = {Level(1)};
    step->Stages.emplace_back(second);
    step->logic.emplace_back(second);
    // Two objectives that are also the two stages give 200 + 2.
    ASSERT_EQ(step->GetSaveHash(), 202);
    own->level(6);

    // Both marks are set beforehand, so that finding them cleared shows that the missing entries
    // were applied as a reset.
    Goal(step)->IsSkipped = true;
    second->IsSkipped = true;
    // The shape number matches, so the entries are read: the first is a number instead of an
    // object, and the second does not exist.
    step->Deserialize(JsonObject::FromJson(R"({"d": [7], "h": 202})"));
    EXPECT_EQ(step->LevelFixed, 6) << "no \"l\": the current level";
    EXPECT_FALSE(Goal(step)->IsSkipped) << "a number reads as none";
    EXPECT_FALSE(Goal(step)->IsLoaded);
    EXPECT_FALSE(second->IsSkipped) << "past the end of the array: none";

    // Moved away from 6 first, so that the null record has to bring the current level back by
    // itself.
    step->LevelFixed = 2;
    step->Deserialize(nullptr);
    EXPECT_EQ(step->LevelFixed, 6);
}

TEST_F(QuestScriptTest, TheRecordsHaveTheirExactTextsAndComeBackInAFreshCopy) {
    QuestActionsOrder* script = MakeScript();
    QuestActions* step = AddStep(*script, "S0", 1, true);
    // The player is at level 1, so the fixed level is what leads to the level 3 variant in the
    // record below.
    step->LevelFixed = 3;
    AddStep(*script, "S1", 1);

    QuestActionsOrder* copy = Copy(*script);
    // A script that is not running has no position worth saving, so callers must be ready for
    // null.
    EXPECT_EQ(copy->Serialize(), nullptr) << "no step runs";
    copy->Begin();
    Goal(copy->Acts[0].Get())->IsSkipped = true;
    copy->IsComplete = true;
    const JsonObjectPtr record = copy->Serialize();
    ASSERT_NE(record, nullptr);
    // The array has an entry for each step by position, with null for the second. Inside the first
    // step, "l" is its fixed level, while the "l" under "obj" is the level of the chosen variant.
    EXPECT_EQ(record->ToJson(), R"({"s":0,"cmp":true,"da":[{"d":[{"skp":true,"obj":{"l":3}}],"h":102,"l":3},null]})");

    QuestActionsOrder* fresh = Copy(*script);
    // The record goes through its text form, so writing and parsing are covered along with
    // restoring.
    fresh->Deserialize(JsonObject::FromJson(record->ToJson()));
    EXPECT_TRUE(fresh->IsComplete);
    EXPECT_TRUE(fresh->IsLoaded);
    EXPECT_EQ(fresh->Acts[0]->LevelFixed, 3);
    EXPECT_TRUE(Goal(fresh->Acts[0].Get())->IsSkipped);
    fresh->Begin();
    // Beginning a restored copy must keep the variant and the skip mark, otherwise the text would
    // differ.
    EXPECT_EQ(fresh->Serialize()->ToJson(), record->ToJson());
}

TEST_F(QuestScriptTest, AnOlderRecordKeepsTheRunningStepUnderD) {
    QuestActionsOrder* script = MakeScript();
    AddStep(*script, "S0", 1);
    AddStep(*script, "S1", 1, true);
    QuestActionsOrder* copy = Copy(*script);
    // In this form "d" holds a single step record, which is given to the step that "s" points to.
    // Its 102 fits the second step with one wait and one objective.
    copy->Deserialize(JsonObject::FromJson(R"({"s": 1, "d": {"d": [{"skp": true}], "h": 102, "l": 2}})"));
    EXPECT_EQ(copy->stage, 1);
    EXPECT_TRUE(Goal(copy->Acts[1].Get())->IsSkipped);
    EXPECT_EQ(copy->Acts[1]->LevelFixed, 2);

    QuestActionsOrder* outside = Copy(*script);
    // Position 5 does not exist, so the single step record has no owner and is dropped. A value
    // under "da" that is no array is ignored, and the position itself is kept as read.
    outside->Deserialize(JsonObject::FromJson(R"({"s": 5, "d": {"d": [{"skp": true}], "h": 102}, "da": "no"})"));
    EXPECT_EQ(outside->stage, 5);
    EXPECT_FALSE(Goal(outside->Acts[1].Get())->IsSkipped);
    outside->Begin();
    EXPECT_EQ(questCompletes, 1) << "a saved position past the end stops the script when begun";
}

TEST_F(QuestScriptTest, ACopyPlaysTheVariantItsTemplateChoseAndBothHoldOneRecord) {
    QuestActionsOrder* script = MakeScript();
    QuestActions* step = AddStep(*script, "S0", 0, true);
    FixtureObjective* chosen = Goal(step);
    // The quest list examined the template at level 3; the player is at level 1 now.
    chosen->obj = chosen->Objectives[1];
    // A fresh choice at level 1 would take the first variant, so the level 3 found below must have
    // been handed over.
    ASSERT_EQ(own->level(), 1);

    QuestActionsOrder* copy = Copy(*script);
    EXPECT_FALSE(script->Owner().ActiveSelf()) << "the template stays a template";
    FixtureObjective* played = Goal(copy->Acts[0].Get());
    ASSERT_NE(played, nullptr);
    ASSERT_NE(played, chosen);
    // One shared object, not two equal ones, so what the copy changes in it is visible in the
    // template.
    EXPECT_EQ(played->obj.get(), chosen->obj.get());
    EXPECT_EQ(played->obj->Level, 3);
    copy->Begin();
    EXPECT_EQ(played->obj->Level, 3) << "beginning keeps the handed-over variant";

    // Counted while the copy is alive; its destruction must release exactly one share.
    const long holders = chosen->obj.use_count();
    engine::DestroyNow(&copy->Owner());
    ASSERT_NE(chosen->obj, nullptr);
    EXPECT_EQ(chosen->obj->Level, 3);
    EXPECT_EQ(chosen->obj.use_count(), holders - 1);
}

TEST_F(QuestScriptTest, IsCutsceneActiveFollowsTheClickRestrictionAndTheFirstController) {
    QuestActionsOrder* script = MakeScript();
    QuestActions* withObjectives = AddStep(*script, "S0", 1, true);
    QuestActions* withoutObjectives = AddStep(*script, "S1", 1);
    // The steps are begun directly here instead of through the script, so the root has to be
    // activated by hand.
    script->Owner().SetActive(true);
    auto* tutorial = engine::Object::Create("Tutorial")->AddComponent<TutorialBase>();
    auto* wait = engine::Object::Create("Wait", &tutorial->Owner())->AddComponent<FixtureCondition>();
    tutorial->Stages.emplace_back(wait);
    tutorial->RefreshLinks();

    // A null controller stands for nothing running. The weak flag and the click restriction are
    // set for the case, and the last field is the expected answer.
    struct Case {
        const char* what;
        TutorialBase* first;
        bool weak;
        bool clicks;
        bool active;
    };
    // Without the click restriction the answer is false. With it a tutorial counts when it is
    // strong, but a quest step without objectives counts when it is weak, so the flag works the
    // opposite way there. A weak step with objectives does not count.
    const std::vector<Case> cases{
        {"nothing runs", nullptr, false, true, false},
        {"a strong tutorial, clicks free", tutorial, false, false, false},
        {"a strong tutorial", tutorial, false, true, true},
        {"a weak tutorial", tutorial, true, true, false},
        {"a quest step with objectives", withObjectives, true, true, false},
        {"a weak quest step without objectives", withoutObjectives, true, true, true},
        {"a strong quest step without objectives", withoutObjectives, false, true, false},
    };
    for (const Case& c : cases) {
        if (c.first) {
            c.first->Begin();
            c.first->SetIsWeak(c.weak);
        }
        if (c.clicks) {
            GameCamera::Block(&blocker->Owner(), GameCamera::Restrictions::Clicks);
        } else {
            // The restriction stays from one case to the next unless it is lifted.
            GameCamera::Unblock(&blocker->Owner());
        }
        EXPECT_EQ(QuestActions::IsCutsceneActive(), c.active) << c.what;
        if (c.first) c.first->Stop();
        // A controller left running would be the first one in the next case. The list may keep
        // empty references, so its entries are examined rather than its size.
        ASSERT_TRUE(std::none_of(TutorialBase::Active().begin(), TutorialBase::Active().end(),
                                 [](const engine::Ref<TutorialBase>& running) { return running != nullptr; }))
            << c.what;
    }
}

TEST_F(QuestScriptTest, AStepShowsItsObjectiveOrWarnsAndNamesItself) {
    QuestActionsOrder* script = MakeScript();
    QuestActions* plain = AddStep(*script, "S0", 1);
    QuestActions* step = AddStep(*script, "S1", 0, true);
    // The template's step has not been started by a script, so it has no position to name and
    // shows a question mark.
    EXPECT_EQ(plain->ToString(), "quest_test STG[?]");

    QuestActionsOrder* copy = Copy(*script);
    copy->Begin();
    engine::LogCapture log;
    copy->Active()->Show();
    // Show on a step without objectives is not an error; it warns and does nothing else that the
    // player would see.
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"No targets or logic. Can't say what to show"}));
    EXPECT_EQ(copy->Active()->ToString(), "quest_test STG[0]");
    Finish(*copy);
    QuestActions* running = copy->Active();
    ASSERT_NE(running, nullptr);
    running->Show();
    // The step passes the request on to its objective, which counts the calls.
    EXPECT_EQ(Goal(running)->shows, 1);
    EXPECT_EQ(running->ToString(), "quest_test STG[1]");
    // The parts are the quest's id, the position of the step in its script and the kind of
    // objective.
    EXPECT_EQ(Goal(running)->instanceName(), "77_1_Objective");
    // On the template the owner is set by hand, as nothing has begun there. The step then has no
    // position, which is written as -1.
    Goal(step)->SetOwner(step);
    EXPECT_EQ(Goal(step)->instanceName(), "77_-1_Objective") << "a step without a script";
}

TEST_F(QuestScriptTest, AnObjectiveRowFallsBackToTheQuestsPictureAndScalesPrices) {
    quest->icon = "sprites/quest.png";
    QuestActionsOrder* script = MakeScript();
    QuestActions* step = AddStep(*script, "S0", 0, true);
    FixtureObjective* goal = Goal(step);
    // The row reaches the quest's picture through the objective's step, so the link has to exist
    // before the picture is asked for.
    goal->SetOwner(step);
    QuestActions::Objective row(goal, "row", 1, 4);
    EXPECT_EQ(row.Icon(), "sprites/quest.png");
    quest->icon = "sprites/other.png";
    EXPECT_EQ(row.Icon(), "sprites/quest.png") << "the picture is kept in the row";
    // The form that takes a flag has no numbers of its own: true becomes 1 of 1. A picture given
    // here goes before the quest's.
    QuestActions::Objective pictured(goal, "row", true, std::string("hint"), "sprites/own.png");
    EXPECT_EQ(pictured.Icon(), "sprites/own.png");
    EXPECT_EQ(pictured.Progress, 1);
    EXPECT_EQ(pictured.MaxProgress, 1);
    EXPECT_TRUE(pictured.IsComplete());
    // Without an objective there is no quest to borrow a picture from, so the text is empty and
    // the row still works.
    QuestActions::Objective loose(nullptr, "row", false);
    EXPECT_EQ(loose.Icon(), "");
    EXPECT_FALSE(loose.IsComplete());

    struct Case {
        int32_t progress, max;
        double price;
        int32_t scaled;
    };
    // The price falls with the part already done: 1 of 4 leaves three quarters, so 100 becomes 75,
    // and 3 of 4 leaves 2.5 of 10, which becomes 3. Negative progress counts as none done. The
    // result does not go below 1, which also covers overfull progress, a maximum of 0 or less and
    // a price of 0 or less.
    for (const Case& c : std::vector<Case>{{0, 4, 100, 100},
                                           {1, 4, 100, 75},
                                           {3, 4, 10, 3},
                                           {4, 4, 100, 1},
                                           {6, 4, 100, 1},
                                           {-2, 4, 100, 100},
                                           {0, 0, 100, 1},
                                           {0, -3, 100, 1},
                                           {1, 3, 0, 1},
                                           {1, 3, -50, 1}}) {
        EXPECT_EQ(QuestActions::Objective(goal, "", c.progress, c.max).ScalePrice(c.price), c.scaled)
            << c.progress << "/" << c.max << " of " << c.price;
    }

    // Skipping goes through the row to the objective itself, and the row then counts as complete
    // although its progress is still 1 of 4.
    row.Skip();
    EXPECT_TRUE(goal->IsSkipped);
    EXPECT_TRUE(row.IsSkipped());
    EXPECT_TRUE(row.IsComplete());
}

}  // namespace
