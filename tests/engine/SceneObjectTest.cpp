/*
 * Checks the object tree and what hangs on it: child order, placement, component lookup, copying,
 * destruction, and handles that read as none once their target is gone. Tests build small trees
 * through Object::Create and compare names, pointers or the callback lines that Recorder
 * behaviours write to the shared journal. Destruction is tried both at once, with DestroyNow, and
 * at the end of a frame, which takes a runtime.Step to complete. The last test makes random
 * changes to a large tree and compares the scene order numbers with a depth-first walk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "EngineTest.h"
#include "engine/core/DataObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

using namespace engine;

namespace {

class SceneObjectTest : public EngineTest {
protected:
    // Keeps the order given, so comparing names also compares the order of children.
    static Lines Names(const std::vector<Object*>& objects) {
        Lines out;
        for (const Object* o : objects)
            out.push_back(o->Name());
        return out;
    }
    // Compares with a tolerance, since turns and scales leave small rounding errors.
    static void ExpectNear(Vector3 a, Vector3 b) {
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
        EXPECT_NEAR(a.z, b.z, 1e-4f);
    }
};

// Carries a plain value, a handle to an object and a handle to a component, the kinds of member a
// copy has to treat differently.
struct Part : Behaviour {
    int value = 0;
    Ref<Object> target;
    Ref<Part> sibling;
};
// Exists so that lookups and handles for Part meet a derived class.
struct SpecialPart : Part {};

TEST_F(SceneObjectTest, ChildOrderIsStableThroughReparenting) {
    Object* player = Object::Create("player");
    Object* other = Object::Create("other");
    for (const char* name : {"items", "entities", "quests", "timers"})
        Object::Create(name, player);
    EXPECT_EQ(Names(player->Children()), (Lines{"items", "entities", "quests", "timers"}));

    Object* quests = player->Child(2);
    quests->SetParent(other);
    EXPECT_EQ(Names(player->Children()), (Lines{"items", "entities", "timers"}));
    // Coming back does not restore the old place: the object joins at the end.
    quests->SetParent(player);
    EXPECT_EQ(Names(player->Children()), (Lines{"items", "entities", "timers", "quests"}));
    // The index is the place after the move, so quests goes from 3 to 1 and the two between shift
    // back.
    quests->SetSiblingIndex(1);
    EXPECT_EQ(Names(player->Children()), (Lines{"items", "quests", "entities", "timers"}));
    EXPECT_EQ(quests->SiblingIndex(), 1);
    player->Child(0)->SetAsLastSibling();
    EXPECT_EQ(Names(player->Children()), (Lines{"quests", "entities", "timers", "items"}));
    // An index below zero counts as 0, which brings items from the end to the front.
    player->Child(3)->SetSiblingIndex(-5);
    EXPECT_EQ(Names(player->Children()), (Lines{"items", "quests", "entities", "timers"}));
    // Moving to the parent it already has changes nothing.
    player->Child(0)->SetParent(player);
    EXPECT_EQ(Names(player->Children()), (Lines{"items", "quests", "entities", "timers"}));
    EXPECT_EQ(Names(runtime.Roots()), (Lines{"player", "other"}));
}

TEST_F(SceneObjectTest, ReparentingKeepsWorldOrLocalPlacement) {
    Object* parent = Object::Create("parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    parent->GetTransform().SetEulerAngles({0, 90, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    Object* kept = Object::Create("kept");
    kept->GetTransform().SetPosition({1, 2, 3});
    // By default the world placement is kept and the local one is recomputed. Under a parent
    // scaled by 2, a world scale of 1 needs a local scale of 0.5.
    kept->SetParent(parent);
    ExpectNear(kept->GetTransform().Position(), {1, 2, 3});
    ExpectNear(kept->GetTransform().LossyScale(), {1, 1, 1});
    ExpectNear(kept->GetTransform().EulerAngles(), {0, 0, 0});

    Object* local = Object::Create("local");
    local->GetTransform().SetLocalPosition({1, 0, 0});
    // With false the local numbers stay as they are, so the object jumps to a new place in the
    // world.
    local->SetParent(parent, false);
    ExpectNear(local->GetTransform().LocalPosition(), {1, 0, 0});
    // A quarter turn about y takes +x to -z; the parent's scale doubles the offset.
    ExpectNear(local->GetTransform().Position(), {10, 0, -2});
    // The child has to follow although it was not touched itself; a cached world position would
    // still read {10, 0, -2}.
    parent->GetTransform().SetPosition({0, 0, 0});
    ExpectNear(local->GetTransform().Position(), {0, 0, -2});
    // Its own world position, taken into its local space, is the origin.
    ExpectNear(local->GetTransform().InverseTransformPoint({0, 0, -2}), {0, 0, 0});
}

// Roots move without building their matrix; they must land where a child of an unmoved, unturned parent lands,
// in their own space and in the world's, and their children must follow.
TEST_F(SceneObjectTest, TranslateMovesRootsAndChildrenAlike) {
    Object* frame = Object::Create("frame");
    Object* root = Object::Create("root");
    Object* child = Object::Create("child", frame);
    Object* rider = Object::Create("rider", root);
    rider->GetTransform().SetLocalPosition({0, 1, 0});
    for (Object* o : {root, child}) {
        o->GetTransform().SetPosition({1, 2, 3});
        o->GetTransform().SetEulerAngles({0, 90, 0});
        // Moves along the object's own axes. After the quarter turn its +x points to -z in the
        // world, so {1, 2, 3} becomes {1, 2, 2}.
        o->GetTransform().Translate({1, 0, 0});
        ExpectNear(o->GetTransform().Position(), {1, 2, 2});
        // Along the world's axes the turn does not matter, and x goes from 1 to 2.
        o->GetTransform().Translate({1, 0, 0}, Space::World);
        ExpectNear(o->GetTransform().Position(), {2, 2, 2});
    }
    // The turn about y leaves the rider's offset of one upwards unchanged, so it sits one above
    // the root at {2, 2, 2}.
    ExpectNear(rider->GetTransform().Position(), {2, 3, 2});
}

TEST_F(SceneObjectTest, CannotBecomeItsOwnDescendant) {
    LogCapture log;
    Object* a = Object::Create("a");
    Object* b = Object::Create("b", a);
    // A cycle would cut both objects off from the roots. The move is refused with an error line,
    // and a stays a root.
    a->SetParent(b);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(log.Errors(), (Lines{"cannot move an object under itself or one of its descendants"}));
}

// A data object that must notice a second destruction in the same frame keeps its memory until the frame's end.
class RetiredData : public DataObject {
public:
    explicit RetiredData(int* deleted) : deleted_(deleted) {}
    // Counts instead of setting a flag, so that a double deletion would show as 2.
    ~RetiredData() override { ++*deleted_; }

private:
    int* deleted_;
};

TEST_F(SceneObjectTest, ARetiredDataObjectReadsAsNoneAtOnceAndGoesAtTheEndOfTheFrame) {
    int deleted = 0;
    auto* data = DataObject::Create<RetiredData>("entity", &deleted);
    Ref<DataObject> handle = data;
    // Handles turn null at once while the memory stays until the frame ends, so the raw pointer
    // below may still be used.
    Retire(data);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(data->Name(), "entity") << "still there to be asked";
    // Retiring it again must not queue a second deletion: the count after the Step is 1.
    Retire(data);
    EXPECT_EQ(deleted, 0);
    runtime.Step(0.1f);
    EXPECT_EQ(deleted, 1);
    auto* kept = DataObject::Create<RetiredData>("kept", &deleted);
    Retire(kept);
    // A runtime that goes first deletes it with the rest.
}

TEST_F(SceneObjectTest, DestroyedObjectReadsAsNoneThroughEveryRef) {
    Object* root = Object::Create("root");
    Object* child = Object::Create("child", root);
    auto* part = child->AddComponent<SpecialPart>();
    Ref<Object> rootRef = root, childRef = child;
    Ref<SpecialPart> partRef = part;
    Ref<Part> baseRef = partRef;
    Ref<Behaviour> behaviourRef = part;
    Ref<Trackable> anyRef(child);
    auto* data = DataObject::Create<DataObject>("settings");
    Ref<DataObject> dataRef = data;
    EXPECT_EQ(partRef.Get(), part);
    EXPECT_TRUE(baseRef == partRef);
    // Going from a handle of a base class to a derived one takes an explicit RefCast, while the
    // handle to Part above was made from one to SpecialPart directly.
    EXPECT_EQ(Ref<SpecialPart>(RefCast<SpecialPart>(behaviourRef)), part);

    // Takes the child and its component along, so handles to them have to turn null as well.
    DestroyNow(root);
    DestroyNow(data);
    // The handles differ in type but share RefBase, which lets one loop ask them all.
    for (const RefBase* r : std::initializer_list<const RefBase*>{&rootRef, &childRef, &partRef, &baseRef,
                                                                  &behaviourRef, &anyRef, &dataRef}) {
        EXPECT_EQ(r->Target(), nullptr);
    }
    EXPECT_TRUE(rootRef == nullptr);
    EXPECT_TRUE(partRef == nullptr);
    EXPECT_TRUE(dataRef == nullptr);
    EXPECT_FALSE(baseRef);
    EXPECT_TRUE(baseRef == partRef);  // both none
    // New objects take the freed slots; the old handles must not see them.
    Object* reuse = Object::Create("reuse");
    Object::Create("reuse2", reuse)->AddComponent<Part>();
    EXPECT_EQ(rootRef, nullptr);
    EXPECT_EQ(childRef, nullptr);
    EXPECT_EQ(baseRef, nullptr);
}

// Lets a test run its own code in the middle of a destruction.
struct DestroyHook : Behaviour {
    std::function<void()> onDestroy;

protected:
    void OnDestroy() override {
        // Calling an empty std::function throws, so a hook without a function does nothing.
        if (onDestroy) onDestroy();
    }
};

// A tree being destroyed keeps its members: one moved out would live on half destroyed, one moved in would go
// without its callbacks.
TEST_F(SceneObjectTest, NothingMovesOutOfOrIntoATreeBeingDestroyed) {
    LogCapture log;
    Object* root = Object::Create("root");
    Object* child = Object::Create("child", root);
    Object* outsider = Object::Create("outsider");
    outsider->AddComponent<Recorder>(journal, "outsider");
    Ref<Object> childRef = child, outsiderRef = outsider;
    // Runs while root is being destroyed and tries both directions: its own child out, a living
    // object in.
    root->AddComponent<DestroyHook>()->onDestroy = [&] {
        child->SetParent(nullptr);
        outsider->SetParent(root);
    };
    journal.Clear();
    DestroyNow(root);
    EXPECT_EQ(childRef, nullptr);
    // Asserted, because the next line uses the outsider and would crash had it been destroyed with
    // the tree.
    ASSERT_EQ(outsiderRef.Get(), outsider);
    EXPECT_EQ(outsider->Parent(), nullptr);
    EXPECT_EQ(Names(runtime.Roots()), (Lines{"outsider"}));
    // The refused move must not have told the outsider of a new parent or destroyed it.
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_EQ(log.Errors(), (Lines{"cannot move an object that is being destroyed",
                                   "cannot move an object under one that is being destroyed"}));
}

TEST_F(SceneObjectTest, DestroyingABehaviourRemovesOnlyIt) {
    Object* o = Object::Create("o");
    auto* first = o->AddComponent<Recorder>(journal, "first");
    o->AddComponent<Recorder>(journal, "second");
    Ref<Behaviour> ref = first;
    journal.Clear();
    // No frame has run yet, so the first recorder gets OnDisable and OnDestroy without ever having
    // had Start.
    DestroyNow(first);
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(o->Components().size(), 1u);
    runtime.Step(0.1f);
    EXPECT_EQ(journal.lines,
              (Lines{"first:OnDisable", "first:OnDestroy", "second:Start", "second:Update", "second:LateUpdate"}));
}

TEST_F(SceneObjectTest, TemplateCopyStartsInactiveAndWakesWhenActivated) {
    Object* templ = Object::Create("Farm");
    // Deactivated before any behaviour is added, so the recorder does not wake and the journal
    // stays empty until a copy is activated.
    templ->SetActive(false);
    templ->SetLayer(5);
    templ->SetTag("Building");
    templ->GetTransform().SetLocalPosition({1, 2, 3});
    Object* roof = Object::Create("Roof", templ);
    Object* door = Object::Create("Door", templ);
    door->SetActive(false);
    templ->AddComponent<Recorder>(journal, "farm");
    auto* part = templ->AddComponent<Part>();
    part->value = 7;
    part->target = roof;
    auto* roofPart = roof->AddComponent<Part>();
    part->sibling = roofPart;
    Object* outside = Object::Create("outside");
    roofPart->target = outside;

    Object* copy = Object::Instantiate(*templ);
    EXPECT_EQ(copy->Name(), "Farm");
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(copy->Layer(), 5);
    EXPECT_EQ(copy->Tag(), "Building");
    EXPECT_EQ(copy->GetTransform().LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(Names(copy->Children()), (Lines{"Roof", "Door"}));
    // Each child keeps its own active flag: Roof stays on and Door off, although both sit under an
    // inactive parent.
    EXPECT_TRUE(copy->Child(0)->ActiveSelf());
    EXPECT_FALSE(copy->Child(1)->ActiveSelf());
    // Copying an inactive object wakes nothing.
    EXPECT_TRUE(journal.lines.empty());

    auto* copiedPart = copy->GetComponent<Part>();
    ASSERT_NE(copiedPart, nullptr);
    EXPECT_NE(copiedPart, part);
    EXPECT_EQ(copiedPart->value, 7);
    // Handles into the template point into the copy; handles outside it stay.
    EXPECT_EQ(copiedPart->target.Get(), copy->Child(0));
    EXPECT_EQ(copiedPart->sibling.Get(), copy->Child(0)->GetComponent<Part>());
    EXPECT_EQ(copy->Child(0)->GetComponent<Part>()->target.Get(), outside);
    // Redirecting the copy's handles must leave those of the template alone.
    EXPECT_EQ(part->target.Get(), roof);

    copy->SetActive(true);
    // One pair of lines only: the copy woke, and the template beside it still sleeps.
    EXPECT_EQ(journal.lines, (Lines{"farm:Awake", "farm:OnEnable"}));
    // A copy made under a parent goes at the end of its children.
    Object* second = Object::Instantiate(*templ, outside);
    EXPECT_EQ(second->Parent(), outside);
    EXPECT_FALSE(second->ActiveSelf());
    // Under a part of the template itself, the copy is of the template as it was: it does not copy itself.
    Object* nested = Object::Instantiate(*templ, roof);
    EXPECT_EQ(Names(nested->Children()), (Lines{"Roof", "Door"}));
    EXPECT_TRUE(nested->Child(0)->Children().empty());
    EXPECT_EQ(Names(roof->Children()), (Lines{"Farm"}));
}

TEST_F(SceneObjectTest, ComponentsAreFoundByClassInOrderAndAcrossTheTree) {
    Object* root = Object::Create("root");
    Object* mid = Object::Create("mid", root);
    Object* leaf = Object::Create("leaf", mid);
    Object* off = Object::Create("off", root);
    off->SetActive(false);
    auto* p1 = root->AddComponent<Part>();
    auto* s1 = root->AddComponent<SpecialPart>();
    auto* leafPart = leaf->AddComponent<SpecialPart>();
    auto* offPart = off->AddComponent<Part>();

    // A lookup takes the first component that is of the class or derived from it, in the order
    // they were added.
    EXPECT_EQ(root->GetComponent<Part>(), p1);
    EXPECT_EQ(root->GetComponent<SpecialPart>(), s1);
    EXPECT_EQ(root->GetComponents<Part>(), (std::vector<Part*>{p1, s1}));
    EXPECT_EQ(root->Components().size(), 2u);
    // mid has no Part of its own, so the search goes on to the leaf.
    EXPECT_EQ(mid->GetComponentInChildren<Part>(), leafPart);
    // The search begins at the object itself, and an inactive one is skipped even then, unless the
    // argument asks for inactive ones too.
    EXPECT_EQ(off->GetComponentInChildren<Part>(), nullptr);
    EXPECT_EQ(off->GetComponentInChildren<Part>(true), offPart);
    EXPECT_EQ(root->GetComponentsInChildren<Part>(), (std::vector<Part*>{p1, s1, leafPart}));
    EXPECT_EQ(root->GetComponentsInChildren<Part>(true), (std::vector<Part*>{p1, s1, leafPart, offPart}));
    // The search upwards also begins at the object itself, while from mid below it climbs to the
    // root.
    EXPECT_EQ(leaf->GetComponentInParent<SpecialPart>(), leafPart);
    EXPECT_EQ(mid->GetComponentInParent<Part>(), p1);
    EXPECT_EQ(leafPart->GetComponent<Part>(), leafPart);
    EXPECT_EQ(mid->GetComponent<Part>(), nullptr);
}

TEST_F(SceneObjectTest, FindsByNameAndPath) {
    Object* root = Object::Create("Canvas");
    Object* panel = Object::Create("Panel", root);
    Object* hidden = Object::Create("Hidden", panel);
    hidden->SetActive(false);
    Object* button = Object::Create("Button", hidden);
    // A path leads through inactive objects as well; Hidden is one.
    EXPECT_EQ(root->Find("Panel/Hidden/Button"), button);
    EXPECT_EQ(root->Find("Panel/Missing"), nullptr);
    // An empty path finds nothing, not the object it is asked of.
    EXPECT_EQ(root->Find(""), nullptr);
    EXPECT_EQ(root->FindInDescendants("Button"), button);
    // The search covers what lies below the object and leaves out the object itself.
    EXPECT_EQ(root->FindInDescendants("Canvas"), nullptr);
    // Asked of the runtime, the path starts with the name of a root.
    EXPECT_EQ(runtime.Find("Canvas/Panel/Hidden"), hidden);
    EXPECT_EQ(runtime.Find("Canvas"), root);
    EXPECT_TRUE(button->IsChildOf(*root));
    EXPECT_FALSE(root->IsChildOf(*button));
}

TEST_F(SceneObjectTest, ParentAndChildrenChangedCallbacks) {
    Object* a = Object::Create("a");
    Object* b = Object::Create("b");
    Object* c = Object::Create("c");
    a->AddComponent<Recorder>(journal, "a");
    b->AddComponent<Recorder>(journal, "b");
    c->AddComponent<Recorder>(journal, "c");
    journal.Clear();
    c->SetParent(a);
    c->SetParent(b);
    DestroyNow(c);
    // A move tells the object first, then the old parent, then the new one. On destruction the
    // parent is told after the object's own OnDestroy.
    EXPECT_EQ(journal.lines, (Lines{"c:ParentChanged", "a:ChildrenChanged", "c:ParentChanged", "a:ChildrenChanged",
                                    "b:ChildrenChanged", "c:OnDisable", "c:OnDestroy", "b:ChildrenChanged"}));
}

TEST_F(SceneObjectTest, UnloadSceneKeepsOnlyObjectsMarkedToStay) {
    Object* keep = Object::Create("router");
    // Without this mark a root goes with the scene, as map and hud do. No Step is needed for them
    // to disappear from the roots.
    keep->SetKeepAcrossScenes(true);
    Object::Create("map");
    Object::Create("hud");
    runtime.UnloadScene();
    EXPECT_EQ(Names(runtime.Roots()), (Lines{"router"}));
}

TEST_F(SceneObjectTest, DataObjectsAreNamedAndDestroyedAtTheEndOfTheFrame) {
    struct Settings : DataObject {
        int speed = 3;
    };
    auto* s = DataObject::Create<Settings>("FarmSettings");
    Ref<Settings> ref = s;
    EXPECT_EQ(ref->Name(), "FarmSettings");
    EXPECT_EQ(ref->speed, 3);
    // Unlike Retire, Destroy leaves handles valid until the frame ends; only the Step below turns
    // them null.
    Destroy(s);
    EXPECT_NE(ref, nullptr);
    runtime.Step(0.1f);
    EXPECT_EQ(ref, nullptr);
}

TEST_F(SceneObjectTest, LogLinesNameTheirObject) {
    LogCapture log;
    Object* o = Object::Create("Market");
    // The line is given a component, and its context is the name of the object that carries it.
    Log::Warning("closed", o->AddComponent<Part>());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].context, "Market");
}

}  // namespace

TEST_F(SceneObjectTest, SceneOrderFollowsEveryChangeOfTheHierarchy) {
    // Whatever happens to the tree, sorting by the numbers gives the depth-first walk. The changes are drawn at
    // random from a fixed seed.
    std::mt19937 random(7);
    // Uses the generator's raw output with a remainder: the standard fixes the sequence of mt19937
    // but not what its distributions make of it, so the same changes are drawn with each library.
    auto pick = [&](size_t count) { return static_cast<size_t>(random() % count); };
    // Destroying one object takes its whole subtree along, so handles are kept and the living
    // objects are gathered anew at each step.
    std::vector<Ref<Object>> made;
    // Compares the numbering with a walk of the tree and returns whether they agree, so that the
    // caller can stop at the first failure instead of reporting the same fault at each later
    // check.
    auto expectWalkOrder = [&](const std::string& when) {
        std::vector<Object*> walk;
        // The stack gives back its last entry first, so roots and children go on in reverse to
        // come off in order.
        std::vector<Object*> stack(runtime.Roots().rbegin(), runtime.Roots().rend());
        while (!stack.empty()) {
            Object* o = stack.back();
            stack.pop_back();
            walk.push_back(o);
            stack.insert(stack.end(), o->Children().rbegin(), o->Children().rend());
        }
        std::vector<Object*> sorted = walk;
        // The sort is stable, so objects with equal numbers would keep their walk order; what is
        // checked is that the numbers never fall along the walk.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Object* a, const Object* b) { return a->SceneOrder() < b->SceneOrder(); });
        EXPECT_EQ(sorted, walk) << when;
        return sorted == walk;
    };
    made.emplace_back(Object::Create("first"));
    for (int step = 0; step < 2000; ++step) {
        std::vector<Object*> objects = Alive(made);
        Object* some = objects[pick(objects.size())];
        Object* other = objects[pick(objects.size())];
        switch (pick(8)) {
            case 0:
            case 1:
                // One time in four the new object is a root, otherwise a child of the one drawn.
                made.emplace_back(Object::Create("o", pick(4) == 0 ? nullptr : some));
                break;
            case 2:
                // A move under its own descendant would be refused with an error line, so it is
                // not tried.
                if (!other->IsChildOf(*some)) some->SetParent(pick(5) == 0 ? nullptr : other);
                break;
            case 3:
                some->SetSiblingIndex(static_cast<int>(pick(4)));
                break;
            case 4:
                if (objects.size() > 20) DestroyNow(some);
                break;
            case 5:
                // A copy brings its whole subtree, so copying stops at 300 living handles to keep
                // growth in check. Only the top of the copy joins the list; the objects below it
                // are not drawn later.
                if (objects.size() < 300) made.emplace_back(Object::Instantiate(*some, pick(3) == 0 ? nullptr : other));
                break;
            case 6:
                some->SetAsLastSibling();
                break;
            case 7:
                made.emplace_back(Object::Create("o"));
                break;
        }
        // Asked only now and then, so that several changes pile up between two numberings.
        if (step % 5 == 0 && !expectWalkOrder("after step " + std::to_string(step))) return;
    }
    // One parent in the middle of the scene takes thousands of children: its room runs out on the way and the scene
    // is numbered again.
    Object* middle = runtime.Roots()[runtime.Roots().size() / 2];
    // Gives the crowded parent a child that fills up as well: each third of the new objects goes
    // there, 1000 in all, the other 2000 directly under middle.
    Object* nested = Object::Create("nested", middle);
    for (int i = 0; i < 3000; ++i) {
        Object::Create("child", i % 3 == 0 ? nested : middle);
        if (i % 250 == 0 && !expectWalkOrder("after child " + std::to_string(i))) return;
    }
    expectWalkOrder("at the end");
}
