/*
 * Runs two independent countdowns in Update: one steps the image through Colors, the other plays
 * the clip after random waits. Both start at zero, so both run out on the first frame that has a
 * positive delta.
 */
#include "visuals/ColorChanger.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/time/FrameTime.h"
#include "engine/time/Random.h"
#include "engine/ui/UIImage.h"

REGISTER_CLASS(ColorChanger, engine::Behaviour)

void ColorChanger::Describe(engine::ClassBuilder<ColorChanger>& c) {
    c.Field("Colors", &ColorChanger::Colors)
        .Field("timer", &ColorChanger::timer)
        .Field("image", &ColorChanger::image)
        .Field("animation", &ColorChanger::animation);
}

void ColorChanger::Awake() {
    if (Colors.empty()) engine::Log::Error("ColorChanger has no colours: the image keeps its own", this);
}

void ColorChanger::Update() {
    const float dt = engine::FrameTime::Current().Delta();
    tm -= dt;
    if (tm < 0.0f) NextColor();
    tm2 -= dt;
    if (tm2 < 0.0f) {
        // The integer range leaves out its upper end, hence the + 1 that lets the longest wait
        // occur.
        tm2 = static_cast<float>(engine::Random::Range(kShortestWait, kLongestWait + 1));
        if (engine::ClipPlayer* player = animation.Get()) player->Play();
    }
}

void ColorChanger::NextColor() {
    // Restarts from the full time and drops any overshoot: with timer 2, reaching -0.1 still gives
    // 2 seconds, not 1.9.
    tm = static_cast<float>(timer);
    if (Colors.empty()) return;
    // The index moves on before it is used, so the first colour shown is the second of the list.
    if (++cno >= static_cast<int>(Colors.size()) || cno < 0) cno = 0;
    if (engine::UIImage* target = image.Get()) target->SetColor(Colors[static_cast<size_t>(cno)]);
}
