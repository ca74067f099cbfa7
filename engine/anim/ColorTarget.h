#pragma once

#include "engine/core/Color.h"
#include "engine/core/Ref.h"

namespace engine {

class Behaviour;
class Object;

// What a colour or alpha tween (or an animation curve) tints on an object, found once and again only after it
// went. A colour goes to the first present of a sprite renderer, an interface graphic (image, raw image, label) or
// a mesh renderer's own material instance; an alpha to a canvas group, else a graphic, else a sprite renderer, else
// that material. Without one, the colour reads as white and writes go nowhere.
class ColorTarget {
public:
    enum class Purpose { Color, Alpha };
    explicit ColorTarget(Purpose purpose = Purpose::Color) : purpose_(purpose) {}

    Color Get(const Object& object);
    void Set(Object& object, Color color);
    float GetAlpha(const Object& object) { return Get(object).a; }
    void SetAlpha(Object& object, float alpha);

private:
    enum class Kind { None, Sprite, Graphic, Material, Group };
    void Find(const Object& object);

    Purpose purpose_;
    Ref<Behaviour> target_;
    Kind kind_ = Kind::None;
};

}  // namespace engine
