/*
 * Checks small behaviours that animation events and activation drive: switching states, passing
 * events on, random starts, particles, spawned figures and a countdown. A test usually adds the
 * behaviour to an inactive object, fills its fields and then activates it, because several of them
 * act at that moment. Events are delivered by operation name, as a clip would do it, and the
 * effect is read from the animator, particle system or text concerned. The fixture supplies the
 * content, the runtime, scripted random numbers and a log capture that several tests expect to
 * hold no errors. The last test builds a scene from JSON to see which components are found for
 * fields the content leaves out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/AuthoredFields.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/time/Random.h"
#include "engine/ui/Text.h"
#include "foundation/Clocks.h"
#include "gui/windows/SampleWindow.h"
#include "tests/support/AnimatorRig.h"
#include "tests/support/Windows.h"
#include "visuals/AnimJumping.h"
#include "visuals/AnimSwitcher.h"
#include "visuals/AnimationEventPasser.h"
#include "visuals/AnimationInAnimation.h"
#include "visuals/AnimationsRandomize.h"
#include "visuals/AnimatorParticleController.h"
#include "visuals/AnimatorResetter.h"
#include "visuals/AnimatorSpawner.h"
#include "visuals/TimerInAnimation.h"

namespace {

// Members are destroyed in reverse order, so the content and its scope, declared first, are still
// there while the runtime shuts down.
class AnimationBehavioursTest : public ::testing::Test {
protected:
    void Frames(int count, float delta = 0.1f) {
        for (int i = 0; i < count; ++i)
            runtime.Step(delta);
    }
    // Each figure gets the shared test rig. The tests rely on its states Idle, Rest and Wave on
    // layer 0, on Idle carrying the tag "Wave", and on the trigger "switch" leading from Idle to
    // Wave.
    engine::Animator* Figure(const std::string& name) {
        return testsupport::AddRigAnimator(*engine::Object::Create(name));
    }
    // Delivering the result looks the operation up by name on the object. The tests expect a
    // return value of 1, which shows that the method is bound under that name and not merely
    // callable from C++.
    static engine::AnimationClip::Event Event(std::string operation, std::string argument = {}) {
        engine::AnimationClip::Event e;
        e.operation = std::move(operation);
        e.argument = std::move(argument);
        return e;
    }

    engine::ResourceLoader content{TOWN_CONTENT_DIR};
    engine::ResourceScope contentScope{content};
    engine::Runtime runtime;
    engine::LogCapture log;
    engine::ScriptedRandom random;
    engine::RandomScope randomScope{random};
};

TEST_F(AnimationBehavioursTest, TheSwitcherPlaysOffWhenEnabledAndOnAtShowOnEveryTarget) {
    std::vector<engine::Animator*> figures{Figure("A"), Figure("B"), Figure("C")};
    engine::Object* holder = engine::Object::Create("Switcher");
    // Enabling the switcher plays OffAnim at once, so the targets and state names must be in place
    // before the holder is activated.
    holder->SetActive(false);
    auto* switcher = holder->AddComponent<AnimSwitcher>();
    for (engine::Animator* figure : figures)
        switcher->Targets.emplace_back(figure);
    switcher->OffAnim = "Rest";
    switcher->OnAnim = "Wave";
    holder->SetActive(true);
    for (engine::Animator* figure : figures)
        EXPECT_TRUE(figure->CurrentState(0).IsName("Rest"));

    // One target dies between enabling and Show. The switcher has to pass over it and still reach
    // the third figure. The pointer figures[1] dangles from here on, which is why only 0 and 2 are
    // read below.
    engine::DestroyNow(&figures[1]->Owner());
    EXPECT_FALSE(switcher->Show().IsRunning()) << "no routine to hand back";
    EXPECT_TRUE(figures[0]->CurrentState(0).IsName("Wave"));
    EXPECT_TRUE(figures[2]->CurrentState(0).IsName("Wave"));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(AnimationBehavioursTest, TheEventPasserCallsItsCallbackOnEveryEventOrOnlyTheFirst) {
    engine::Object* object = engine::Object::Create("Passer");
    auto* passer = object->AddComponent<AnimationEventPasser>();
    passer->SendAnimationEvent();  // nothing set: nothing happens
    // Two events are sent in each pass, one by name and one by a direct call. The repeating passer
    // counts 2, the single-use one counts 1 because its callback is gone after the first.
    for (bool single : {false, true}) {
        SCOPED_TRACE(single);
        int calls = 0;
        passer->singleUse = single;
        passer->OnAnimationEvent = [&] { ++calls; };
        EXPECT_EQ(Event("SendAnimationEvent").Deliver(*object), 1) << "bound to the animation event";
        passer->SendAnimationEvent();
        EXPECT_EQ(calls, single ? 1 : 2);
    }

    // A single-use callback that hands over to the next one leaves that one set.
    int second = 0;
    // singleUse is still true from the last pass. The first event runs the outer callback, which
    // installs the inner one; the second event runs that, and the third finds nothing, so the
    // count is 1. The passer has to let go of a callback before calling it: clearing afterwards
    // would wipe out the new one and leave the count at 0.
    passer->OnAnimationEvent = [&] { passer->OnAnimationEvent = [&] { ++second; }; };
    passer->SendAnimationEvent();
    passer->SendAnimationEvent();
    passer->SendAnimationEvent();
    EXPECT_EQ(second, 1);
}

TEST_F(AnimationBehavioursTest, AnEventOfOneAnimatorDrivesAnother) {
    engine::Animator* driven = Figure("Driven");
    engine::Object* object = engine::Object::Create("Driver");
    auto* driver = object->AddComponent<AnimationInAnimation>();
    driver->anim = driven;

    EXPECT_EQ(Event("SwitchAnimation", "Rest").Deliver(*object), 1);
    EXPECT_TRUE(driven->CurrentState(0).IsName("Rest"));
    driver->SetBool("open", true);
    EXPECT_TRUE(driven->GetBool("open"));
    // The trigger's transition leaves from Idle, so the driven animator is taken out of Rest
    // first.
    driver->SwitchAnimation("Idle");
    EXPECT_EQ(Event("SetTrigger", "switch").Deliver(*object), 1);
    // Setting the trigger only arms it; the transition is taken when the runtime steps.
    Frames(1);
    EXPECT_TRUE(driven->CurrentState(0).IsName("Wave")) << "the trigger took Idle to Wave";

    // Without an animator both calls must do nothing, and must not log an error either.
    driver->anim = nullptr;
    driver->SwitchAnimation("Rest");
    driver->SetTrigger("switch");
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(AnimationBehavioursTest, TheRandomizerStartsEachAnimationAtARandomTimeAndSpeed) {
    engine::Animator* tagged = Figure("Tagged");  // in Idle, tagged "Wave"
    engine::Animator* plain = Figure("Plain");
    plain->Play("Rest", 0, 0.0f);
    engine::Object* clips = engine::Object::Create("Clips");
    // The player stays inactive until its clips are filled in. It gets figure_idle as its default
    // clip and figure_jump as an extra one, and does not start by itself.
    clips->SetActive(false);
    auto* player = clips->AddComponent<engine::ClipPlayer>();
    ASSERT_TRUE(engine::AuthoredFields::Overwrite(*player, R"({"clips": [{"asset": "anim/figure_jump.json"}],
        "clip": {"asset": "anim/figure_idle.json"}, "playAutomatically": false})"));
    clips->SetActive(true);
    // The extra clip is running when the randomizer starts, so the test can see that it is faded
    // out in favour of the default clip.
    ASSERT_TRUE(player->Play("figure_jump"));

    engine::Object* holder = engine::Object::Create("Randomizer");
    holder->SetActive(false);
    auto* randomizer = holder->AddComponent<AnimationsRandomize>();
    randomizer->SpeedRange = {1.0f, 3.0f};
    randomizer->Mecanim = {tagged, plain};
    randomizer->Legacy = {player};
    // The numbers are used in pairs, a start time and then a position within SpeedRange. With the
    // range 1 to 3, the pair 0.25 and 0.5 gives time 0.25 and speed 1 + 0.5 * 2 = 2. The next pair
    // gives 0.75 and speed 3, and the clip player gets 0.4 and speed 1. Animators are served
    // before clip players, so a change in that order shifts the expected values.
    random.QueueFloats({0.25f, 0.5f, 0.75f, 1.0f, 0.4f, 0.0f});
    holder->SetActive(true);

    EXPECT_TRUE(tagged->CurrentState(0).IsName("Wave")) << "the state the tag names";
    EXPECT_FLOAT_EQ(tagged->CurrentState(0).normalizedTime, 0.25f);
    EXPECT_FLOAT_EQ(tagged->Speed(), 2.0f);
    EXPECT_TRUE(plain->CurrentState(0).IsName("Rest")) << "untagged: the state itself";
    EXPECT_FLOAT_EQ(plain->CurrentState(0).normalizedTime, 0.75f);
    EXPECT_FLOAT_EQ(plain->Speed(), 3.0f);
    engine::ClipPlayer::State* idle = player->GetState("figure_idle");
    ASSERT_NE(idle, nullptr);
    EXPECT_TRUE(idle->Playing());
    EXPECT_FLOAT_EQ(idle->Time(), 0.4f);
    EXPECT_FLOAT_EQ(idle->NormalizedSpeed(), 1.0f);
    // Two frames are 0.2 s, twice the length of the fade.
    Frames(2);
    EXPECT_FALSE(player->IsPlaying("figure_jump")) << "faded out over 0.1 s and stopped";
    // The streamed front() is evaluated only if the expectation fails, and then the list has an
    // entry to show.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(AnimationBehavioursTest, TheParticleControllerStartsAndStopsItsSystem) {
    engine::Object* object = engine::Object::Create("Smoke");
    // The parent stays inactive until both systems exist, because the controller looks for its
    // target when it is created. The hidden system is the first child, so a search that ignored
    // the active state would pick the wrong one.
    object->SetActive(false);
    engine::Object* hidden = engine::Object::Create("Hidden", object);
    hidden->SetActive(false);
    hidden->AddComponent<engine::ParticleSystem>();
    auto* shown = engine::Object::Create("Shown", object)->AddComponent<engine::ParticleSystem>();
    auto* controller = object->AddComponent<AnimatorParticleController>();
    object->SetActive(true);
    EXPECT_EQ(controller->Target.Get(), shown) << "the first among active objects, found at creation";

    EXPECT_EQ(Event("Play").Deliver(*object), 1);
    EXPECT_TRUE(shown->IsPlaying());
    EXPECT_EQ(Event("Stop").Deliver(*object), 1);
    EXPECT_FALSE(shown->IsPlaying());
}

TEST_F(AnimationBehavioursTest, TheSpawnersInstanceTakesItsLayerAndPlaysTheNamedState) {
    // The template lives under an inactive parent, so its own animators do not start. Its first
    // child, Leaf, is inactive and holds an animator and a child; its second, Petal, is active and
    // holds the other animator.
    engine::Object* templates = engine::Object::Create("Templates");
    templates->SetActive(false);
    engine::Object* flower = engine::Object::Create("Flower", templates);
    engine::Object* leaf = engine::Object::Create("Leaf", flower);
    leaf->SetActive(false);
    engine::Object* bud = engine::Object::Create("Bud", leaf);
    testsupport::AddRigAnimator(*leaf);
    engine::Object* petal = engine::Object::Create("Petal", flower);
    testsupport::AddRigAnimator(*petal);
    for (engine::Object* o : {flower, leaf, bud, petal})
        o->SetLayer(3);

    engine::Object* bed = engine::Object::Create("Bed");
    bed->SetActive(false);
    // Layer 8 differs from the template's 3, so an object the spawner forgot would still show 3.
    bed->SetLayer(8);
    auto* spawner = bed->AddComponent<AnimatorSpawner>();
    spawner->Prefab = flower;
    spawner->AnimationName = "Rest";
    bed->SetActive(true);

    // The instance was made during activation. Its children keep the template's order, so Child(0)
    // is the copy of Leaf and Child(1) the copy of Petal.
    engine::Object* made = spawner->instance.Get();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Layer(), 8);
    const engine::Object* madeLeaf = made->Child(0);
    for (const engine::Object* o : std::vector<const engine::Object*>{madeLeaf, madeLeaf->Child(0), made->Child(1)})
        EXPECT_EQ(o->Layer(), 8) << o->Name() << ": inactive ones too";
    EXPECT_TRUE(made->Child(1)->GetComponent<engine::Animator>()->CurrentState(0).IsName("Rest"))
        << "the first animator on an active object";
    // Leaf's animator comes first in the tree but sits on an inactive object. It must be passed
    // over, and asking it to play would have had no running state machine behind it.
    EXPECT_FALSE(madeLeaf->GetComponent<engine::Animator>()->IsInitialized());
}

// Puts a timer and its text on a label below a window, since the timer counts only while the
// window above it is open. The window is not opened here: each test does that before it starts the
// timer. One frame is stepped in the constructor, after the fields are set.
class TimerInAnimationTest : public AnimationBehavioursTest {
protected:
    TimerInAnimationTest() {
        window = testsupport::AddWindow<NormalWindow>();
        engine::Object* label = engine::Object::Create("Time", &window->Owner());
        text = label->AddComponent<engine::Text>();
        timer = label->AddComponent<TimerInAnimation>();
        timer->timeText = text;
        Frames(1);
    }

    NormalWindow* window = nullptr;
    engine::Text* text = nullptr;
    TimerInAnimation* timer = nullptr;
};

TEST_F(TimerInAnimationTest, ItCountsASecondAtATimeWhileItsWindowIsOpenAndPastZero) {
    ASSERT_TRUE(window->Open());
    timer->fullTime = 2.0f;
    EXPECT_EQ(Event("StartTimer").Deliver(timer->Owner()), 1);
    EXPECT_FLOAT_EQ(timer->currentTime, 2.0f);
    EXPECT_EQ(text->GetText(), Clocks::SecToTime(2.0f));
    // Nine frames make 0.9 s, still short of the first tick, and two more make 1.1 s. The checks
    // keep a frame away from the full second, so rounding in the sum of 0.1 s steps cannot move a
    // tick across them.
    Frames(9);
    EXPECT_FLOAT_EQ(timer->currentTime, 2.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(timer->currentTime, 1.0f);
    EXPECT_EQ(text->GetText(), Clocks::SecToTime(1.0f));
    // In all 41 frames, 4.1 s, have passed since the start. Four ticks take 2 down to -2.
    Frames(30);
    EXPECT_FLOAT_EQ(timer->currentTime, -2.0f) << "zero is not an end";

    timer->StartTimer();
    EXPECT_FLOAT_EQ(timer->currentTime, 2.0f);
    // The earlier countdown was 0.1 s into its next second when the timer was restarted. Had it
    // gone on, it would have ticked within these 1.1 s as well and left 0 instead of 1.
    Frames(11);
    EXPECT_FLOAT_EQ(timer->currentTime, 1.0f) << "the restart left one countdown";
}

TEST_F(TimerInAnimationTest, ItStopsCountingWhenItsWindowCloses) {
    ASSERT_TRUE(window->Open());
    timer->StartTimer();
    // The full time is left at its default of 180, and 3.1 s take three ticks off it.
    Frames(31);
    EXPECT_FLOAT_EQ(timer->currentTime, 177.0f);
    window->CloseNow();
    // A tick already under way when the window closes may still land, so the first 3 s allow one
    // more, down to 176. After that the value must stand still.
    Frames(30);
    const float left = timer->currentTime;
    EXPECT_GE(left, 176.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(timer->currentTime, left);
}

TEST_F(AnimationBehavioursTest, ATimerOutsideAnyWindowOnlyWritesTheFullTime) {
    // The label has no window above it. Starting the timer still writes the full time to the text,
    // but no countdown runs, so 3 s later the value is unchanged.
    engine::Object* label = engine::Object::Create("Time");
    auto* timer = label->AddComponent<TimerInAnimation>();
    timer->timeText = label->AddComponent<engine::Text>();
    timer->StartTimer();
    EXPECT_EQ(timer->timeText->GetText(), Clocks::SecToTime(180.0f));
    Frames(30);
    EXPECT_FLOAT_EQ(timer->currentTime, 180.0f);
}

// The fields the authoring tool fills as a behaviour is added, left out of the content: they are found as the
// object is created.
TEST_F(AnimationBehavioursTest, FieldsLeftOutOfTheContentAreFoundAtCreation) {
    // Off comes first and is inactive, On comes second and is active, and both have an animator
    // and a particle system. A search that includes inactive objects and one that does not thus
    // give different answers. The clip player exists only on On, so exactly one is expected.
    const char* scene = R"({"objects": [{"name": "Group", "behaviours": [
            {"class": "AnimationsRandomize"}, {"class": "AnimatorParticleController"},
            {"class": "AnimatorResetter"}, {"class": "AnimJumping"}],
        "children": [
            {"name": "Off", "active": false, "behaviours": [{"class": "Animator"}, {"class": "ParticleSystem"}]},
            {"name": "On", "behaviours": [{"class": "Animator"}, {"class": "ClipPlayer"}, {"class": "ParticleSystem"}]}
        ]}]})";
    engine::SceneLoader loader;
    auto document = engine::SceneLoader::ParseScene("scenes/filled.json", scene);
    ASSERT_NE(document, nullptr);
    ASSERT_FALSE(loader.BuildScene("scenes/filled.json", *document).empty());
    engine::Object* group = runtime.Find("Group");
    ASSERT_NE(group, nullptr);
    const engine::Object* off = group->Child(0);
    const engine::Object* on = group->Child(1);

    const auto* randomizer = group->GetComponent<AnimationsRandomize>();
    ASSERT_EQ(randomizer->Mecanim.size(), 2u) << "inactive ones included";
    EXPECT_EQ(randomizer->Mecanim[0].Get(), off->GetComponent<engine::Animator>());
    EXPECT_EQ(randomizer->Mecanim[1].Get(), on->GetComponent<engine::Animator>());
    ASSERT_EQ(randomizer->Legacy.size(), 1u);
    EXPECT_EQ(randomizer->Legacy[0].Get(), on->GetComponent<engine::ClipPlayer>());
    EXPECT_EQ(group->GetComponent<AnimatorParticleController>()->Target.Get(),
              on->GetComponent<engine::ParticleSystem>())
        << "active ones only";
    // The resetter takes the first animator in the tree even though its object is inactive, unlike
    // the particle controller above.
    EXPECT_EQ(group->GetComponent<AnimatorResetter>()->Animator.Get(), off->GetComponent<engine::Animator>());
    EXPECT_EQ(group->GetComponent<AnimJumping>()->TransformTarget.Get(), group);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    // The scene is unloaded while the loader and the parsed document still exist. Both are locals
    // of this test, whereas the runtime belongs to the fixture and lives longer.
    runtime.UnloadScene();
}

}  // namespace
