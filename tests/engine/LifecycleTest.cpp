/*
 * Pins down the order in which a behaviour's callbacks run. Recorder components write lines such
 * as "a:Awake" into the fixture's journal; a test changes the scene, advances it with runtime.Step
 * and compares the journal with the exact expected sequence. The journal is cleared after setup
 * where only later calls matter. Other small behaviours throw or note what they saw, to check
 * error handling and wake order.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "EngineTest.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

using namespace engine;

namespace {

using LifecycleTest = EngineTest;

TEST_F(LifecycleTest, FullOrderFromCreationToDestruction) {
    Object* o = Object::Create("a");
    o->AddComponent<Recorder>(journal, "a");
    EXPECT_EQ(journal.lines, (Lines{"a:Awake", "a:OnEnable"}));
    journal.Clear();
    // Awake and OnEnable already ran inside AddComponent; Start waits for the first Step and runs
    // once, before the first Update.
    runtime.Step(0.1f);
    runtime.Step(0.1f);
    EXPECT_EQ(journal.lines, (Lines{"a:Start", "a:Update", "a:LateUpdate", "a:Update", "a:LateUpdate"}));
    journal.Clear();
    o->SetActive(false);
    runtime.Step(0.1f);
    o->SetActive(true);
    runtime.Step(0.1f);
    DestroyNow(o);
    // No second Awake or Start after reactivation.
    EXPECT_EQ(journal.lines,
              (Lines{"a:OnDisable", "a:OnEnable", "a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
}

TEST_F(LifecycleTest, ObjectActivatedMidFrameStartsBeforeItsFirstFrameCalls) {
    Object* driver = Object::Create("driver");
    Object* late = Object::Create("late");
    late->SetActive(false);
    late->AddComponent<Recorder>(journal, "late");
    auto* d = driver->AddComponent<Recorder>(journal, "driver");
    runtime.Step(0.1f);
    journal.Clear();
    // The late object wakes in the middle of the Update pass: it misses Update in this frame, yet
    // starts in time for the LateUpdate pass. Its first Update comes in the next Step.
    d->onUpdate = [&] {
        if (!late->ActiveSelf()) late->SetActive(true);
    };
    runtime.Step(0.1f);
    runtime.Step(0.1f);
    EXPECT_EQ(journal.lines,
              (Lines{"driver:Update", "late:Awake", "late:OnEnable", "late:Start", "driver:LateUpdate",
                     "late:LateUpdate", "driver:Update", "late:Update", "driver:LateUpdate", "late:LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectDoesNotWakeUntilActivated) {
    Object* o = Object::Create("o");
    o->SetActive(false);
    auto* r = o->AddComponent<Recorder>(journal, "o");
    r->SetEnabled(false);
    runtime.Step(0.1f);
    EXPECT_TRUE(journal.lines.empty());
    o->SetActive(true);
    // Awake runs for a disabled behaviour; OnEnable and Start wait for it to be enabled.
    runtime.Step(0.1f);
    EXPECT_EQ(journal.lines, (Lines{"o:Awake"}));
    r->SetEnabled(true);
    runtime.Step(0.1f);
    EXPECT_EQ(journal.lines, (Lines{"o:Awake", "o:OnEnable", "o:Start", "o:Update", "o:LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheWholeSubtree) {
    Object* root = Object::Create("root");
    Object* child = Object::Create("child", root);
    child->AddComponent<Recorder>(journal, "child");
    journal.Clear();
    root->SetActive(false);
    // The child's own flag stays true; only its state in the hierarchy follows the parent. No
    // Update is expected from the Step taken while the root is off.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    runtime.Step(0.1f);
    root->SetActive(true);
    EXPECT_EQ(journal.lines, (Lines{"child:OnDisable", "child:OnEnable"}));
}

TEST_F(LifecycleTest, DestroyAtEndOfFrameLetsTheFrameFinish) {
    Object* o = Object::Create("o");
    auto* r = o->AddComponent<Recorder>(journal, "o");
    Ref<Object> ref(o);
    // Destroy defers the removal: LateUpdate still runs, then OnDisable and OnDestroy before the
    // same Step returns, after which the Ref compares equal to null.
    r->onUpdate = [&] { Destroy(o); };
    journal.Clear();
    runtime.Step(0.1f);
    EXPECT_EQ(journal.lines, (Lines{"o:Start", "o:Update", "o:LateUpdate", "o:OnDisable", "o:OnDestroy"}));
    EXPECT_EQ(ref, nullptr);
}

TEST_F(LifecycleTest, PauseResumeAndQuitReachEveryAwakeBehaviourInSceneOrder) {
    Object* a = Object::Create("a");
    Object* a1 = Object::Create("a1", a);
    Object* b = Object::Create("b");
    Object* hidden = Object::Create("hidden");
    // Components are added in a different order from the scene's, so the expected order must come
    // from the hierarchy: a's own components, then its child a1, then b.
    b->AddComponent<Recorder>(journal, "b");
    a1->AddComponent<Recorder>(journal, "a1");
    a->AddComponent<Recorder>(journal, "a.first");
    a->AddComponent<Recorder>(journal, "a.second")->SetEnabled(false);
    hidden->AddComponent<Recorder>(journal, "hidden");
    // This object has already woken by now, but being inactive it gets none of the three events;
    // the disabled a.second does get them.
    hidden->SetActive(false);
    journal.Clear();
    runtime.Pause();
    runtime.Resume();
    runtime.Quit();
    Lines expected;
    for (const char* event : {"Pause", "Resume", "Quit"}) {
        for (const char* who : {"a.first", "a.second", "a1", "b"})
            expected.push_back(std::string(who) + ":" + event);
    }
    EXPECT_EQ(journal.lines, expected);
}

class Thrower : public Behaviour {
public:
    int updates = 0;

protected:
    void Update() override {
        ++updates;
        throw std::runtime_error("boom");
    }
};

TEST_F(LifecycleTest, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    Object* bad = Object::Create("bad");
    auto* thrower = bad->AddComponent<Thrower>();
    Object::Create("good")->AddComponent<Recorder>(journal, "good");
    journal.Clear();
    runtime.Step(0.1f);
    runtime.Step(0.1f);
    EXPECT_EQ(thrower->updates, 2);
    EXPECT_EQ(journal.lines, (Lines{"good:Start", "good:Update", "good:LateUpdate", "good:Update", "good:LateUpdate"}));
    ASSERT_EQ(log.Errors(), (Lines{"Update failed: boom", "Update failed: boom"}));
    // The log line carries the name of the object whose callback threw.
    EXPECT_EQ(log.Lines()[0].context, "bad");
}

TEST_F(LifecycleTest, ExceptionInAwakeIsLoggedAndTheBehaviourStillGetsEnabled) {
    LogCapture log;
    Object* o = Object::Create("o");
    o->SetActive(false);
    o->AddComponent<Recorder>(journal, "first")->onAwake = [] { throw std::logic_error("bad data"); };
    // An int is no std::exception and has no what(), so the log says "unknown exception".
    o->AddComponent<Recorder>(journal, "second")->onAwake = [] { throw 42; };
    o->SetActive(true);
    runtime.Step(0.1f);
    EXPECT_EQ(log.Errors(), (Lines{"Awake failed: bad data", "Awake failed: unknown exception"}));
    // Both behaviours are enabled right after their own Awake, although it threw, and Start
    // follows only once both are awake and enabled.
    EXPECT_EQ(journal.lines,
              (Lines{"first:Awake", "first:OnEnable", "second:Awake", "second:OnEnable", "first:Start", "second:Start",
                     "first:Update", "second:Update", "first:LateUpdate", "second:LateUpdate"}));
}

struct Manager : Behaviour {
    // Set in Awake and cleared in OnDestroy, so the pointer does not outlive a destroyed manager.
    static inline Manager* instance = nullptr;
    void Awake() override { instance = this; }
    void OnDestroy() override { instance = nullptr; }
};

struct Client : Behaviour {
    bool sawManager = false;
    void Awake() override { sawManager = Manager::instance != nullptr; }
};

TEST_F(LifecycleTest, ManagerRegisteredOnWakeIsThereForOthersAwake) {
    Object* root = Object::Create("scene");
    root->SetActive(false);
    Object::Create("manager", root)->AddComponent<Manager>();
    auto* client = Object::Create("client", root)->AddComponent<Client>();
    // Nothing wakes while the root is inactive. Activating it wakes the subtree in order, so the
    // manager, created before the client, has set the instance by the time the client looks.
    root->SetActive(true);
    EXPECT_TRUE(client->sawManager);
    DestroyNow(root);
    EXPECT_EQ(Manager::instance, nullptr);
}

}  // namespace
