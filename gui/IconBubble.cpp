/*
 * Passes one sprite to the world and interface pictures that exist, and swaps the tap listeners
 * for a single action.
 */
#include "gui/IconBubble.h"

#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/reflect/ClassRegistry.h"

REGISTER_CLASS(IconBubble, BubbleButton)

void IconBubble::Set(std::shared_ptr<engine::Sprite> picture, std::function<void()> onConfirm) {
    if (engine::SpriteRenderer* renderer = icon.Get()) renderer->SetSprite(picture);
    if (engine::UIImage* image = iconGui.Get()) image->SetSprite(picture);
    // Without this, a bubble set twice would run both actions on a tap.
    onClick.RemoveAllListeners();
    if (onConfirm) onClick.AddListener(std::move(onConfirm));
}

std::shared_ptr<engine::Sprite> IconBubble::GetSprite() const {
    if (const engine::SpriteRenderer* renderer = icon.Get()) return renderer->GetSprite();
    if (const engine::UIImage* image = iconGui.Get()) return image->GetSprite();
    return nullptr;
}

void IconBubble::SetRotation(float degrees) {
    engine::Behaviour* picture = icon.Get();
    if (!picture) picture = iconGui.Get();
    // With the picture on the body's own object, both turns would write one transform and the
    // second would win.
    if (!picture || &picture->Owner() == &Owner()) return;
    GetTransform().SetLocalRotation(engine::Quaternion::Euler({0.0f, 0.0f, -degrees}));
    // For 30 the body turns by -30 and a picture directly under it by 30, which cancel out.
    picture->GetTransform().SetLocalRotation(engine::Quaternion::Euler({0.0f, 0.0f, degrees}));
}
