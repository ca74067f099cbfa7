#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/io/Asset.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "gui/markers/Bubble.h"

// A balloon that rises from its slot; its clips call Reset as it appears and StopBaloon as it goes.
class BalloonBubble : public Bubble {
public:
    static constexpr float kRiseSpeed = 3.0f;

    // The pictures it picks from (authored files).
    std::vector<std::shared_ptr<const engine::Asset>> sprite = std::vector<std::shared_ptr<const engine::Asset>>(3);
    engine::Ref<engine::SpriteRenderer> image;

    // One of the first three pictures, each as likely, and the rise from the start.
    void Reset();
    // The rise ends and the balloon behaviour leaves its object, which stays.
    void StopBaloon();

    static void Describe(engine::ClassBuilder<BalloonBubble>& c) {
        c.Field("sprite", &BalloonBubble::sprite).Field("image", &BalloonBubble::image);
        c.Operation("Reset", &BalloonBubble::Reset).Operation("StopBaloon", &BalloonBubble::StopBaloon);
    }

private:
    engine::Routine MoveUp();
    engine::RoutineHandle rise_;
};
