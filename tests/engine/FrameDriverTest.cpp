/*
 * Steps a runtime frame by frame and compares the calls its behaviours receive, in order, with the
 * lines expected. The recorders write to the fixture's journal, while the small behaviours further
 * down write to a list of their own and show which pass calls whom. Adding a component already
 * writes awake and enable lines, so most tests clear the journal right before the step they want
 * to look at. The other tests cover the frame clock, a step from inside a step, and a runtime
 * nested in another.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/routine/Wait.h"

using namespace engine;

namespace {

using FrameDriverTest = EngineTest;

TEST_F(FrameDriverTest, OneFrameRunsItsPhasesInTheDocumentedOrder) {
    runtime.SetInputHook([&] { journal.Add("input"); });
    runtime.SetDrawHook([&] { journal.Add("draw"); });
    Object* o = Object::Create("o");
    auto* r = o->AddComponent<Recorder>(journal, "o");
    // The routine runs up to its first wait as soon as it is started, so its two lines both fall
    // into the one frame stepped below.
    r->StartRoutine(Keep([&]() -> Routine {
        co_await Wait::NextFrame();
        journal.Add("routine");
        co_await Wait::EndOfFrame();
        journal.Add("end of frame");
    }));
    Object* doomed = Object::Create("doomed");
    doomed->AddComponent<Recorder>(journal, "doomed");
    // Destroy only marks the object: it still gets its Start, Update and LateUpdate in this frame,
    // and goes after the end-of-frame routines but before the draw.
    Destroy(doomed);
    journal.Clear();
    runtime.Step(0.1f);
    EXPECT_EQ(journal.lines,
              (Lines{"input", "o:Start", "doomed:Start", "o:Update", "doomed:Update", "routine", "o:LateUpdate",
                     "doomed:LateUpdate", "end of frame", "doomed:OnDisable", "doomed:OnDestroy", "draw"}));
}

TEST_F(FrameDriverTest, FrameTimeAdvancesPerStep) {
    FrameTime& time = runtime.Time();
    EXPECT_EQ(&FrameTime::Current(), &time);
    EXPECT_EQ(time.FrameCount(), 0);
    runtime.Step(0.5f);
    time.SetTimeScale(2.0f);
    runtime.Step(0.25f);
    EXPECT_EQ(time.FrameCount(), 2);
    EXPECT_FLOAT_EQ(time.UnscaledDelta(), 0.25f);
    // The second step of 0.25 s at scale 2 counts as 0.5 s. Scaled time is then 0.5 + 0.5 = 1.0,
    // and unscaled time 0.5 + 0.25 = 0.75.
    EXPECT_FLOAT_EQ(time.Delta(), 0.5f);
    EXPECT_DOUBLE_EQ(time.Time(), 1.0);
    EXPECT_DOUBLE_EQ(time.UnscaledTime(), 0.75);
    // A negative step counts as no time at all, and a negative scale becomes 0, so the clock
    // cannot run backwards.
    runtime.Step(-1.0f);
    EXPECT_EQ(time.Delta(), 0.0f);
    time.SetTimeScale(-3.0f);
    EXPECT_EQ(time.TimeScale(), 0.0f);
}

TEST_F(FrameDriverTest, SteppingFromInsideAFrameIsRefused) {
    LogCapture log;
    Object* o = Object::Create("o");
    o->AddComponent<Recorder>(journal, "o")->onUpdate = [&] { runtime.Step(0.1f); };
    runtime.Step(0.1f);
    // Only the outer step is counted; the inner one is turned away with an error and the frame
    // goes on.
    EXPECT_EQ(runtime.Time().FrameCount(), 1);
    EXPECT_EQ(log.Errors(), (Lines{"a frame cannot be stepped from inside a frame"}));
}

TEST_F(FrameDriverTest, BehavioursDestroyedDuringAPassAreSkippedAndTheRestRun) {
    Object* a = Object::Create("a");
    Object* b = Object::Create("b");
    Object* c = Object::Create("c");
    auto* ra = a->AddComponent<Recorder>(journal, "a");
    b->AddComponent<Recorder>(journal, "b");
    c->AddComponent<Recorder>(journal, "c");
    // A first frame gets the Start calls out of the way, so that the journal below holds nothing
    // but the pass under test.
    runtime.Step(0.1f);
    ra->onUpdate = [&] {
        if (b) DestroyNow(b);
        // The hook runs again in every later frame, and the pointer must not be used once the
        // object is gone.
        b = nullptr;
    };
    journal.Clear();
    runtime.Step(0.1f);
    // b comes after a in the pass, so it is destroyed before its turn: it gets no Update and no
    // LateUpdate, and c is not skipped along with it.
    EXPECT_EQ(journal.lines,
              (Lines{"a:Update", "b:OnDisable", "b:OnDestroy", "c:Update", "a:LateUpdate", "c:LateUpdate"}));
    EXPECT_EQ(runtime.LiveBehaviourCount(), 2u);
}

TEST_F(FrameDriverTest, ReenabledBehaviourMovesToTheEndOfTheFrameOrder) {
    Object* a = Object::Create("a");
    auto* ra = a->AddComponent<Recorder>(journal, "a");
    Object::Create("b")->AddComponent<Recorder>(journal, "b");
    runtime.Step(0.1f);
    ra->SetEnabled(false);
    ra->SetEnabled(true);
    journal.Clear();
    runtime.Step(0.1f);
    EXPECT_EQ(journal.lines, (Lines{"b:Update", "a:Update", "b:LateUpdate", "a:LateUpdate"}));
}

// Behaviours with only one of the per-frame methods, or none, among others: each pass calls those that have its
// method, in the order they were enabled, however often the quiet ones come and go.
struct Note {
    // Not owned. The list is a local of the test and is gone before the fixture's runtime, so the
    // behaviours may write to it from their per-frame methods but not from OnDisable or OnDestroy.
    Lines* lines = nullptr;
    std::string name;
    void Write(const char* call) const { lines->push_back(name + ":" + call); }
};

class UpdateOnly : public Behaviour {
public:
    Note note;

protected:
    void Update() override { note.Write("Update"); }
};

class LateOnly : public Behaviour {
public:
    Note note;

protected:
    void LateUpdate() override { note.Write("LateUpdate"); }
};

// Has no per-frame method, so no pass calls it, yet it still counts as a live behaviour.
class Quiet : public Behaviour {};

TEST_F(FrameDriverTest, EachPassCallsOnlyThoseWithItsMethodInTheOrderTheyWereEnabled) {
    Lines lines;
    // The second parameter is there only so that the compiler can tell T from it; it is passed as
    // null and never read.
    auto make = [&]<class T>(const char* name, T*) {
        auto* b = Object::Create(name)->AddComponent<T>();
        b->note = {&lines, name};
        return b;
    };
    auto updater = [&](const char* name) { return make(name, static_cast<UpdateOnly*>(nullptr)); };
    auto late = [&](const char* name) { return make(name, static_cast<LateOnly*>(nullptr)); };
    Quiet* q1 = Object::Create("q1")->AddComponent<Quiet>();
    UpdateOnly* a = updater("a");
    Quiet* q2 = Object::Create("q2")->AddComponent<Quiet>();
    LateOnly* b = late("b");
    UpdateOnly* c = updater("c");
    runtime.Step(0.1f);
    EXPECT_EQ(lines, (Lines{"a:Update", "c:Update", "b:LateUpdate"}));
    EXPECT_EQ(runtime.LiveBehaviourCount(), 5u);

    // The quiet ones going and coming back change nothing; a re-enabled one moves to the end of its pass.
    q1->SetEnabled(false);
    a->SetEnabled(false);
    q1->SetEnabled(true);
    a->SetEnabled(true);
    DestroyNow(q2);
    late("d");
    lines.clear();
    runtime.Step(0.1f);
    EXPECT_EQ(lines, (Lines{"c:Update", "a:Update", "b:LateUpdate", "d:LateUpdate"}));
    // Still five: q2 was destroyed and d was added.
    EXPECT_EQ(runtime.LiveBehaviourCount(), 5u);

    // Switching off the whole object takes b out of its pass just as disabling does for c, which
    // leaves q1, a and d.
    b->Owner().SetActive(false);
    c->SetEnabled(false);
    lines.clear();
    runtime.Step(0.1f);
    EXPECT_EQ(lines, (Lines{"a:Update", "d:LateUpdate"}));
    EXPECT_EQ(runtime.LiveBehaviourCount(), 3u);
    b->Owner().SetActive(true);
    c->SetEnabled(true);
    lines.clear();
    runtime.Step(0.1f);
    // Both come back at the end of their own pass: c now after a, and b after d, though b was made
    // first.
    EXPECT_EQ(lines, (Lines{"a:Update", "c:Update", "d:LateUpdate", "b:LateUpdate"}));
}

TEST_F(FrameDriverTest, TeardownDisablesAndDestroysEverything) {
    {
        Runtime inner;
        Object* o = Object::Create("inner");
        o->AddComponent<Recorder>(journal, "inner");
        EXPECT_EQ(&Runtime::Current(), &inner);
    }
    // While the inner runtime lived it was the current one, and objects were created in it. Its
    // end makes the outer one current again.
    EXPECT_EQ(&Runtime::Current(), &runtime);
    // There is no Start line because no frame was stepped.
    EXPECT_EQ(journal.lines, (Lines{"inner:Awake", "inner:OnEnable", "inner:OnDisable", "inner:OnDestroy"}));
}

}  // namespace
