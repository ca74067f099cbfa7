/*
 * Checks how draw orders are derived from depth and when they are written. The key arithmetic is
 * tested alone first: the distance along the camera's direction times −1000, turned into an int.
 * The sorter tests then build a small tree below one object, step the runtime and compare the
 * orders of the parts with keys worked out by hand. Sprite orders are written each frame and group
 * orders each half second, while the animated order is copied from a float field to the renderer
 * or group. Disabling, destroying and adding parts between steps shows when a sorter refreshes
 * what it holds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "visuals/AnimatableSortingOrder.h"
#include "visuals/DepthKey.h"
#include "visuals/SortingGroupSorter.h"
#include "visuals/SpriteSorter.h"

namespace {

using engine::Object;
using engine::SortingGroup;
using engine::SpriteRenderer;
using engine::Vector3;

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

TEST(DepthKeyTest, NearerIsLargerAndHalvesRoundToEven) {
    // Looking along +z: a point nearer the camera lies at a smaller z.
    const Vector3 k = DepthKey::Scale({0, 0, 1});
    const Vector3 o{3, 1, 2};
    struct Case {
        Vector3 offset;
        int key;
    };
    // For the second case the key is −1000 × −0.002 = 2. Adding that offset to a base at z = 2 is
    // inexact in float, so the key has to be rounded; cutting it off could turn a value just under
    // 2 into 1.
    const Case cases[] = {
        {{0, 0, 0}, 0}, {{0, 0, -0.002f}, 2}, {{0, 0, 0.5f}, -500}, {{4, -7, 0}, 0},  // across the line of sight
    };
    for (const Case& c : cases)
        EXPECT_EQ(DepthKey::Of(k, o + c.offset, o), c.key) << c.offset.z;

    struct Rounding {
        float key;
        int rounded, truncated;
    };
    // Halves tell the two apart: 3.5 rounds to the even 4 but is cut to 3, while 2.5 gives 2 both
    // ways. Casting NaN or a float outside the int range is undefined in C++, so both functions
    // have to give the nearest limit, or 0 for NaN.
    const Rounding roundings[] = {
        {2.5f, 2, 2}, {3.5f, 4, 3},    {-2.5f, -2, -2},           {0.5f, 0, 0},
        {2.9f, 3, 2}, {-2.9f, -3, -2}, {1e12f, kIntMax, kIntMax}, {-1e12f, kIntMin, kIntMin},
        {NAN, 0, 0},
    };
    for (const Rounding& r : roundings) {
        EXPECT_EQ(DepthKey::Round(r.key), r.rounded) << r.key;
        EXPECT_EQ(DepthKey::Truncate(r.key), r.truncated) << r.key;
    }
}

// A main camera looking along +z, so that a sprite's key is −1000 times its depth beyond the sorter.
class SorterTest : public ::testing::Test {
protected:
    SorterTest() {
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
    }
    SpriteRenderer* Sprite(const char* name, Object* parent, Vector3 local) {
        Object* o = Object::Create(name, parent);
        o->GetTransform().SetLocalPosition(local);
        return o->AddComponent<SpriteRenderer>();
    }
    void Frames(int count, float delta = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i)
            runtime.Step(delta);
    }

    engine::Runtime runtime;
    Object* camera = Object::Create("Camera");
};

class SpriteSorterTest : public SorterTest {
protected:
    SpriteSorterTest() {
        // At z = 2 an absolute depth would give the wall −2000; the expected 0 holds only for a
        // key taken against the building.
        building->GetTransform().SetPosition({3, 1, 2});
        wall = Sprite("Wall", building, {0, 0, 0});
        door = Sprite("Door", building, {0, 0, -0.002f});
        Object* hidden = Object::Create("Hidden", building);
        hidden->SetActive(false);
        roof = Sprite("Roof", hidden, {0, 0, 0.5f});
        sorter = building->AddComponent<SpriteSorter>();
    }

    Object* building = Object::Create("Building");
    SpriteRenderer *wall, *door, *roof;
    SpriteSorter* sorter = nullptr;
};

TEST_F(SpriteSorterTest, EveryRendererBelowTakesItsKeyAgainstTheSorterAtTheEndOfEachFrame) {
    EXPECT_EQ(sorter->Renderers.size(), 3u) << "inactive ones included";
    Frames(1);
    EXPECT_EQ(wall->SortingOrder(), 0);
    EXPECT_EQ(door->SortingOrder(), 2);
    EXPECT_EQ(roof->SortingOrder(), -500);

    // The whole building moving changes nothing; one part moving nearer does.
    building->GetTransform().SetPosition({-5, 0, 9});
    door->GetTransform().SetLocalPosition({0, 0, -0.01f});
    // An order set from outside lasts until the next frame: the wall has not moved within the
    // building, yet its 0 is written again.
    wall->SetSortingOrder(77);
    Frames(1);
    EXPECT_EQ(door->SortingOrder(), 10);
    EXPECT_EQ(wall->SortingOrder(), 0);
}

TEST_F(SpriteSorterTest, ADestroyedRendererIsPassedOverAndTheOthersStaySorted) {
    Frames(1);
    // The component goes but its object stays, so no change of children tells the sorter.
    engine::DestroyNow(door);
    Frames(1);
    // The dead entry is gone after one frame, and sorting goes on for the rest: the wall at −0.1
    // then gets 100.
    EXPECT_EQ(sorter->Renderers.size(), 2u);
    wall->GetTransform().SetLocalPosition({0, 0, -0.1f});
    Frames(1);
    EXPECT_EQ(wall->SortingOrder(), 100);

    // A part destroyed with its object, and a part added: the children changed.
    engine::Destroy(&wall->Owner());
    SpriteRenderer* chimney = Sprite("Chimney", building, {0, 0, 0.25f});
    // Sprite puts the object under the building before it adds the renderer, so the chimney has no
    // renderer yet at the moment the children change; it is still picked up within these two
    // frames.
    Frames(2);
    EXPECT_EQ(chimney->SortingOrder(), -250);
    EXPECT_EQ(roof->SortingOrder(), -500);
}

TEST_F(SpriteSorterTest, TheCameraDirectionIsReadOncePerEnableAndDisablingStops) {
    Frames(1);
    // Half a turn makes the camera look along −z, which flips the sign of the keys. The running
    // sorter keeps its old direction; once enabled again, it gives the door at −0.004 the key −4
    // and the roof at 0.5 the key 500.
    camera->GetTransform().SetEulerAngles({0, 180, 0});
    Frames(1);
    EXPECT_EQ(door->SortingOrder(), 2) << "the camera turned while it ran";

    sorter->SetEnabled(false);
    EXPECT_TRUE(sorter->sortingRoutine.Empty());
    door->GetTransform().SetLocalPosition({0, 0, -0.004f});
    Frames(1);
    EXPECT_EQ(door->SortingOrder(), 2);

    sorter->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(door->SortingOrder(), -4);
    EXPECT_EQ(roof->SortingOrder(), 500);
}

TEST_F(SpriteSorterTest, TheAuthoringResetNumbersTheRenderersFromTheFarthest) {
    sorter->SetEnabled(false);
    // Depths from the camera are now 12.5 for the roof, 12.25 for the door and 12 for the wall,
    // which gives 0, 1 and 2. Reset numbers by rank and not by key, and it counts the inactive
    // roof.
    camera->GetTransform().SetPosition({0, 0, -10});
    door->GetTransform().SetLocalPosition({0, 0, 0.25f});
    sorter->Reset();
    EXPECT_EQ(roof->SortingOrder(), 0);
    EXPECT_EQ(door->SortingOrder(), 1);
    EXPECT_EQ(wall->SortingOrder(), 2);
}

// Decorations under a sorter turned a quarter about the vertical: their keys come from their places in the
// sorter's own space, along the camera's direction in the world.
class SortingGroupSorterTest : public SorterTest {
protected:
    SortingGroupSorterTest() {
        decorations->GetTransform().SetPosition({0, 0, 5});
        decorations->GetTransform().SetEulerAngles({0, 90, 0});
        lamp = Group("Lamp", decorations, {0, 0, -0.25f});
        Object* bush = Object::Create("Bush", decorations);
        bush->GetTransform().SetLocalPosition({0.5f, 0, 0});
        // The berries lie at (0.5, 0, 0.1) in the sorter's space, so their key is −100. In the
        // world the turn puts the 0.5 along the line of sight, which would give a key of about 500
        // in size.
        berries = Group("Berries", bush, {0, 0, 0.1f});
        // A child counts once, through the first group below it, so this second one is not listed.
        Group("Second berries", bush, {0, 0, 0.3f});
        Object* hidden = Object::Create("Hidden", decorations);
        hidden->SetActive(false);
        hiddenGroup = Group("Hidden group", hidden, {});
        Object::Create("Plain", decorations);
        sorter = decorations->AddComponent<SortingGroupSorter>();
    }
    SortingGroup* Group(const char* name, Object* parent, Vector3 local) {
        Object* o = Object::Create(name, parent);
        o->GetTransform().SetLocalPosition(local);
        auto* group = o->AddComponent<SortingGroup>();
        // No key expected here is 777, so a group that still shows it has not been written.
        group->SetSortingOrder(777);
        return group;
    }
    // The parent learns of a child only as it is placed under it, so the child gets its group first.
    Object* Adopt(const char* name) {
        Object* child = Object::Create(name);
        child->AddComponent<SortingGroup>();
        child->SetParent(decorations, false);
        return child;
    }

    Object* decorations = Object::Create("Decorations");
    SortingGroup *lamp, *berries, *hiddenGroup;
    SortingGroupSorter* sorter = nullptr;
};

TEST_F(SortingGroupSorterTest, TheFirstOrdersComeHalfASecondAfterTheFirstFrameFromTheStoredTransform) {
    // The first frame starts the wait and four more of 0.125 make up the half second, so the
    // orders appear on the fifth frame and are renewed four frames later.
    Frames(4, 0.125f);
    EXPECT_EQ(lamp->SortingOrder(), 777);
    ASSERT_EQ(sorter->childGroups.size(), 2u) << "one per active child that has one";
    EXPECT_EQ(sorter->childGroups[1].Get(), berries);
    ASSERT_NE(decorations->GetComponent<SortingGroup>(), nullptr);
    Frames(1, 0.125f);
    // In the world the lamp stands beside the sorter, across the line of sight; in the sorter's space it is a
    // quarter of a unit nearer.
    EXPECT_EQ(lamp->SortingOrder(), 250);
    EXPECT_EQ(berries->SortingOrder(), -100);
    EXPECT_EQ(hiddenGroup->SortingOrder(), 777);

    lamp->GetTransform().SetLocalPosition({0, 0, -0.5f});
    Frames(3, 0.125f);
    EXPECT_EQ(lamp->SortingOrder(), 250);
    Frames(1, 0.125f);
    EXPECT_EQ(lamp->SortingOrder(), 500);
}

TEST_F(SortingGroupSorterTest, TheOwnGroupStandsExactlyWhileAChildHasOne) {
    Frames(1);
    engine::Destroy(&lamp->Owner());
    // Taking the whole bush removes the second berries too; with only the first gone, the bush
    // would still hold a group.
    engine::Destroy(berries->Owner().Parent());
    Frames(1);
    EXPECT_TRUE(sorter->childGroups.empty());
    EXPECT_EQ(decorations->GetComponent<SortingGroup>(), nullptr);

    // Adopting and destroying the fence both change the sorter's own group at once, with no frame
    // stepped.
    Object* fence = Adopt("Fence");
    EXPECT_EQ(sorter->childGroups.size(), 1u);
    EXPECT_NE(decorations->GetComponent<SortingGroup>(), nullptr);
    engine::DestroyNow(fence);
    EXPECT_EQ(decorations->GetComponent<SortingGroup>(), nullptr);
}

TEST_F(SortingGroupSorterTest, ADestroyedGroupIsPassedOverAndTheOthersStaySorted) {
    Frames(5, 0.125f);
    engine::DestroyNow(lamp);
    Frames(4, 0.125f);
    EXPECT_EQ(sorter->childGroups.size(), 1u);
    berries->GetTransform().SetLocalPosition({0, 0, -0.2f});
    Frames(4, 0.125f);
    EXPECT_EQ(berries->SortingOrder(), 200);
}

class AnimatableSortingOrderTest : public SorterTest {
protected:
    Object* part = Object::Create("Part");
};

TEST_F(AnimatableSortingOrderTest, TheValueGoesOnTheRendererTruncatedEveryEightiethOfASecond) {
    SpriteRenderer* renderer = part->AddComponent<SpriteRenderer>();
    renderer->SetSortingOrder(6);
    auto* order = part->AddComponent<AnimatableSortingOrder>();
    EXPECT_EQ(order->sortingLayer, 6.0f);
    struct Case {
        float value;
        int order;
    };
    // Cut towards zero, 2.9 gives 2 and −2.9 gives −2, where rounding would give 3 and −3. Each
    // value gets two steps, since one step alone may not write it, as the check on 40 shows.
    for (const Case& c : {Case{2.9f, 2}, Case{-2.9f, -2}, Case{0.5f, 0}, Case{1e12f, kIntMax}}) {
        order->sortingLayer = c.value;
        Frames(1, 0.05f);
        Frames(1, 0.05f);
        EXPECT_EQ(renderer->SortingOrder(), c.order) << c.value;
    }
    order->sortingLayer = 40.0f;
    Frames(1, 0.05f);
    EXPECT_NE(renderer->SortingOrder(), 40) << "written only when the shared wait is over";
    Frames(1, 0.05f);
    EXPECT_EQ(renderer->SortingOrder(), 40);
}

TEST_F(AnimatableSortingOrderTest, WithBothTheGroupsOrderWinsAtCreationAndEachIsWrittenOnItsOwn) {
    SpriteRenderer* renderer = part->AddComponent<SpriteRenderer>();
    renderer->SetSortingOrder(3);
    SortingGroup* group = part->AddComponent<SortingGroup>();
    group->SetSortingOrder(7);
    // Creation reads 7 from the group, not 3 from the renderer, and passes it on to the renderer
    // before a frame runs.
    auto* order = part->AddComponent<AnimatableSortingOrder>();
    EXPECT_EQ(order->sortingLayer, 7.0f);
    EXPECT_EQ(renderer->SortingOrder(), 7);
    engine::DestroyNow(renderer);
    order->sortingLayer = -9.5f;
    Frames(2, 0.05f);
    EXPECT_EQ(group->SortingOrder(), -9);
}

TEST_F(AnimatableSortingOrderTest, TheAuthoringResetTakesTheSmallestActiveOrderUpTo10000) {
    struct Case {
        std::vector<int> active, inactive;
        float value;
    };
    // An order of 20000 is capped at 10000, and without an active renderer the result is 0. In the
    // third case the inactive −3 is passed over and 5 wins.
    const Case cases[] = {{{}, {}, 0.0f}, {{20000}, {}, 10000.0f}, {{8, 5}, {-3}, 5.0f}, {{}, {-3}, 0.0f}};
    for (const Case& c : cases) {
        // The roots of earlier cases still stand, so the 0 of the last case shows that Reset does
        // not look at renderers under other roots.
        Object* root = Object::Create("Root");
        for (int value : c.active)
            Sprite("Active", root, {})->SetSortingOrder(value);
        for (int value : c.inactive) {
            SpriteRenderer* sprite = Sprite("Inactive", root, {});
            sprite->SetSortingOrder(value);
            sprite->Owner().SetActive(false);
        }
        auto* order = root->AddComponent<AnimatableSortingOrder>();
        // No case expects 123, so a Reset that wrote nothing would fail even where 0 is right.
        order->sortingLayer = 123.0f;
        order->Reset();
        EXPECT_EQ(order->sortingLayer, c.value) << c.active.size();
    }
}

}  // namespace
