/*
 * Plays timelines from script stages on a real sample town and checks what happens to the
 * entities' views before, during and after. SetUp builds the town, a cutscene and a script of
 * three stages: a pause, the cutscene and a waiting condition. Run begins the script, adds the
 * targets and completes the pause, which lets the cutscene stage take the views. The tests then
 * step frames of half a second or stop the script, and read the director, the views, the stage's
 * own records, the captured log and the journal. The journal is shared by all tests, so it is
 * emptied on both sides of each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../entities/TownFixture.h"
#include "TutorialKinds.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/anim/TimelineDirector.h"
#include "engine/core/DataObject.h"
#include "engine/render/SortingGroup.h"
#include "scripting/stages/TutorialActionPlayCutscene.h"
#include "scripting/stages/TutorialActionPlayCutsceneAtTarget.h"
#include "scripting/tutorial/TutorialActionPause.h"
#include "scripting/tutorial/TutorialBase.h"

using engine::Object;
using engine::Vector3;
using Kind = engine::TimelineAsset::TrackKind;

namespace {

using Lines = std::vector<std::string>;

// The sample town, and a cutscene built beside it: a director on "Cutscene" with the placeholders "A" and
// "Group/B" (which has a "figure" with an animator, as a townsperson's look has), and a two-second timeline whose
// tracks drive A's position, B's figure, the director's own object and an object outside the cutscene.
class CutsceneStagesTest : public TownFixture {
protected:
    void SetUp() override {
        StageJournal::Lines().clear();
        LoadMainScene();
        // It hangs under "Elsewhere", not under the cutscene, so no path from the director leads
        // to it. Stages that rebind the tracks therefore log "Elsewhere/Thing" as not found, and
        // the tests expect that line.
        outside = Object::Create("Thing", Object::Create("Elsewhere"));
        fountain = Own().GetEntityByID(23);
        sawmill = Own().GetEntityByID(21);
        mayor = Own().GetEntityByID(25);
        ASSERT_TRUE(fountain && sawmill && mayor);
        for (EntityBase* entity : {fountain, sawmill, mayor})
            ASSERT_NE(entity->ViewObjectCreate(), nullptr);
        Frames(2);
        // The fountain's view is drawn as one group.
        fountain->ViewGameObject()->AddComponent<engine::SortingGroup>()->SetSortingOrder(7);

        auto* slide = engine::DataObject::Create<engine::AnimationClip>("slide");
        slide->length = 1.0f;
        engine::AnimationClip::Curve curve;
        curve.property = "localPosition.x";
        // The value runs from 1 at time 0 to 3 at time 1. It starts at A's own local x, so nothing
        // jumps at the start, and after 0.5 s it is 2, which is world x 12 under a root at x 10.
        curve.curve = engine::AnimationCurve::Linear(0, 1, 1, 3);
        slide->curves.push_back(curve);
        slide->Prepare();
        asset = engine::DataObject::Create<engine::TimelineAsset>("visit");
        asset->duration = 2.0f;
        // Only the first track has a clip; the others are there for their bindings. The list must
        // be complete before MakeCutscene runs, because bindings are keyed by the address of each
        // track and a later change to the vector could move them.
        asset->tracks = {{"MoveA", Kind::Animation, "Object", {{0.0f, 1.0f, slide}}},
                         {"FigureB", Kind::Animation, "Animator", {}},
                         {"Self", Kind::Animation, "Object", {}},
                         {"Outside", Kind::Animation, "Object", {}}};
        // The director has to exist before MakeScript, which copies the pointer into the stage's
        // Target.
        director = MakeCutscene(engine::Object::Create("Cutscene"));
        script = MakeScript();
    }
    void TearDown() override { StageJournal::Lines().clear(); }

    engine::TimelineDirector* MakeCutscene(Object* root) {
        // With the root here, A's local (1, 0, 0) is (11, 0, 10) in the world, the place the
        // fountain is expected to take.
        root->GetTransform().SetPosition({10, 0, 10});
        Object* a = Object::Create("A", root);
        a->GetTransform().SetLocalPosition({1, 0, 0});
        Object* group = Object::Create("Group", root);
        Object* b = Object::Create("B", group);
        b->GetTransform().SetLocalPosition({0, 0, 2});
        Object* figure = Object::Create("figure", b);
        auto* animator = figure->AddComponent<engine::Animator>();
        auto* cutscene = root->AddComponent<engine::TimelineDirector>();
        cutscene->SetAsset(asset);
        cutscene->SetBinding(&asset->tracks[0], a);
        cutscene->SetBinding(&asset->tracks[1], animator);
        cutscene->SetBinding(&asset->tracks[2], root);
        cutscene->SetBinding(&asset->tracks[3], outside);
        return cutscene;
    }
    TutorialBase* MakeScript() {
        holder = Object::Create("Script");
        // Kept inactive while it is built, so the script becomes active only once its list of
        // stages is complete.
        holder->SetActive(false);
        auto* made = holder->AddComponent<TutorialBase>();
        pause = Object::Create("Pause", holder)->AddComponent<TutorialActionPause>();
        made->Stages.emplace_back(pause);
        play = Object::Create("Play", holder)->AddComponent<TutorialActionPlayCutscene>();
        play->Target = director;
        // Entries pair with the targets by index. For fountain, sawmill and mayor this sends the
        // fountain to A and the mayor to Group/B, while the empty entry leaves the sawmill in
        // town.
        play->EndTargetPositions = {"A", "", "Group/B"};
        made->Stages.emplace_back(play);
        // This stage writes "FixtureWait:begin" to the journal, which is how the tests see that
        // the script moved past the cutscene.
        made->Stages.emplace_back(Object::Create("Next", holder)->AddComponent<FixtureCondition>());
        holder->SetActive(true);
        return made;
    }
    // Begins the script, gives it the targets and lets the cutscene stage begin.
    void Run(const std::vector<EntityBase*>& targets) {
        // The pause holds the script after Begin, which leaves time to add the targets before the
        // cutscene stage reads them.
        script->Begin();
        for (EntityBase* target : targets)
            script->targets.emplace_back(target);
        pause->Complete();
    }
    static Object* View(EntityBase* entity) { return entity->ViewGameObject(); }
    static engine::Animator* Figure(EntityBase* entity) {
        return View(entity)->GetComponentInChildren<engine::Animator>(true);
    }
    // Asks the scene's director. A test that plays a copy must ask the copy instead.
    engine::Trackable* Bound(int track) const { return director->GetBinding(&asset->tracks[track]); }

    EntityBase* fountain = nullptr;
    EntityBase* sawmill = nullptr;
    EntityBase* mayor = nullptr;
    engine::TimelineAsset* asset = nullptr;
    Object* outside = nullptr;
    engine::TimelineDirector* director = nullptr;
    Object* holder = nullptr;
    TutorialBase* script = nullptr;
    TutorialActionPause* pause = nullptr;
    TutorialActionPlayCutscene* play = nullptr;
    // As a member it captures from before SetUp, so a test that compares all errors also shows
    // that building the scene logged none.
    engine::LogCapture log;
};

TEST_F(CutsceneStagesTest, EntitiesTakeThePlaceholdersPlacesAndTheTracksDriveThemOrKeepWhatTheyCannotFindAgain) {
    Object* town = View(fountain)->Parent();
    // Taken before the run, because afterwards the same paths find the views, which carry the
    // placeholders' names. The references also show later when the placeholders are destroyed.
    engine::Ref<Object> a(director->Owner().Find("A"));
    engine::Ref<Object> b(director->Owner().Find("Group/B"));
    // Without a controller here, the null check during the cutscene would prove nothing.
    ASSERT_NE(Figure(mayor)->Controller(), nullptr);
    const Vector3 sawmillAt = View(sawmill)->GetTransform().Position();
    Run({fountain, sawmill, mayor});

    EXPECT_TRUE(play->IsPlaying());
    EXPECT_EQ(director->GetState(), engine::TimelineDirector::State::Playing);
    EXPECT_EQ(View(fountain)->Parent(), &director->Owner());
    EXPECT_EQ(View(fountain)->Name(), "A");
    EXPECT_EQ(View(fountain)->GetTransform().Position(), Vector3(11, 0, 10)) << "where A stood, and the track's start";
    EXPECT_EQ(View(fountain)->GetComponent<engine::SortingGroup>()->SortingOrder(), 0);
    EXPECT_EQ(View(mayor)->Parent(), director->Owner().Find("Group"));
    EXPECT_EQ(View(mayor)->Name(), "B");
    EXPECT_EQ(Figure(mayor)->Controller(), nullptr) << "the timeline drives the figure alone";
    EXPECT_EQ(View(sawmill)->Parent(), town) << "its entry is empty";
    EXPECT_EQ(View(sawmill)->GetTransform().Position(), sawmillAt);
    // The placeholders are detached at once but live until the frame ends, so their paths already
    // lead to the views.
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(b->Parent(), nullptr);

    EXPECT_EQ(Bound(0), View(fountain));
    EXPECT_EQ(Bound(1), Figure(mayor)) << "the path below the placeholder is looked up inside the view";
    EXPECT_EQ(Bound(2), &director->Owner());
    EXPECT_EQ(Bound(3), outside);
    // The track to the outside object keeps its old binding; the failed lookup costs one error
    // line and does not stop the cutscene.
    EXPECT_EQ(log.Errors(), Lines{"Unable to find object for binding at path Elsewhere/Thing"});
    ASSERT_TRUE(play->bindings.has_value());
    ASSERT_EQ(play->bindings->size(), 4u);
    // A binding is remembered as a path from the director's object, split into names. Its
    // SourceTarget is Group, the object above the replaced B, which itself stays in place.
    EXPECT_EQ((*play->bindings)[1].Path, "Group/B/figure");
    EXPECT_EQ((*play->bindings)[1].PathSplit, (Lines{"Group", "B", "figure"}));
    EXPECT_EQ((*play->bindings)[1].SourceTarget, director->Owner().Find("Group"));
    // The director's own object is zero steps away from itself, so there is nothing to split.
    EXPECT_TRUE((*play->bindings)[2].PathSplit.empty());

    Frames(1, 0.5f);
    EXPECT_FLOAT_EQ(View(fountain)->GetTransform().Position().x, 12.0f) << "the track moves the fountain";
    EXPECT_FALSE(a) << "the placeholders went at the end of the frame";
    EXPECT_FALSE(b);
}

TEST_F(CutsceneStagesTest, StoppingTheTutorialDuringTheCutsceneGivesEveryViewBackWhereTheCutsceneLeftIt) {
    Object* town = View(fountain)->Parent();
    // Read before Run, since the stage takes the controller off while the timeline drives the
    // figure.
    engine::AnimatorController* controller = Figure(mayor)->Controller();
    Run({fountain, sawmill, mayor});
    Frames(1, 0.5f);
    // A world position. Comparing it after Stop shows that changing the parent back to the town
    // does not move the view.
    const Vector3 left = View(fountain)->GetTransform().Position();
    script->Stop();

    EXPECT_EQ(director->GetState(), engine::TimelineDirector::State::Stopped);
    EXPECT_FALSE(play->realTarget);
    EXPECT_FALSE(play->bindings.has_value());
    // The sawmill is left out because its empty entry meant it was never moved.
    for (EntityBase* entity : {fountain, mayor}) {
        EXPECT_EQ(View(entity)->Parent(), town) << entity->name();
        EXPECT_EQ(View(entity)->Name(), entity->name());
    }
    EXPECT_EQ(View(fountain)->GetTransform().Position(), left);
    EXPECT_EQ(View(fountain)->GetComponent<engine::SortingGroup>()->SortingOrder(), 7);
    EXPECT_EQ(Figure(mayor)->Controller(), controller);
    EXPECT_FALSE(director->Owner().Find("A")) << "the placeholders are not put back";
    EXPECT_EQ(StageJournal::Lines(), Lines{}) << "a stopped script begins nothing";
}

TEST_F(CutsceneStagesTest, TheStageEndsWithTheTimelineAndTheNextStageBegins) {
    Run({fountain, sawmill, mayor});
    // Three steps reach 1.5 s of the two-second timeline, so the stage still waits; the fourth
    // reaches 2.0 s and ends it.
    Frames(3, 0.5f);
    EXPECT_TRUE(play->IsPlaying());
    Frames(1, 0.5f);
    EXPECT_FALSE(play->IsPlaying());
    EXPECT_EQ(StageJournal::Lines(), Lines{"FixtureWait:begin"});
    EXPECT_EQ(View(mayor)->Name(), "mayor");
    EXPECT_EQ(director->GetState(), engine::TimelineDirector::State::Stopped);
    EXPECT_TRUE(director) << "a scene director stays";
}

TEST_F(CutsceneStagesTest, MoreEntriesThanTargetsAndPathsThatLeadNowhereLeaveTheirEntitiesInTown) {
    Object* town = View(fountain)->Parent();
    // The fountain gets a path that does not exist, the mayor gets Group\B, and the third entry
    // has no target. That last one is passed over without an error line.
    play->EndTargetPositions = {"Nowhere/A", "Group\\B", "A"};
    Run({fountain, mayor});
    EXPECT_EQ(View(fountain)->Parent(), town);
    EXPECT_EQ(View(mayor)->Name(), "B") << "a backslash parts the path too";
    // Only the mayor is recorded; a path that finds no placeholder leaves no entry.
    EXPECT_EQ(play->entititesUsed.size(), 1u);
    EXPECT_EQ(log.Errors(), (Lines{"Unable to find object at path Nowhere/A",
                                   "Unable to find object for binding at path Elsewhere/Thing"}));
    EXPECT_EQ(Bound(0), director->Owner().Find("A")) << "nobody took A's place";
}

TEST_F(CutsceneStagesTest, AnEntityWhoseViewCannotBeMadeIsLeftOutWithItsLine) {
    // The view must go first, so that the stage has to make a new one; the subscriber then refuses
    // it.
    fountain->ViewObjectDestroy();
    fountain->OnThisVisibilityConfirm.Subscribe([](EntityBase*) { return false; });
    Run({fountain, sawmill, mayor});
    // The fountain keeps an entry with its path but no entity, unlike a path that leads nowhere.
    // The sawmill's empty path gives none, so the mayor's is the second.
    ASSERT_EQ(play->entititesUsed.size(), 2u);
    EXPECT_FALSE(play->entititesUsed[0].Entity);
    EXPECT_EQ(play->entititesUsed[0].Path, "A");
    EXPECT_EQ(View(mayor)->Name(), "B");
    EXPECT_EQ(log.Errors(), (Lines{"Can't create view object for " + fountain->ToString(),
                                   "Unable to find object for binding at path Elsewhere/Thing"}));
    EXPECT_EQ(Bound(0), director->Owner().Find("A"));
    // Giving the views back has to pass over the entry without an entity and still reach the
    // mayor.
    script->Stop();
    EXPECT_EQ(View(mayor)->Name(), "mayor");
}

TEST_F(CutsceneStagesTest, AViewWhoseFormerParentWentStaysInTheCutsceneWithAWarning) {
    Object* lent = Object::Create("Lent");
    // The stage remembers the parent a view had when it was taken, so the mayor is hung under an
    // object that can be destroyed during the cutscene.
    View(mayor)->SetParent(lent);
    Run({fountain, sawmill, mayor});
    engine::DestroyNow(lent);
    script->Stop();
    // With no parent to return to, the view stays under Group, yet its own name is still given
    // back.
    EXPECT_EQ(View(mayor)->Parent(), director->Owner().Find("Group"));
    EXPECT_EQ(View(mayor)->Name(), "mayor");
    EXPECT_EQ(log.Warnings(),
              Lines{"The view of " + mayor->ToString() + " stays in the cutscene: the object it hung under is gone"});
}

TEST_F(CutsceneStagesTest, WithoutWaitingTheNextStageBeginsAtOnceAndTheCutscenePlaysOnWithTheEntities) {
    play->WaitForComplete = false;
    Run({fountain, sawmill, mayor});
    // The next stage has begun inside Run, before any frame passed.
    EXPECT_EQ(StageJournal::Lines(), Lines{"FixtureWait:begin"});
    EXPECT_FALSE(play->IsPlaying());
    EXPECT_EQ(play->realTarget, director);
    // Six steps make 3 s, well past the end of the timeline, so a late return of the views would
    // show here.
    Frames(6, 0.5f);
    EXPECT_EQ(director->GetState(), engine::TimelineDirector::State::Stopped);
    EXPECT_EQ(View(fountain)->Parent(), &director->Owner()) << "nothing gives the views back";
    EXPECT_EQ(View(fountain)->Name(), "A");
}

TEST_F(CutsceneStagesTest, AnAuthoredCutsceneIsCopiedForEachRunAndTheCopyGoesWhenTheStageEnds) {
    Object* templ = Object::Create("Visit");
    // An inactive template: the stage must activate the copy and leave this one as it is.
    templ->SetActive(false);
    engine::TimelineDirector* authored = MakeCutscene(templ);
    play->Target = authored;
    play->isAsset = true;
    Object* town = View(fountain)->Parent();
    // The second run shows that the first one used up nothing in the template.
    for (int run = 0; run < 2; ++run) {
        Run({fountain, sawmill, mayor});
        engine::TimelineDirector* copy = play->realTarget.Get();
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, authored);
        EXPECT_TRUE(copy->Owner().ActiveInHierarchy());
        EXPECT_EQ(copy->GetState(), engine::TimelineDirector::State::Playing);
        EXPECT_EQ(View(fountain)->Parent(), &copy->Owner());
        EXPECT_EQ(copy->GetBinding(&asset->tracks[0]), View(fountain));
        EXPECT_FALSE(templ->ActiveSelf());
        EXPECT_NE(templ->Find("A"), nullptr) << "the template keeps its placeholders";
        // Held as a reference so that it can be tested after the copy is destroyed; the plain
        // pointer could not be.
        engine::Ref<Object> copied(&copy->Owner());
        // Five steps make 2.5 s, past the two-second end.
        Frames(5, 0.5f);
        EXPECT_FALSE(play->IsPlaying());
        EXPECT_FALSE(copied) << "the copy is destroyed";
        EXPECT_EQ(View(fountain)->Parent(), town);
        EXPECT_EQ(View(mayor)->Parent(), town);
        // Ends the script at its waiting stage, so that the next Run starts again from the pause.
        script->Stop();
    }
}

TEST_F(CutsceneStagesTest, PlayAtTargetPlaysOnTheTargetsDirectorAndPutsItsTimelineBackAlsoAfterTheStageWent) {
    auto* own = engine::DataObject::Create<engine::TimelineAsset>("own");
    auto* other = engine::DataObject::Create<engine::TimelineAsset>("other");
    other->duration = 1.0f;
    auto* onView = View(mayor)->AddComponent<engine::TimelineDirector>();
    onView->SetAsset(own);
    auto* at = Object::Create("At", holder)->AddComponent<TutorialActionPlayCutsceneAtTarget>();
    at->Timeine = other;
    // Takes the place of the cutscene stage. RefreshLinks follows each change made to Stages in
    // this test.
    script->Stages[1] = at;
    script->RefreshLinks();
    // The fountain's view has no director, so the search must go on to the second target.
    Run({fountain, mayor});
    EXPECT_EQ(onView->Asset(), other);
    EXPECT_EQ(at->originalAsset, own);
    EXPECT_TRUE(at->IsPlaying());
    // The timeline lasts 1 s, so 1.5 s is enough to end it and bring the original asset back.
    Frames(3, 0.5f);
    EXPECT_FALSE(at->IsPlaying());
    EXPECT_EQ(onView->Asset(), own);
    EXPECT_EQ(StageJournal::Lines(), Lines{"FixtureWait:begin"});

    // Ended while its timeline plays, then gone: the director still gets its own timeline back.
    script->Stop();
    // The stopped second run adds no line, so the check at the end sees only what the third run
    // wrote.
    StageJournal::Lines().clear();
    Run({fountain, mayor});
    script->Stop();
    // With the stage destroyed while its timeline still plays, the asset can come back only
    // through something that does not depend on the stage being alive.
    engine::DestroyNow(&at->Owner());
    EXPECT_EQ(onView->Asset(), other);
    Frames(3, 0.5f);
    EXPECT_EQ(onView->Asset(), own);

    // No director on any target: its line, and the script goes on.
    auto* missing = Object::Create("Missing", holder)->AddComponent<TutorialActionPlayCutsceneAtTarget>();
    script->Stages[1] = missing;
    script->RefreshLinks();
    Run({fountain, sawmill});
    EXPECT_EQ(log.Errors(), Lines{"No timeline director found on the targets of PlayAtTarget"});
    EXPECT_EQ(StageJournal::Lines(), Lines{"FixtureWait:begin"});
}

}  // namespace
