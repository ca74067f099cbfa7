/*
 * Steps two batch animators frame by frame and checks what is shown, when it is shown, and where
 * pops were played. One animator shows a row of hidden objects, the other turns an old look into a
 * new one by swaps, pop-outs and pop-ins. The base fixture owns the runtime and puts one sound
 * into the global audio catalogue, so the audio record tells where each pop happened. The derived
 * fixtures attach their component to an inactive tree, set its fields and activate the tree
 * afterwards, because activation prepares the objects. Show does its first batch at once, and the
 * stepped frames bring the rest.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Operations.h"
#include "visuals/BatchReplacer.h"
#include "visuals/BatchShower.h"
#include "visuals/Billboard.h"
#include "visuals/TweenScaleMulti.h"

namespace {

using engine::AudioSystem;
using engine::Object;
using engine::Vector3;
using Kind = BatchReplacer::StepKind;

// The pause between batches is one frame long.
constexpr float kFrame = 0.25f;

// The audio system is one object shared by the whole process, so catalogue and record are cleared
// before and after a test. Otherwise the pops of one test would be counted in the next.
class BatchTest : public ::testing::Test {
protected:
    BatchTest() {
        AudioSystem& audio = AudioSystem::Main();
        audio.ClearCatalogue();
        audio.AddCategory("SFX");
        audio.AddItem("SFX", {"pop", std::make_shared<engine::AudioClip>("pop", "", 0.2f)});
        audio.ClearRecord();
    }
    ~BatchTest() override {
        AudioSystem::Main().ClearCatalogue();
        AudioSystem::Main().ClearRecord();
    }
    // Keeps the recorded order and takes only plays at a point, so a pop played in another way
    // would be missing from the counts.
    static std::vector<Vector3> Pops() {
        std::vector<Vector3> at;
        for (const AudioSystem::Record& r : AudioSystem::Main().Played()) {
            if (r.item == "pop" && r.kind == AudioSystem::PlayKind::AtPoint) at.push_back(r.position);
        }
        return at;
    }
    static Object* Child(Object* parent, const std::string& name, Vector3 local) {
        Object* o = Object::Create(name, parent);
        o->GetTransform().SetLocalPosition(local);
        return o;
    }
    void Frame() { runtime.Step(kFrame); }

    // As a base member it is built before the members of the derived fixtures, whose initializers
    // already create objects.
    engine::Runtime runtime;
};

class BatchShowerTest : public BatchTest {
protected:
    // Targets from the authoring reset, hidden as the shower is enabled.
    BatchShower* Shower(int count, int perBatch) {
        // The row is inactive while it is built, so the order below holds: children first, since
        // Reset gathers them, then the fields, and only then the activation that hides the
        // targets.
        row->SetActive(false);
        for (int i = 0; i < count; ++i)
            Child(row, "Flower " + std::to_string(i), {static_cast<float>(i), 0, 0});
        auto* shower = row->AddComponent<BatchShower>();
        shower->Reset();
        shower->Time = kFrame;
        shower->PausePer = perBatch;
        row->SetActive(true);
        // The callback reads row and frame through the fixture when the event fires, so it checks
        // against the row of the current case and notes the frame under way.
        shower->OnFinish.Subscribe([this](BatchShower& s) {
            EXPECT_EQ(&s.Owner(), row);
            finishedAt.push_back(frame);
        });
        return shower;
    }
    int Shown() const {
        int shown = 0;
        for (const Object* child : row->Children())
            shown += child->ActiveSelf();
        return shown;
    }

    // This hides the base method rather than overriding it. The number goes up before the step, so
    // a finish raised inside the step is noted under that step's own number.
    void Frame() {
        ++frame;
        BatchTest::Frame();
    }

    Object* row = Object::Create("Row");
    int frame = 0;  // the frame under way; 0 before the first after Show
    std::vector<int> finishedAt;
};

TEST_F(BatchShowerTest, ObjectsShowInBatchesWithAPauseAfterEveryFullOne) {
    struct Case {
        int count, perBatch;
        std::vector<int> shownByFrame;  // at Show, then after each frame
        int finishFrame;
    };
    // For 12 by 5, Show pops 5, frame 1 brings 10 and frame 2 the last 2, which fill no batch, so
    // the run finishes in frame 2. For 10 by 5, all are shown after frame 1, yet the finish still
    // waits until frame 2. Batch sizes of 0 and -2 act like 1.
    const Case cases[] = {
        {12, 5, {5, 10, 12, 12}, 2}, {10, 5, {5, 10, 10, 10}, 2},  // a pause after the last full batch too
        {3, 1, {1, 2, 3, 3}, 3},     {3, 0, {1, 2, 3, 3}, 3},     {3, -2, {1, 2, 3, 3}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " by " << c.perBatch);
        // Shower adds children and a component to whatever row it finds, so each case needs a
        // fresh row. Frame number, finishes and audio record start again with it.
        row = Object::Create("Row");
        frame = 0;
        finishedAt.clear();
        AudioSystem::Main().ClearRecord();
        BatchShower* shower = Shower(c.count, c.perBatch);
        EXPECT_EQ(Shown(), 0) << "enabling hides them";
        const engine::RoutineHandle show = shower->Show();
        std::vector<int> shown{Shown()};
        while (shown.size() < c.shownByFrame.size()) {
            Frame();
            shown.push_back(Shown());
        }
        EXPECT_EQ(shown, c.shownByFrame);
        EXPECT_EQ(finishedAt, std::vector<int>{c.finishFrame}) << "once";
        EXPECT_FALSE(show.IsRunning());
        ASSERT_EQ(Pops().size(), static_cast<size_t>(c.count));
        // The row stands at the origin, so the local place of the last child is also its world
        // place.
        EXPECT_EQ(Pops().back(), Vector3(static_cast<float>(c.count - 1), 0, 0));
    }
}

// The target is scaled itself although a child carries a Billboard, whereas the replacer's pop-out
// scales the billboard's object instead. The pop starts at a fifth of full size and keeps the sign
// of each axis, so a mirrored x of -1 starts at -0.2 and ends at -1.
TEST_F(BatchShowerTest, AHiddenTargetPopsAsAPlainObjectKeepingItsMirror) {
    BatchShower* shower = Shower(1, 5);
    Object* flower = row->Children()[0];
    flower->GetTransform().SetLocalScale({-1, 1, 1});
    Object* picture = Child(flower, "Picture", {});
    picture->AddComponent<Billboard>();
    shower->Show();
    EXPECT_NE(flower->GetComponent<TweenScaleMulti>(), nullptr);
    EXPECT_EQ(picture->GetComponent<TweenScaleMulti>(), nullptr);
    EXPECT_EQ(flower->GetTransform().LocalScale(), Vector3(-0.2f, 0.2f, 0.2f));
    // A tween counts nothing in its first frame.
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(flower->GetTransform().LocalScale(), Vector3(-1, 1, 1));
}

// A second Show neither stops nor waits for the first. With two objects in batches of one, both
// runs pop the first object at once, making 2 pops, and the second object in the next frame,
// making 4. After the pause that follows, each run raises its own finish.
TEST_F(BatchShowerTest, EachShowIsARunOfItsOwnAndTheAuthoredEventStartsOne) {
    BatchShower* shower = Shower(2, 1);
    EXPECT_EQ(engine::Operations::CallOnObject(*row, "Show"), 1);
    const engine::RoutineHandle second = shower->Show();
    EXPECT_TRUE(second.IsRunning());
    EXPECT_EQ(Pops().size(), 2u) << "both runs popped the first object";
    Frame();
    Frame();
    EXPECT_EQ(Pops().size(), 4u);
    EXPECT_EQ(finishedAt.size(), 2u);
}

class BatchReplacerTest : public BatchTest {
protected:
    // The bed is made inactive before the component is added, so the enable step cannot run until
    // a test has filled the looks and activates the bed.
    BatchReplacerTest() {
        bed->SetActive(false);
        replacer = bed->AddComponent<BatchReplacer>();
        replacer->Source = oldLook;
        replacer->Target = newLook;
        replacer->Time = kFrame;
    }
    // Each step as its kind and the names of its objects.
    std::vector<std::string> Steps() const {
        std::vector<std::string> out;
        for (const BatchReplacer::Step& s : replacer->Steps) {
            std::string line = s.Kind == Kind::Disable ? "out " : s.Kind == Kind::Enable ? "in " : "swap ";
            line += s.TargetA ? s.TargetA->Name() : "?";
            if (s.Kind == Kind::Replace) line += " " + (s.TargetB ? s.TargetB->Name() : "?");
            out.push_back(line);
        }
        return out;
    }
    // The steps that have shown: a swap done, a pop-out begun, a pop-in shown.
    int Done() const {
        // A popping-out object stays active until its tween ends, so its tween component is the
        // sign that the step has begun. This works only for objects without a billboard below
        // them, as there the tween goes elsewhere.
        int done = 0;
        for (const BatchReplacer::Step& s : replacer->Steps) {
            switch (s.Kind) {
                case Kind::Disable:
                    done += s.TargetA->GetComponent<TweenScaleMulti>() != nullptr;
                    break;
                case Kind::Enable:
                    done += s.TargetA->ActiveSelf();
                    break;
                case Kind::Replace:
                    done += !s.TargetA->ActiveSelf() && s.TargetB->ActiveSelf();
                    break;
            }
        }
        return done;
    }

    // The two looks made anew, their children named o0, o1, … and n0, n1, … at the given local places.
    void Looks(const std::vector<Vector3>& olds, const std::vector<Vector3>& news) {
        // The children must be destroyed at once: the loop ends only when the child count reaches
        // zero, so a destruction put off to the end of the frame would keep it running forever.
        for (Object* look : {oldLook, newLook})
            while (look->ChildCount() > 0)
                engine::DestroyNow(look->Children().back());
        for (size_t i = 0; i < olds.size(); ++i)
            Child(oldLook, "o" + std::to_string(i), olds[i]);
        for (size_t i = 0; i < news.size(); ++i)
            Child(newLook, "n" + std::to_string(i), news[i]);
    }

    // Declaration order matters here, since the two looks are created as children of the bed.
    Object* bed = Object::Create("Bed");
    Object* oldLook = Child(bed, "Old", {});
    Object* newLook = Child(bed, "New", {});
    BatchReplacer* replacer = nullptr;
};

TEST_F(BatchReplacerTest, StepsMatchEachOldChildToTheFirstRemainingNewOneAtTheSamePlace) {
    // 0.125² + this² is 0.02 in single precision exactly.
    constexpr float kEdge = 0x1.0eecc6p-4f;
    struct Case {
        const char* what;
        std::vector<Vector3> olds, news;
        std::vector<std::string> steps;
    };
    // The limit is inclusive: 0.125 squared is 0.015625, the edge value adds about 0.004375, and
    // 0.02 still swaps, while a y two float steps larger does not. In the third case n0 lies
    // within reach of both old children, 0.02 from o0 and 0.03 from o1, but it can be used only
    // once, so o1 pops out.
    const Case cases[] = {
        {"at a squared distance of 0.02", {{0, 0, 0}}, {{0.125f, kEdge, 0}}, {"swap o0 n0"}},
        {"just beyond it", {{0, 0, 0}}, {{0.125f, 0x1.0eeccap-4f, 0}}, {"out o0", "in n0"}},
        {"the first old child wins", {{0, 0, 0}, {0.05f, 0, 0}}, {{0.02f, 0, 0}}, {"swap o0 n0", "out o1"}},
        {"the rest pop in in child order",
         {{0, 0, 0}},
         {{5, 0, 0}, {0, 0, 0}, {6, 0, 0}},
         {"swap o0 n1", "in n0", "in n2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Looks(c.olds, c.news);
        // World places count: the new look stands elsewhere with its children back over the old ones.
        newLook->GetTransform().SetPosition({0, 0, 3});
        // Each child's table place is read as its local place and written back as its world place.
        // Its local z becomes -3, so matching by local places would find no pair here.
        for (Object* child : newLook->Children())
            child->GetTransform().SetPosition(child->GetTransform().LocalPosition());
        replacer->BuildSteps();
        EXPECT_EQ(Steps(), c.steps);
        // The looks are shared by the cases, so the new one goes back to the origin before the
        // next case places its children.
        newLook->GetTransform().SetPosition({});
    }
}

TEST_F(BatchReplacerTest, WithoutBothEndsThereAreNoStepsAndTheShowDoesNothing) {
    Child(oldLook, "o0", {});
    Child(newLook, "n0", {1, 0, 0});
    bed->SetActive(true);
    // The first pass leaves out the source, the second the target. Either one missing gives an
    // empty list, a handle that is not running and an untouched old child.
    for (int unset = 0; unset < 2; ++unset) {
        replacer->Source = unset == 0 ? nullptr : oldLook;
        replacer->Target = unset == 1 ? nullptr : newLook;
        replacer->BuildSteps();
        EXPECT_TRUE(replacer->Steps.empty());
        EXPECT_FALSE(replacer->Show().IsRunning());
        EXPECT_TRUE(oldLook->Children()[0]->ActiveSelf());
        EXPECT_TRUE(Pops().empty());
    }
}

// The starting state is wrong on purpose: an old look and child hidden, scales of 0.3 and 2. The
// old look's object is switched on along with its child, while on the new side only the child is
// hidden and its parent stays active, so single children can appear later.
TEST_F(BatchReplacerTest, EnablingShowsTheOldLookAndHidesTheNewAtScaleOne) {
    Object* o = Child(oldLook, "o0", {});
    o->SetActive(false);
    o->GetTransform().SetLocalScale({0.3f, 0.3f, 0.3f});
    Object* n = Child(newLook, "n0", {});
    n->GetTransform().SetLocalScale({2, 2, 2});
    oldLook->SetActive(false);
    bed->SetActive(true);
    EXPECT_TRUE(oldLook->ActiveSelf());
    EXPECT_TRUE(newLook->ActiveSelf());
    EXPECT_TRUE(o->ActiveSelf());
    EXPECT_FALSE(n->ActiveSelf());
    EXPECT_EQ(o->GetTransform().LocalScale(), Vector3::One());
    EXPECT_EQ(n->GetTransform().LocalScale(), Vector3::One());
}

TEST_F(BatchReplacerTest, PausesFollowBatchesOfPopsAndSwapsCountOnlyWhenEveryStepPauses) {
    struct Case {
        const char* what;
        int perBatch;
        std::vector<Vector3> olds, news;
        std::vector<int> doneByFrame;  // at Show, then after each frame
    };
    // Batch sizes 0 and 1 differ here, unlike in the shower. With 0, a swap pauses as well, giving
    // 1, 2, 3. With 1, the swap and the first pop-out both fall into Show, giving 2, and then each
    // frame adds one pop. With 2, Show does the swap and both pop-outs, giving 3, and the next
    // frame both pop-ins, giving 5.
    const Case cases[] = {
        {"swaps only, in one frame", 5, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {3, 3}},
        {"swaps only, a pause after each",
         0,
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
         {1, 2, 3, 3}},
        // swap, out, out, in, in: swaps do not end a batch.
        {"pops one by one", 1, {{0, 0, 0}, {5, 0, 0}, {6, 0, 0}}, {{0, 0, 0}, {8, 0, 0}, {9, 0, 0}}, {2, 3, 4, 5, 5}},
        {"pops two by two", 2, {{0, 0, 0}, {5, 0, 0}, {6, 0, 0}}, {{0, 0, 0}, {8, 0, 0}, {9, 0, 0}}, {3, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Going inactive first makes the activation below run the enable step again, this time
        // over the newly made children.
        bed->SetActive(false);
        Looks(c.olds, c.news);
        replacer->PausePer = c.perBatch;
        replacer->BuildSteps();
        bed->SetActive(true);
        const engine::RoutineHandle show = replacer->Show();
        std::vector<int> done{Done()};
        for (size_t frame = 1; frame < c.doneByFrame.size(); ++frame) {
            Frame();
            done.push_back(Done());
        }
        EXPECT_EQ(done, c.doneByFrame);
        EXPECT_FALSE(show.IsRunning()) << "no wait after the last step";
    }
}

// Only the pop-in plays the sound, at its own world place. The two old objects differ in what is
// scaled and hidden: the object itself when it is plain, the child with the Billboard otherwise.
TEST_F(BatchReplacerTest, APoppedOutObjectHidesWhenItsTweenEndsAndAPoppedInOnePlaysPop) {
    Object* plain = Child(oldLook, "plain", {5, 0, 0});
    Object* sprite = Child(oldLook, "sprite", {6, 0, 0});
    Object* picture = Child(sprite, "Picture", {});
    picture->AddComponent<Billboard>();
    Child(newLook, "new", {8, 1, 0});
    replacer->BuildSteps();
    bed->SetActive(true);
    replacer->Show();
    // A tween counts nothing in its first frame.
    runtime.Step(0.25f);
    runtime.Step(0.25f);
    // With the first frame not counted, the tween stands at 0.25 + 0.2 = 0.45 seconds here and at
    // 0.55 after the next step, so its end must lie between the two.
    runtime.Step(0.2f);
    EXPECT_TRUE(plain->ActiveSelf()) << "still popping out";
    runtime.Step(0.1f);
    EXPECT_FALSE(plain->ActiveSelf());
    EXPECT_EQ(plain->GetTransform().LocalScale(), Vector3(0, 0, 0));
    EXPECT_TRUE(sprite->ActiveSelf()) << "the billboard's object was the one scaled";
    EXPECT_FALSE(picture->ActiveSelf());
    EXPECT_EQ(Pops(), std::vector<Vector3>{Vector3(8, 1, 0)});
}

}  // namespace
