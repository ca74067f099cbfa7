/*
 * Checks that a particle system's shape and position follow a panel's rectangle whenever the
 * resizer is triggered. The trigger is either a rebuild of the glow image that shares the
 * resizer's object or, without realtime updates, the moment of enabling. A test configures the
 * inactive glow, activates it, runs Frame to let the UI rebuild, and then reads the shape scale
 * from the sparkles.
 */
#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIImage.h"
#include "tests/engine/UiTest.h"
#include "visuals/ParticleResizer.h"

namespace {

using engine::Vector3;

// A panel whose sparkles fill it: the glow image beside the resizer rebuilds, the system follows the panel.
class ParticleResizerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        panel = Box("Panel", &canvas->Owner(), {100, 200}, {130, 65});
        glow = BoxWith<engine::UIImage>("Glow", &canvas->Owner(), {0, 0}, {10, 10});
        // Kept inactive so that the target, the system and the test's own settings are in place
        // before the first enable.
        glow->Owner().SetActive(false);
        resizer = glow->Owner().AddComponent<ParticleResizer>();
        resizer->TargetTransform = panel;
        sparkles = engine::Object::Create("Sparkles")->AddComponent<engine::ParticleSystem>();
        resizer->SourceSystem = sparkles;
    }
    void ExpectShape(Vector3 want) const {
        const Vector3 got = sparkles->ShapeScale();
        EXPECT_NEAR(got.x, want.x, 1e-5f);
        EXPECT_NEAR(got.y, want.y, 1e-5f);
        // Depth is compared exactly because a sized shape has z set to a plain 0, while an
        // untouched one still has 1.
        EXPECT_EQ(got.z, want.z);
    }

    engine::Canvas* canvas = nullptr;
    engine::RectTransform* panel = nullptr;
    engine::UIImage* glow = nullptr;
    ParticleResizer* resizer = nullptr;
    engine::ParticleSystem* sparkles = nullptr;
};

TEST_F(ParticleResizerTest, EveryRebuildOfTheGraphicSizesTheShapeFromTheRectangleAndLeavesTheMeshAlone) {
    glow->Owner().SetActive(true);
    ExpectShape({1, 1, 1});  // not before the toolkit's stage
    Frame();
    // 130 / 65 = 2 and 65 / 65 = 1, with the default scale factor as the divisor.
    ExpectShape({2, 1, 0});
    EXPECT_EQ(sparkles->GetTransform().Position(), panel->GetTransform().Position());
    ASSERT_EQ(glow->Mesh().CurrentVertCount(), 4);
    // An image of the same size without a resizer serves as the reference for an unaltered mesh.
    auto* plain = BoxWith<engine::UIImage>("Plain", &canvas->Owner(), {0, 0}, {10, 10});
    Frame();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(glow->Mesh().GetVertex(i).position, plain->Mesh().GetVertex(i).position) << i;

    panel->SetSizeDelta({65, 130});
    panel->SetAnchoredPosition({300, 300});
    Frame();
    {
        SCOPED_TRACE("the panel changing does not rebuild the glow");
        ExpectShape({2, 1, 0});
    }
    // The new size and position arrive together, and just because the glow itself was asked to
    // rebuild: 65 / 65 = 1 and 130 / 65 = 2.
    resizer->RequestRebuild();
    Frame();
    ExpectShape({1, 2, 0});
    EXPECT_EQ(sparkles->GetTransform().Position(), panel->GetTransform().Position());
}

TEST_F(ParticleResizerTest, WithoutRealtimeItSizesOnceAtEachEnable) {
    // Set before the activation below, since enabling is what does the sizing in this mode.
    resizer->UpdateRealtime = false;
    resizer->ScaleFactor = 13;
    Frame();
    glow->Owner().SetActive(true);
    // No Frame has run since the activation, so the enable itself did this: 130 / 13 = 10 and 65 /
    // 13 = 5.
    ExpectShape({10, 5, 0});
    panel->SetSizeDelta({26, 26});
    resizer->RequestRebuild();
    Frame();
    ExpectShape({10, 5, 0});
    resizer->SetEnabled(false);
    resizer->SetEnabled(true);
    // The size set earlier is picked up now: 26 / 13 = 2 both ways.
    ExpectShape({2, 2, 0});
}

TEST_F(ParticleResizerTest, WithoutARectangleOrASystemNothingMoves) {
    resizer->TargetTransform = nullptr;
    glow->Owner().SetActive(true);
    Frame();
    ExpectShape({1, 1, 1});
    resizer->TargetTransform = panel;
    // Each reference is cleared in turn with the other one set, so either missing alone must be
    // enough to do nothing.
    resizer->SourceSystem = nullptr;
    resizer->RequestRebuild();
    Frame();
    ExpectShape({1, 1, 1});
    EXPECT_EQ(sparkles->GetTransform().Position(), Vector3());
}

}  // namespace
