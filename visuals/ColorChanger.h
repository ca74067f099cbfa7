#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"

namespace engine {
class ClipPlayer;
class UIImage;
}  // namespace engine

// Cycles an interface image through its colours and, now and then, plays its animation so the image stirs.
class ColorChanger : public engine::Behaviour {
public:
    // The wait between two plays of the animation, in whole seconds, both included.
    static constexpr int kShortestWait = 5;
    static constexpr int kLongestWait = 29;

    static void Describe(engine::ClassBuilder<ColorChanger>& c);

    std::vector<engine::Color> Colors;
    // Seconds per colour; 0 changes it every frame.
    int timer = 0;
    engine::Ref<engine::UIImage> image;
    // Its default clip is what plays.
    engine::Ref<engine::ClipPlayer> animation;
    // Time left until the next colour and the next play.
    float tm = 0.0f;
    float tm2 = 0.0f;
    // The colour shown.
    int cno = 0;

protected:
    void Awake() override;
    void Update() override;

private:
    void NextColor();
};
