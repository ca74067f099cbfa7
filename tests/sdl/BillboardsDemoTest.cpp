/*
 * Checks the billboards scene in two ways: one test reads rotations, scales, positions and
 * materials from the live objects, the other compares a rendered shot with a stored picture. The
 * fixture's constructor loads the scene, so each test body starts with it in place and without
 * logged errors. Expected rotations are derived from the main camera rather than written as
 * numbers, so they follow the camera if the scene moves it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/display/Screen.h"
#include "engine/input/Input.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/platform/FrameStages.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "engine/ui/UIImage.h"
#include "tests/support/DemoScene.h"
#include "visuals/Billboard.h"
#include "visuals/Materials.h"

using namespace engine;

namespace {

const std::string kGolden = TOWN_FIXTURES_DIR "/render/golden_billboards.png";

// The billboards demo, drawn by the software renderer at half the phone's size.
class BillboardsDemoTest : public testsupport::DemoScene {
protected:
    BillboardsDemoTest() {
        Load("billboards", 12);
        ExpectNoErrors();
    }
    static bool Near(const Quaternion& a, const Quaternion& b) {
        // A quaternion and its negation are the same rotation, hence the absolute value. For unit
        // quaternions the dot product is the cosine of half the angle between them, so the 1e-5
        // tolerance allows about half a degree.
        return 1.0f - std::abs(Quaternion::Dot(a, b)) < 1e-5f;
    }
};

TEST_F(BillboardsDemoTest, TreesFaceTheCameraMirroredByPlaceOrScaleAndTheLooksComeFromTheTable) {
    const Quaternion facing = Camera::Main()->FacingRotation();
    const Quaternion halfTurn = facing * Quaternion::Euler(0, 180, 0);
    int mirrored = 0;
    for (int i = 1; i <= 5; ++i) {
        Object* tree = runtime.Find("Trees/Tree " + std::to_string(i));
        ASSERT_NE(tree, nullptr) << i;
        const bool flipped = tree->GetComponent<Billboard>()->GetFlipped();
        mirrored += flipped;
        EXPECT_TRUE(Near(tree->GetTransform().Rotation(), flipped ? halfTurn : facing)) << i;
        // Trees in the row are mirrored by the half turn alone, so their scale stays positive. The
        // "Mirrored tree" below is the opposite case: a negative x scale with the plain facing
        // rotation.
        EXPECT_GT(tree->GetTransform().LocalScale().x, 0.0f) << i;
    }
    // Both bounds are needed: with 0 or 5 mirrored trees, one of the two expected rotations in the
    // loop would never have been compared.
    EXPECT_GT(mirrored, 0) << "some of the row turned round";
    EXPECT_LT(mirrored, 5) << "and some not";
    Object* byScale = runtime.Find("Mirrored tree");
    ASSERT_NE(byScale, nullptr);
    EXPECT_LT(byScale->GetTransform().LocalScale().x, 0.0f);
    EXPECT_TRUE(Near(byScale->GetTransform().Rotation(), facing));

    // Authored half a unit and more above the ground, it lies on it where the camera saw it.
    Object* flat = runtime.Find("Flat");
    ASSERT_NE(flat, nullptr);
    EXPECT_NEAR(flat->GetTransform().Position().y, 0.0f, 1e-4f);
    // The projections of the raised point and of the final position must agree within 0.01 in x
    // and y, which means the object moved along the line of sight. Depth changes on that line, so
    // z is not compared.
    const Vector3 seen = Camera::Main()->WorldToScreenPoint({4.95f, 1.5f, 4.67f});
    const Vector3 now = Camera::Main()->WorldToScreenPoint(flat->GetTransform().Position());
    EXPECT_NEAR(now.x, seen.x, 1e-2f);
    EXPECT_NEAR(now.y, seen.y, 1e-2f);

    auto image = [&](const char* name) {
        return runtime.Find(std::string("GUI/Panel/") + name)->GetComponent<UIImage>();
    };
    EXPECT_EQ(image("Plain")->GetMaterial(), Graphic::DefaultMaterial());
    EXPECT_EQ(image("Grey")->GetMaterial(), Materials::Get(MaterialType::Grayscale));
    EXPECT_EQ(image("Bright")->GetMaterial(), Materials::Get(MaterialType::UIAdditive));
    // The equality check on this material would also hold if both sides were null, so this stops
    // the test before the dereference that follows.
    ASSERT_NE(image("Bright")->GetMaterial(), nullptr);
    EXPECT_EQ(image("Bright")->GetMaterial()->Blend(), BlendMode::Additive);
}

TEST_F(BillboardsDemoTest, MatchesTheCommittedPicture) {
    ExpectMatchesGolden(Shoot(), kGolden, "golden_billboards");
}

}  // namespace
