#pragma once

#include "engine/core/Color.h"
#include "engine/core/Ref.h"

namespace engine {

class Behaviour;
class Object;

// What a colour or alpha tween (or an animation curve) tints on an object, found once and again only after it
// went: the first present of a sprite renderer or a mesh renderer's own material instance. Without one, the colour
// reads as white and writes go nowhere.
class ColorTarget {
public:
    Color Get(const Object& object);
    void Set(Object& object, Color color);
    float GetAlpha(const Object& object) { return Get(object).a; }
    void SetAlpha(Object& object, float alpha);

private:
    enum class Kind { None, Sprite, Material };
    void Find(const Object& object);

    Ref<Behaviour> target_;
    Kind kind_ = Kind::None;
};

}  // namespace engine
