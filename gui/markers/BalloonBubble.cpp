/*
 * Gives a balloon a random picture and moves it steadily upwards. Reset picks and starts the
 * MoveUp routine, whose handle is kept in rise_ so that a later Reset or StopBaloon can end it.
 */
#include "gui/markers/BalloonBubble.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "engine/routine/Wait.h"
#include "engine/time/Random.h"

REGISTER_CLASS(BalloonBubble, Bubble)

void BalloonBubble::Reset() {
    // A shorter list narrows the choice, and an empty one leaves the current picture alone.
    const int count = static_cast<int>(std::min<size_t>(sprite.size(), 3));
    if (engine::SpriteRenderer* renderer = image.Get(); renderer && count > 0) {
        const auto& picked = sprite[static_cast<size_t>(engine::Random::Range(0, count))];
        renderer->SetSprite(picked ? engine::RenderAssets::SpriteFrom(*picked) : nullptr);
    }
    // Two rises running together would both write the position.
    StopRoutine(rise_);
    rise_ = StartRoutineSafe(this, MoveUp());
}

void BalloonBubble::StopBaloon() {
    StopRoutine(rise_);
    rise_ = {};
    engine::Destroy(this);
}

engine::Routine BalloonBubble::MoveUp() {
    float height = 0.0f;
    GetTransform().SetLocalPosition(engine::Vector3::Zero());
    // The loop has no end of its own; after half a second at speed 3 the height is 1.5.
    while (true) {
        co_await engine::Wait::NextFrame();
        height += kRiseSpeed * Owner().GetRuntime().Time().Delta();
        GetTransform().SetLocalPosition({0.0f, height, 0.0f});
    }
}
