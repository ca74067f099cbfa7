#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"

namespace engine {
class Object;
}

// A firework show over the interface: copies of the authored fireworks pop up one after another at random
// places, stay 5 s after the last and go. The copies are made by the first show and reused by every later one.
class FestivalFireworks : public engine::Behaviour {
public:
    static constexpr float kSceneSettleSeconds = 5.0f;
    static constexpr float kStep = 0.2f;
    static constexpr float kLinger = 5.0f;
    static constexpr int kHalfWidth = 450;
    static constexpr int kHalfHeight = 250;

    // ---- authored ----
    std::vector<engine::Ref<engine::Object>> fireworkPrefab;
    int32_t fireworkCount = 0;

    // ---- state ----
    // The copies made so far, in making order.
    std::vector<engine::Ref<engine::Object>> fireworks;
    // The last random place drawn.
    engine::Vector2 fireworkTransform;

    static inline engine::Ref<FestivalFireworks> Instance;

    FestivalFireworks() = default;
    FestivalFireworks(const FestivalFireworks& other);

    // The show under the window manager, also a hidden one, opened; an error line when there is none.
    static void Play();
    // Nothing in the first seconds after the scene loaded, while the town still settles.
    void Open();
    engine::Routine FireworkShow();
    engine::Vector2 NewFireworkTransform();

    static void Describe(engine::ClassBuilder<FestivalFireworks>& c);

protected:
    void Awake() override;

private:
    void PlayFromEvent() { Play(); }
    void PlaceAndShow(engine::Object& copy);
};
