#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"

class RouletteReward;
namespace engine {
class Text;
class UIImage;
}  // namespace engine

// One sector of the roulette wheel: its object stands at the edge of its wedge (where the wheel's geometry reads
// it) and shows the prize of its place in the roulette settings.
class UIRouletteSector : public engine::Behaviour {
public:
    engine::Ref<engine::UIImage> icon;
    engine::Ref<engine::Text> text;
    // The prize shown, one of the roulette settings' list; none before the wheel was first filled.
    RouletteReward* myItem = nullptr;

    // The sector under the pointer.
    static inline engine::Ref<UIRouletteSector> CurrentlySelected;

    UIRouletteSector() = default;
    UIRouletteSector(const UIRouletteSector& other) : engine::Behaviour(other), icon(other.icon), text(other.text) {}

    void Init(RouletteReward* reward);
    // The sector under the pointer keeps its look.
    void Colorize(engine::Color /*color*/) {}

    static void Describe(engine::ClassBuilder<UIRouletteSector>& c);
};
