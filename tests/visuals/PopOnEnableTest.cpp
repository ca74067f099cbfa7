/*
 * Checks the squash and stretch that PopOnEnable plays on an object's scale through a
 * TweenScaleMulti. DoScaling picks the object to scale, turns the given sizes into tween stages,
 * applies the first one at once and returns the tween, or null when there is nothing to play.
 * Stepping the runtime then carries the scale to the last stage. The component form starts the
 * same pop at each enable.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "visuals/Billboard.h"
#include "visuals/PopOnEnable.h"
#include "visuals/TweenScaleMulti.h"

namespace {

using engine::Vector3;

class PopOnEnableTest : public ::testing::Test {
protected:
    static void ExpectScale(const engine::Object* object, Vector3 want) {
        const Vector3 got = object->GetTransform().LocalScale();
        EXPECT_NEAR(got.x, want.x, 1e-4f);
        EXPECT_NEAR(got.y, want.y, 1e-4f);
        EXPECT_NEAR(got.z, want.z, 1e-4f);
    }
    // Well past the standard pop's 0.3 seconds.
    void RunOut() {
        for (int i = 0; i < 6; ++i)
            runtime.Step(0.1f);
    }

    engine::Runtime runtime;
    engine::Object* unit = engine::Object::Create("Unit");
};

TEST_F(PopOnEnableTest, APlainObjectPopsAroundScaleOneWhateverScaleItHad) {
    unit->GetTransform().SetLocalScale({2, 2, 2});
    TweenScaleMulti* tween = PopOnEnable::DoScaling(&unit->GetTransform());
    ASSERT_TRUE(tween);
    EXPECT_EQ(&tween->Owner(), unit);
    EXPECT_FLOAT_EQ(tween->Duration(), 0.3f);
    // Each size is a width and a height; the width serves both x and z, so 1.1 by 0.8 becomes
    // {1.1, 0.8, 1.1}. The old scale of 2 plays no part.
    EXPECT_EQ(tween->Stages,
              (std::vector<Vector3>{{0.2f, 0.2f, 0.2f}, {1.1f, 0.8f, 1.1f}, {0.95f, 1.1f, 0.95f}, {1, 1, 1}}));
    // Checked before any Step, so the object is not seen at full size for a frame.
    ExpectScale(unit, {0.2f, 0.2f, 0.2f});
    RunOut();
    ExpectScale(unit, {1, 1, 1});
}

TEST_F(PopOnEnableTest, ASpritePopsOnItsBillboardAroundTheSizeItHasThereAndFlatInDepth) {
    struct Case {
        // With a billboard the stages multiply the absolute scale it had, and z is left as it was:
        // {2, -3, 4} starts at 0.2 × 2 = 0.4 and 0.2 × 3 = 0.6 with depth 4.
        Vector3 scale, first, last;
    };
    const Case cases[] = {
        // The mirror is the billboard's to keep: the pop runs unmirrored.
        {{-1, 1, 1}, {0.2f, 0.2f, 1}, {1, 1, 1}},
        {{2, -3, 4}, {0.4f, 0.6f, 4}, {2, 3, 4}},
    };
    unit->GetTransform().SetLocalScale({5, 5, 5});
    engine::Object* sprite = engine::Object::Create("Sprite", unit);
    sprite->AddComponent<Billboard>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale.x);
        sprite->GetTransform().SetLocalScale(c.scale);
        TweenScaleMulti* tween = PopOnEnable::DoScaling(&unit->GetTransform());
        ASSERT_TRUE(tween);
        EXPECT_EQ(&tween->Owner(), sprite);
        ExpectScale(sprite, c.first);
        // The pop must finish before the next case sets its own scale on the same sprite.
        RunOut();
        ExpectScale(sprite, c.last);
        ExpectScale(unit, {5, 5, 5});
    }
}

TEST_F(PopOnEnableTest, AHiddenBillboardIsPassedOver) {
    engine::Object* sprite = engine::Object::Create("Sprite", unit);
    sprite->AddComponent<Billboard>();
    sprite->SetActive(false);
    // A single size gives one stage, from width 0.5 and height 2. It lands on the unit because the
    // inactive sprite does not count.
    TweenScaleMulti* tween = PopOnEnable::DoScaling(&unit->GetTransform(), 1.0f, {{0.5f, 2}});
    ASSERT_TRUE(tween);
    EXPECT_EQ(&tween->Owner(), unit);
    ExpectScale(unit, {0.5f, 2, 0.5f});
}

TEST_F(PopOnEnableTest, NoTargetOrNoSizesPopNothing) {
    EXPECT_EQ(PopOnEnable::DoScaling(nullptr), nullptr);
    unit->GetTransform().SetLocalScale({2, 2, 2});
    EXPECT_EQ(PopOnEnable::DoScaling(&unit->GetTransform(), 0.3f, {}), nullptr);
    // The empty list is turned down before a tween is added, so the object keeps both its
    // components and its scale.
    EXPECT_EQ(unit->GetComponent<TweenScaleMulti>(), nullptr);
    ExpectScale(unit, {2, 2, 2});
}

TEST_F(PopOnEnableTest, EachEnablePopsTheTargetOrTheOwnObjectWhenItHasNone) {
    auto* pop = unit->AddComponent<PopOnEnable>();
    // The unit is active, so adding the component enables it at once and fills the empty target
    // with its own object.
    EXPECT_EQ(pop->TransformTarget.Get(), unit);
    ExpectScale(unit, {0.2f, 0.2f, 0.2f});
    RunOut();
    ExpectScale(unit, {1, 1, 1});
    unit->SetActive(false);
    unit->SetActive(true);
    ExpectScale(unit, {0.2f, 0.2f, 0.2f});
    RunOut();

    engine::Object* badge = engine::Object::Create("Badge");
    pop->TransformTarget = badge;
    // A new target takes effect at the next enable, hence the switch off and on. The unit has
    // finished its pop and must stay at 1.
    pop->SetEnabled(false);
    pop->SetEnabled(true);
    ExpectScale(badge, {0.2f, 0.2f, 0.2f});
    ExpectScale(unit, {1, 1, 1});
}

}  // namespace
