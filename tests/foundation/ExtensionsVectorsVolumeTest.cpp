/*
 * Checks the ExtensionsVectors functions that take a BoxVolume, a box given by an object, a centre
 * and a size. The tests place objects in a runtime and compare the results with values worked out
 * from their transforms. Random points are tested first with scripted draws and a result computed
 * by hand, then with seeded draws carried back into the area's frame and held against the box.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Runtime.h"
#include "engine/time/Random.h"
#include "foundation/ExtensionsVectors.h"

namespace {

using engine::Object;
using engine::Quaternion;
using engine::Vector3;
using V = ExtensionsVectors;

// Reaches half the size each way from the centre. The slack is needed because points that went
// through a transform and back carry rounding errors.
bool InBox(Vector3 p, Vector3 center, Vector3 size) {
    constexpr float kSlack = 1e-4f;
    const Vector3 lo = center - size * 0.5f, hi = center + size * 0.5f;
    return p.x >= lo.x - kSlack && p.x <= hi.x + kSlack && p.y >= lo.y - kSlack && p.y <= hi.y + kSlack &&
           p.z >= lo.z - kSlack && p.z <= hi.z + kSlack;
}

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class ExtensionsVectorsVolumeTest : public ::testing::Test {
protected:
    engine::Runtime runtime;
};

TEST_F(ExtensionsVectorsVolumeTest, PointIsThePositionPlusTheCentreUnturned) {
    Object* parent = Object::Create("parent");
    parent->GetTransform().SetPosition({100, 0, 0});
    Object* area = Object::Create("area", parent);
    area->GetTransform().SetLocalPosition({1, 2, 3});
    area->GetTransform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    area->GetTransform().SetLocalScale({2, 2, 2});
    const BoxVolume volume{area, {0.5f, 0, 0}, {1, 1, 1}};
    // Local position (1, 2, 3) plus centre (0.5, 0, 0). Turn and scale are set so that applying
    // them would show: the scale of 2 alone would make the offset 1.
    ExpectNear(V::GetPoint(volume, true), {1.5f, 2, 3});
    // In the world the parent adds 100 to x: 100 + 1 + 0.5.
    ExpectNear(V::GetPoint(volume), {101.5f, 2, 3});

    // The volume still names the destroyed object, and the answers become zero, as they are for a
    // null volume.
    engine::DestroyNow(area);
    EXPECT_EQ(V::GetPoint(volume), Vector3::Zero());
    EXPECT_EQ(V::GetRandomPoint(&volume), Vector3::Zero());
    EXPECT_EQ(V::GetRandomPoint(nullptr), Vector3::Zero());
}

TEST_F(ExtensionsVectorsVolumeTest, RandomPointGoesThroughTheObjectsFrame) {
    Object* area = Object::Create("area");
    area->GetTransform().SetPosition({10, 0, 5});
    area->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    area->GetTransform().SetLocalScale({2, 1, 3});
    const BoxVolume volume{area, {1, 0, 0}, {2, 2, 4}};

    // The far corner of the box, drawn x, y, z: (1 + 1, 0 + 1, 0 + 2) in the object's frame, scaled to
    // (4, 1, 6), turned a quarter about y to (6, 1, -4), moved to (16, 1, 1).
    engine::ScriptedRandom corner;
    {
        // Confined to the block so that the scripted source is uninstalled before the seeded one
        // takes over below.
        engine::RandomScope scope(corner);
        corner.QueueFloats({1, 1, 2});
        ExpectNear(V::GetRandomPoint(&volume, false), {16, 1, 1});
        corner.QueueFloats({1, 1, 2});
        // With the local flag the transform is skipped, leaving centre plus draw: (1 + 1, 0 + 1, 0
        // + 2).
        ExpectNear(V::GetRandomPoint(&volume, false, true), {2, 1, 2});
        // Two values are enough here, because y is taken from the centre and not drawn.
        corner.QueueFloats({1, 2});
        ExpectNear(V::GetRandomPoint(&volume, true, true), {2, 0, 2});
    }

    Object* viewer = Object::Create("viewer");
    viewer->GetTransform().SetPosition({-3, 4, 0});
    // An uneven scale and a turn about all three axes make a mistake in the order of conversions
    // show up.
    viewer->GetTransform().SetRotation(Quaternion::Euler(30, -45, 10));
    viewer->GetTransform().SetLocalScale({0.5f, 2, 1});

    engine::SeededRandom seeded(11);
    engine::RandomScope scope(seeded);
    const engine::Transform& frame = area->GetTransform();
    for (int i = 0; i < 300; ++i) {
        // Alternates so that both ways of choosing y are covered.
        const bool yAsZero = i % 2 == 0;
        const Vector3 world = V::GetRandomPoint(&volume, yAsZero);
        EXPECT_TRUE(InBox(frame.InverseTransformPoint(world), volume.center, volume.size)) << i;
        const Vector3 own = V::GetRandomPoint(&volume, yAsZero, true);
        EXPECT_TRUE(InBox(own, volume.center, volume.size)) << i;
        if (yAsZero) {
            // Exact comparison works because a local point passes through no transform.
            EXPECT_EQ(own.y, volume.center.y);
        }
        const Vector3 seen = V::GetRandomPoint(&volume, yAsZero, true, &viewer->GetTransform());
        // Undoes the conversion: out of the viewer's frame into the world, then into the area's
        // frame, where the box is defined.
        const Vector3 back = frame.InverseTransformPoint(viewer->GetTransform().TransformPoint(seen));
        EXPECT_TRUE(InBox(back, volume.center, volume.size)) << i;
        // A target frame without `local` is ignored: the point stays in the world.
        const Vector3 ignored = V::GetRandomPoint(&volume, yAsZero, false, &viewer->GetTransform());
        EXPECT_TRUE(InBox(frame.InverseTransformPoint(ignored), volume.center, volume.size)) << i;
    }
}

TEST_F(ExtensionsVectorsVolumeTest, VolumesOverlapInTheWorld) {
    Object* a = Object::Create("a");
    Object* b = Object::Create("b");
    a->GetTransform().SetPosition({0, 0, 0});
    b->GetTransform().SetPosition({1, 0, 0});
    const BoxVolume left{a, {0, 0, 0}, {1, 1, 1}};
    // The centre lies at 1 - 0.5 = 0.5 in the world, so this box spans 0 to 1 in x and shares 0 to
    // 0.5 with the left one.
    const BoxVolume right{b, {-0.5f, 0, 0}, {1, 1, 1}};
    const auto overlap = V::GetIntersect(left, right);
    ASSERT_TRUE(overlap);
    ExpectNear(overlap->size, {0.5f, 1, 1});
    ExpectNear(overlap->center, {0.25f, 0, 0});
    EXPECT_TRUE(V::GetIntersectFact(left, right));
    // The same volumes are used again: transforms are read at the time of the call, so moving the
    // object shifts the box to 2 to 3.
    b->GetTransform().SetPosition({3, 0, 0});
    EXPECT_FALSE(V::GetIntersect(left, right));
    EXPECT_FALSE(V::GetIntersectFact(left, right));
}

}  // namespace
