#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "visuals/Billboard.h"

namespace {

// A billboard that skips the turns it can tell would change nothing must end where turning every frame would:
// each frame it is compared bit for bit with a plain object turned by hand from the same camera.
class BillboardTest : public ::testing::Test {
protected:
    engine::Runtime runtime;
    engine::Object* cameraObject = engine::Object::Create("Camera");
    engine::Object* parent = engine::Object::Create("Farm");
    engine::Object* picture = engine::Object::Create("Picture", parent);
    engine::Object* referenceParent = engine::Object::Create("Reference farm");
    engine::Object* reference = engine::Object::Create("Reference", referenceParent);

    BillboardTest() {
        cameraObject->SetTag("MainCamera");
        cameraObject->GetTransform().SetEulerAngles({30, 225, 0});
        cameraObject->AddComponent<engine::Camera>();
        picture->AddComponent<Billboard>();
    }

    // What a turn every frame leaves: the reference turned by hand after the frame.
    void StepAndCompare(const char* when) {
        SCOPED_TRACE(when);
        runtime.Step(0.02f);
        referenceParent->GetTransform().SetLocalRotation(parent->GetTransform().LocalRotation());
        Billboard::ApplyBillboardRotation(reference->GetTransform(), nullptr,
                                          reference->GetTransform().LocalScale().x < 0.0f, true);
        const engine::Quaternion a = picture->GetTransform().LocalRotation();
        const engine::Quaternion b = reference->GetTransform().LocalRotation();
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
        EXPECT_EQ(picture->GetTransform().LocalScale(), reference->GetTransform().LocalScale());
    }
};

TEST_F(BillboardTest, FollowsTheCameraItsParentAndItsOwnTurnAsTurningEveryFrameWould) {
    StepAndCompare("first frame");
    StepAndCompare("nothing moved");
    cameraObject->GetTransform().SetEulerAngles({40, 200, 10});
    StepAndCompare("the camera turned");
    StepAndCompare("still again");
    parent->GetTransform().SetEulerAngles({0, 90, 0});
    StepAndCompare("the parent turned");
    picture->GetTransform().SetLocalRotation(engine::Quaternion::Euler(10, 20, 30));
    StepAndCompare("something turned the picture");
    picture->GetTransform().SetLocalScale({-2, 1, 1});
    reference->GetTransform().SetLocalScale({-2, 1, 1});
    StepAndCompare("mirrored");
    picture->GetTransform().SetLocalScale({2, 1, 1});
    reference->GetTransform().SetLocalScale({2, 1, 1});
    StepAndCompare("mirrored back");

    // A copy under a turned parent turns for its own place, not the original's.
    engine::Object* other = engine::Object::Create("Other farm");
    other->GetTransform().SetEulerAngles({0, 45, 0});
    engine::Object* copy = engine::Object::Instantiate(*picture, other);
    copy->SetActive(true);
    runtime.Step(0.02f);
    const engine::Quaternion facing = cameraObject->GetComponent<engine::Camera>()->FacingRotation();
    EXPECT_LT(1.0f - std::abs(engine::Quaternion::Dot(copy->GetTransform().Rotation(), facing)), 1e-5f);
}

}  // namespace
