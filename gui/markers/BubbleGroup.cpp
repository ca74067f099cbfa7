#include "gui/markers/BubbleGroup.h"

#include "engine/reflect/ClassRegistry.h"
#include "gui/Bubbles.h"
#include "world/GameCamera.h"

REGISTER_CLASS(BubbleGroup, engine::Behaviour)

void BubbleGroup::Awake() {
    trans = &GetTransform();
}

void BubbleGroup::Start() {
    // A mirrored carrier must not mirror the bubbles, so the parent's sign on each axis cancels out.
    engine::Vector3 scale = engine::Vector3::One();
    if (engine::Object* parent = Owner().Parent()) {
        const engine::Vector3 world = parent->GetTransform().LossyScale();
        scale = {world.x < 0.0f ? -1.0f : 1.0f, world.y < 0.0f ? -1.0f : 1.0f, world.z < 0.0f ? -1.0f : 1.0f};
    }
    const GameCamera* camera = GameCamera::Instance();
    const float factor = camera ? camera->BubbleScale : 1.0f;
    GetTransform().SetLocalScale(scale * factor);
}

void BubbleGroup::Hide(float time) {
    Bubbles::Hide(this, time);
}
