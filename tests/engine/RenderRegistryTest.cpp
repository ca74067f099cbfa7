/*
 * Compares the draw order that a SceneDrawer reports with an expected order while objects,
 * renderers, sorting groups and cameras change. One drawer serves a whole test, so what it
 * remembers from earlier frames has to follow every change. Three tests spell out small scenes by
 * name through Drawn(), which draws a frame and reads LastDrawn(). The last one makes random
 * changes and compares renderer pointers with SceneWalk, which works the order out from the object
 * tree at each call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "EngineTest.h"
#include "engine/core/Object.h"
#include "engine/display/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawSorter.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// The drawing stage as it was before it kept registries: every frame, a walk of the whole tree per camera. The
// registries must give exactly its order.
class SceneWalk {
public:
    // Sorts a copy of the camera list by depth; the stable sort leaves cameras of equal depth in
    // their listed order. Each camera then appends its own run of renderers, so one that two
    // cameras see is in the result twice.
    std::vector<const Renderer*> Order(Runtime& runtime) {
        std::vector<const Renderer*> out;
        std::vector<Camera*> cameras(Camera::All().begin(), Camera::All().end());
        std::stable_sort(cameras.begin(), cameras.end(),
                         [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
        for (Camera* camera : cameras) {
            OrthoProjection p = camera->Projection();
            eye_ = p.position;
            forward_ = p.Forward();
            mask_ = camera->CullingMask();
            // Group indices and sort results are positions in these lists, and keys_ must stay in
            // step with renderers_. Leftovers from the previous camera would put its renderers
            // into this one's run.
            keys_.clear();
            groups_.clear();
            renderers_.clear();
            sequence_ = 0;
            for (Object* root : runtime.Roots())
                Collect(*root, -1);
            for (int i : sorter_.Sort(keys_, groups_))
                out.push_back(renderers_[static_cast<size_t>(i)]);
        }
        return out;
    }

private:
    // Visits a parent before its children and siblings in order, so sequence numbers follow the
    // scene. `group` is the index in groups_ of the nearest enclosing enabled sorting group, or -1
    // for none. An inactive object ends the walk for everything below it.
    void Collect(Object& object, int group) {
        if (!object.ActiveInHierarchy()) return;
        if (auto* sg = object.GetComponent<SortingGroup>(); sg && sg->Enabled()) {
            // The key stores the outer group's index, so it is pushed before `group` changes. The
            // first group gets parent -1 and index 0; one nested in it gets parent 0 and index 1.
            groups_.push_back(Key(SortingLayers::ValueOf(sg->SortingLayerId()), sg->SortingOrder(),
                                  object.GetTransform().Position(), group));
            group = static_cast<int>(groups_.size()) - 1;
        }
        // The mask decides on this object's own renderers alone. Its sorting group is already
        // recorded and its children are still visited, as they may be on a layer the camera does
        // draw.
        if ((mask_ & LayerMask::Bit(object.Layer())) != 0) {
            for (Behaviour* b : object.Components()) {
                auto* r = dynamic_cast<Renderer*>(b);
                if (!r || !r->Enabled()) continue;
                keys_.push_back(
                    Key(SortingLayers::ValueOf(r->SortingLayerId()), r->SortingOrder(), r->SortPoint(), group));
                renderers_.push_back(r);
            }
        }
        for (Object* child : object.Children())
            Collect(*child, group);
    }
    // Depth is measured along the camera's forward direction, not as the straight distance to the
    // eye: from an eye at z -10 looking along +z, a point at z 1 gets 11 whatever its x and y.
    // Groups and renderers draw numbers from one counter, so a tie between the two kinds can be
    // settled by scene order as well.
    DrawSorter::Key Key(int layer, int order, Vector3 at, int group) {
        return {layer, order, Vector3::Dot(at - eye_, forward_), group, sequence_++};
    }

    DrawSorter sorter_;
    std::vector<DrawSorter::Key> keys_, groups_;
    std::vector<const Renderer*> renderers_;
    Vector3 eye_, forward_;
    uint32_t mask_ = 0;
    int sequence_ = 0;
};

class RenderRegistryTest : public EngineTest {
protected:
    void SetUp() override {
        Screen::SetSize(720, 1280);
        Object* cameraObject = Object::Create("camera");
        cameraObject->GetTransform().SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<Camera>();
        // The two masks split the layers between the cameras, so a drawn renderer is named once in
        // Drawn(). Depth 1 puts the interface camera's renderers after those of the first camera.
        camera->SetCullingMask(~LayerMask::Bit(LayerMask::kUI));
        Object* uiCameraObject = Object::Create("ui camera");
        uiCamera = uiCameraObject->AddComponent<Camera>();
        uiCamera->SetCullingMask(LayerMask::Bit(LayerMask::kUI));
        uiCamera->SetDepth(1);
    }
    // Sorting layers are static state, and the random test defines its own; without the reset they
    // would carry over into the next test.
    void TearDown() override { SortingLayers::Reset(); }

    SpriteRenderer* AddSprite(const std::string& name, Object* parent = nullptr, int order = 0) {
        Object* o = Object::Create(name, parent);
        auto* r = o->AddComponent<SpriteRenderer>();
        r->SetSortingOrder(order);
        return r;
    }
    Lines Drawn() {
        drawer.Draw(runtime, list);
        Lines names;
        for (const Renderer* r : drawer.LastDrawn())
            names.push_back(r->Owner().Name());
        return names;
    }

    Camera* camera = nullptr;
    Camera* uiCamera = nullptr;
    SceneDrawer drawer;
    DrawList list;
};

}  // namespace

TEST_F(RenderRegistryTest, RenderersJoinAndLeaveWithTheirObjectsAndFlags) {
    SpriteRenderer* a = AddSprite("a");
    SpriteRenderer* b = AddSprite("b");
    Object* shelf = Object::Create("shelf");
    shelf->SetActive(false);
    AddSprite("c", shelf);
    EXPECT_EQ(Drawn(), (Lines{"a", "b"}));

    b->SetEnabled(false);
    EXPECT_EQ(Drawn(), (Lines{"a"}));
    b->SetEnabled(true);
    shelf->SetActive(true);
    EXPECT_EQ(Drawn(), (Lines{"a", "b", "c"}));

    // Moving under an inactive object hides it; back under an active one it draws at its new place.
    a->Owner().SetParent(shelf);
    shelf->SetActive(false);
    EXPECT_EQ(Drawn(), (Lines{"b"}));
    // Detaching makes a the last root, behind the shelf, so it now comes after c, which is under
    // the shelf.
    a->Owner().SetParent(nullptr);
    shelf->SetActive(true);
    EXPECT_EQ(Drawn(), (Lines{"b", "c", "a"}));

    // Destroyed at the end of the frame: still drawn until then, as drawing comes after the destruction step.
    Destroy(&b->Owner());
    EXPECT_EQ(Drawn(), (Lines{"b", "c", "a"}));
    runtime.Step(0.0f);
    EXPECT_EQ(Drawn(), (Lines{"c", "a"}));
    DestroyNow(a);
    EXPECT_EQ(Drawn(), (Lines{"c"}));

    // A copy draws once it is activated, and a renderer that has its own OnEnable and OnDisable is followed all
    // the same.
    struct Blinking : SpriteRenderer {
        // Neither override calls the base class, so joining and leaving must not depend on
        // SpriteRenderer's versions of these hooks being run.
        void OnEnable() override {}
        void OnDisable() override {}
    };
    Object* lamp = Object::Create("lamp");
    lamp->AddComponent<Blinking>();
    Object* copy = Object::Instantiate(*lamp);
    EXPECT_EQ(Drawn(), (Lines{"c", "lamp"}));
    copy->SetName("copy");
    copy->SetActive(true);
    lamp->GetComponent<Blinking>()->SetEnabled(false);
    EXPECT_EQ(Drawn(), (Lines{"c", "copy"}));

    // The interface camera draws the interface layer; once it is off, nothing draws that layer.
    copy->SetLayer(LayerMask::kUI);
    EXPECT_EQ(Drawn(), (Lines{"c", "copy"}));
    uiCamera->SetEnabled(false);
    EXPECT_EQ(Drawn(), (Lines{"c"}));
}

TEST_F(RenderRegistryTest, SceneOrderDecidesTiesAfterSiblingMovesAndReparenting) {
    Object* row = Object::Create("row");
    for (const char* name : {"a", "b", "c"})
        AddSprite(name, row);
    Object* c = row->Child(2);
    EXPECT_EQ(Drawn(), (Lines{"a", "b", "c"}));
    c->SetAsFirstSibling();
    EXPECT_EQ(Drawn(), (Lines{"c", "a", "b"}));
    // Under c, a comes right after it, before b.
    row->Child(1)->SetParent(c);
    EXPECT_EQ(Drawn(), (Lines{"c", "a", "b"}));
    c->SetAsLastSibling();
    EXPECT_EQ(Drawn(), (Lines{"b", "c", "a"}));
    // A newcomer at the end of row's children draws after everything already under row.
    AddSprite("d", row);
    AddSprite("e");
    EXPECT_EQ(Drawn(), (Lines{"b", "c", "a", "d", "e"}));
    // Renderers of one object keep their component order, also after components before them went.
    Object* f = &AddSprite("f")->Owner();
    f->AddComponent<SpriteRenderer>();
    auto* second = f->AddComponent<SpriteRenderer>();
    // Index 1 goes first: with index 0 gone, the later components would move down and index 1
    // would be `second`.
    DestroyNow(f->Components()[1]);
    DestroyNow(f->Components()[0]);
    auto* third = f->AddComponent<SpriteRenderer>();
    EXPECT_EQ(Drawn(), (Lines{"b", "c", "a", "d", "e", "f", "f"}));
    auto& drawn = drawer.LastDrawn();
    EXPECT_EQ(drawn[5], second);
    EXPECT_EQ(drawn[6], third);
}

TEST_F(RenderRegistryTest, SortingGroupsComeAndGoAroundRenderersAlreadyDrawn) {
    Object* house = Object::Create("house");
    AddSprite("roof", house, 100);
    AddSprite("tree", nullptr, 4);
    AddSprite("wall", house, -100);
    EXPECT_EQ(Drawn(), (Lines{"wall", "tree", "roof"}));
    auto* group = house->AddComponent<SortingGroup>();
    group->SetSortingOrder(5);
    // The group meets the tree as one unit, 5 against 4; the orders -100 and 100 now count just
    // between wall and roof.
    EXPECT_EQ(Drawn(), (Lines{"tree", "wall", "roof"}));
    group->SetEnabled(false);
    EXPECT_EQ(Drawn(), (Lines{"wall", "tree", "roof"}));

    // Only an object's first sorting group counts: with the first disabled, a second one does nothing until the
    // first is gone.
    auto* second = house->AddComponent<SortingGroup>();
    second->SetSortingOrder(3);
    EXPECT_EQ(Drawn(), (Lines{"wall", "tree", "roof"}));
    DestroyNow(group);
    EXPECT_EQ(Drawn(), (Lines{"wall", "roof", "tree"}));

    // Moved out of the house, the roof leaves its group.
    house->Child(0)->SetParent(nullptr);
    EXPECT_EQ(Drawn(), (Lines{"wall", "tree", "roof"}));
}

TEST_F(RenderRegistryTest, DrawOrderMatchesAWalkOfTheSceneThroughRandomChanges) {
    // Random scenes with many ties (two depths, three orders, two sorting layers, nested groups, interface
    // objects for the second camera) and random changes from a fixed seed; after each, the order must be the walk's.
    SortingLayers::Define({"Default", "Top"});
    std::mt19937 random(11);
    // The standard fixes what mt19937 yields for a seed but leaves the results of the distribution
    // classes to each library, so a plain modulo keeps the picks repeatable. The count must not be
    // 0, which is why empty lists are checked for before a pick.
    auto pick = [&](size_t count) { return static_cast<size_t>(random() % count); };
    auto chance = [&](int percent) { return static_cast<int>(pick(100)) < percent; };
    std::vector<Ref<Object>> made;
    // Also run on existing objects by case 8, where it adds to the components already there, so an
    // object can gather several renderers and more than one sorting group.
    auto dress = [&](Object& o) {
        o.GetTransform().SetLocalPosition({0, 0, static_cast<float>(pick(2))});
        if (chance(15)) o.SetLayer(LayerMask::kUI);
        for (size_t i = pick(3); i > 0; --i) {
            auto* r = o.AddComponent<SpriteRenderer>();
            // Gives -1, 0 or 1. The cast comes before the subtraction because an unsigned 0 minus
            // 1 would wrap around.
            r->SetSortingOrder(static_cast<int>(pick(3)) - 1);
            if (chance(20)) r->SetSortingLayerId(SortingLayers::IdOf("Top"));
        }
        if (chance(25)) o.AddComponent<SortingGroup>()->SetSortingOrder(static_cast<int>(pick(3)) - 1);
    };
    auto create = [&](Object* parent) {
        Object* o = Object::Create("o", parent);
        dress(*o);
        made.emplace_back(o);
    };
    for (int i = 0; i < 40; ++i) {
        std::vector<Object*> objects = Alive(made);
        create(objects.empty() || chance(30) ? nullptr : objects[pick(objects.size())]);
    }
    SceneWalk walk;
    for (int step = 0; step < 600; ++step) {
        std::vector<Object*> objects = Alive(made);
        if (objects.empty()) {
            create(nullptr);
            continue;
        }
        Object* some = objects[pick(objects.size())];
        Object* other = objects[pick(objects.size())];
        std::vector<Behaviour*> parts = some->Components();
        Behaviour* part = parts.empty() ? nullptr : parts[pick(parts.size())];
        switch (pick(12)) {
            case 0:
                create(chance(30) ? nullptr : some);
                break;
            case 1:
                if (part) part->SetEnabled(!part->Enabled());
                break;
            case 2:
                some->SetActive(!some->ActiveSelf());
                break;
            case 3:
                if (objects.size() > 25) DestroyNow(some);
                break;
            case 4:
                if (part) DestroyNow(part);
                break;
            case 5:
                // With `other` somewhere below `some`, the new parent would close a loop in the
                // tree, so the step then changes nothing.
                if (!other->IsChildOf(*some)) some->SetParent(chance(20) ? nullptr : other);
                break;
            case 6:
                some->SetSiblingIndex(static_cast<int>(pick(3)));
                break;
            case 7:
                if (objects.size() < 120) {
                    Object* copy = Object::Instantiate(*some, chance(50) ? nullptr : other);
                    copy->SetActive(true);
                    made.emplace_back(copy);
                }
                break;
            case 8:
                dress(*some);
                break;
            case 9:
                // `part` may be null or of the other kind; dynamic_cast gives null in both cases,
                // so no separate check is needed.
                if (auto* r = dynamic_cast<Renderer*>(part)) r->SetSortingOrder(static_cast<int>(pick(3)) - 1);
                if (auto* g = dynamic_cast<SortingGroup*>(part)) g->SetSortingOrder(static_cast<int>(pick(3)) - 1);
                break;
            case 10:
                some->SetLayer(chance(30) ? LayerMask::kUI : 0);
                break;
            case 11:
                some->GetTransform().SetLocalPosition({0, 0, static_cast<float>(pick(2))});
                break;
        }
        // The drawer carries its state through all the steps while the walk starts from nothing.
        // The assertion ends the test at the first difference, so the step number it prints names
        // the change that caused it.
        drawer.Draw(runtime, list);
        ASSERT_EQ(drawer.LastDrawn(), walk.Order(runtime)) << "after step " << step;
    }
}
