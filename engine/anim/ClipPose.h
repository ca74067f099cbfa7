#pragma once

#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ColorTarget.h"
#include "engine/core/Ref.h"

namespace engine {

class Behaviour;
class Object;
class Sprite;

// Poses the objects below an animated root from any number of clips at once: each clip's curves are bound once to
// their objects (by path) and properties, the frame's clips are added with their times and weights, and Apply
// writes the blend. Numeric properties blend by weight; a stepped one (active flag, enabled flag, sprite) takes the
// value of the heaviest clip that animates it. Each property keeps the value it had when first bound (or at the
// last CaptureRest) as its rest value, which Apply can write back where no clip of the frame animates it.
class ClipPose {
public:
    // Forgets every binding; the next Bind finds the objects below `root` again.
    void Reset(Object* root);
    // The binding of a clip, made on first use; -1 without a root.
    int Bind(const AnimationClip& clip);
    // Reads the rest values again from what the objects show now.
    void CaptureRest();

    void Begin();
    // Adds a bound clip at its own time (already wrapped) with a weight above 0.
    void Add(int binding, float clipTime, float weight);
    // Writes the frame's blend; with `restoreRest` properties no clip animated this frame go back to their rest.
    void Apply(bool restoreRest);

private:
    struct Channel {
        Ref<Object> object;
        Ref<Behaviour> component;  // Enabled: the component; Sprite: the sprite renderer
        AnimationClip::Property kind = AnimationClip::Property::Unknown;
        ColorTarget color;
        float rest = 0.0f;
        std::shared_ptr<Sprite> restSprite;
        // The frame's blend.
        float sum = 0.0f;
        float weight = 0.0f;
        float heaviest = 0.0f;
        float stepped = 0.0f;
        std::shared_ptr<Sprite> sprite;
    };
    struct Binding {
        const AnimationClip* clip = nullptr;
        std::vector<int> channels;  // per curve, -1 where nothing is bound
    };

    int ChannelFor(const AnimationClip::Curve& curve);
    float Read(Channel& c);
    void Write(Channel& c, float value, const std::shared_ptr<Sprite>& sprite);

    Ref<Object> root_;
    std::vector<Channel> channels_;
    std::vector<Binding> bindings_;
};

}  // namespace engine
