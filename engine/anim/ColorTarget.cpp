#include "engine/anim/ColorTarget.h"

#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void ColorTarget::Find(const Object& object) {
    if (target_ && &target_->Owner() == &object) return;
    kind_ = Kind::None;
    target_ = nullptr;
    if (auto* sprite = object.GetComponent<SpriteRenderer>()) {
        target_ = sprite;
        kind_ = Kind::Sprite;
    } else if (auto* mesh = object.GetComponent<MeshRenderer>()) {
        target_ = mesh;
        kind_ = Kind::Material;
    }
}

Color ColorTarget::Get(const Object& object) {
    Find(object);
    switch (kind_) {
        case Kind::Sprite:
            return static_cast<SpriteRenderer*>(target_.Get())->GetColor();
        case Kind::Material:
            return static_cast<MeshRenderer*>(target_.Get())->OwnMaterial().GetColor();
        case Kind::None:
            break;
    }
    return Color::White();
}

void ColorTarget::Set(Object& object, Color color) {
    Find(object);
    switch (kind_) {
        case Kind::Sprite:
            static_cast<SpriteRenderer*>(target_.Get())->SetColor(color);
            break;
        case Kind::Material:
            static_cast<MeshRenderer*>(target_.Get())->OwnMaterial().SetColor(color);
            break;
        case Kind::None:
            break;
    }
}

void ColorTarget::SetAlpha(Object& object, float alpha) {
    Set(object, Get(object).WithAlpha(alpha));
}

}  // namespace engine
