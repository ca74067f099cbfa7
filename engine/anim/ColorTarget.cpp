/*
 * Reads and writes one colour or alpha on whichever tintable component an object carries. Get and
 * Set both go through Find, which remembers the chosen component together with its Kind. The Kind
 * alone decides the static cast that follows, so the two must change together. SetAlpha is a Get
 * followed by a Set on the same remembered component.
 */
#include "engine/anim/ColorTarget.h"

#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void ColorTarget::Find(const Object& object) {
    if (target_ && &target_->Owner() == &object) return;
    kind_ = Kind::None;
    target_ = nullptr;
    auto take = [&](Behaviour* b, Kind kind) {
        // The first hit wins, so the order of the take calls below is the ranking. An object with
        // both a canvas group and a graphic gives its alpha to the group.
        if (!b || target_) return;
        target_ = b;
        kind_ = kind;
    };
    if (purpose_ == Purpose::Alpha) {
        take(object.GetComponent<CanvasGroup>(), Kind::Group);
        take(object.GetComponent<Graphic>(), Kind::Graphic);
        take(object.GetComponent<SpriteRenderer>(), Kind::Sprite);
    } else {
        take(object.GetComponent<SpriteRenderer>(), Kind::Sprite);
        take(object.GetComponent<Graphic>(), Kind::Graphic);
    }
    take(object.GetComponent<MeshRenderer>(), Kind::Material);
}

Color ColorTarget::Get(const Object& object) {
    Find(object);
    switch (kind_) {
        case Kind::Sprite:
            return static_cast<SpriteRenderer*>(target_.Get())->GetColor();
        case Kind::Graphic:
            return static_cast<Graphic*>(target_.Get())->GetColor();
        case Kind::Material:
            return static_cast<MeshRenderer*>(target_.Get())->OwnMaterial().GetColor();
        case Kind::Group:
            // A group holds only an alpha, so white stands in for the rest; Set likewise drops
            // everything but color.a.
            return Color::White().WithAlpha(static_cast<CanvasGroup*>(target_.Get())->Alpha());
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
        case Kind::Graphic:
            static_cast<Graphic*>(target_.Get())->SetColor(color);
            break;
        case Kind::Material:
            static_cast<MeshRenderer*>(target_.Get())->OwnMaterial().SetColor(color);
            break;
        case Kind::Group:
            static_cast<CanvasGroup*>(target_.Get())->SetAlpha(color.a);
            break;
        case Kind::None:
            break;
    }
}

void ColorTarget::SetAlpha(Object& object, float alpha) {
    Set(object, Get(object).WithAlpha(alpha));
}

}  // namespace engine
