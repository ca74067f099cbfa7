#pragma once

#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIImage.h"
#include "gui/markers/BubbleButton.h"

// A bubble button that shows a picture, in the world, on the interface or both.
class IconBubble : public BubbleButton {
public:
    // The picture in the world; may be missing.
    engine::Ref<engine::SpriteRenderer> icon;
    // The picture on the interface; may be missing.
    engine::Ref<engine::UIImage> iconGui;

    // Shows the picture and makes the action the tap's.
    void Set(std::shared_ptr<engine::Sprite> picture, std::function<void()> onConfirm);
    // The picture of `icon`, else of `iconGui`; none without either.
    std::shared_ptr<engine::Sprite> GetSprite() const;
    void Confirm() { OnTap(); }
    // The body leans out with its slot while the picture stays upright, when the picture has an object of its own.
    void SetRotation(float degrees) override;

    static void Describe(engine::ClassBuilder<IconBubble>& c) {
        c.Field("icon", &IconBubble::icon).Field("iconGui", &IconBubble::iconGui);
        c.Operation("Confirm", &IconBubble::Confirm);
    }
};
