#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

// A drop shadow under the text label on the same object: its colour and its distance in canvas units (x to the
// right, y upwards). The label draws it while it is enabled.
class Shadow : public UIBehaviour {
public:
    Color EffectColor() const { return color_; }
    void SetEffectColor(Color color);
    Vector2 EffectDistance() const { return distance_; }
    void SetEffectDistance(Vector2 distance);

    static void Describe(ClassBuilder<Shadow>& c);

protected:
    void OnEnable() override { Changed(); }
    void OnDisable() override { Changed(); }
    void Changed();

private:
    Color color_{0.0f, 0.0f, 0.0f, 0.5f};
    Vector2 distance_{1.0f, -1.0f};
};

// An outline around the label's glyphs, as wide as the larger of its distances. It is a kind of shadow, so code
// that looks for a label's shadow finds its outline too.
class Outline : public Shadow {
public:
    static void Describe(ClassBuilder<Outline>&) {}
};

}  // namespace engine
