#pragma once

#include <cstdint>

#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"
#include "engine/reflect/ClassBuilder.h"
#include "foundation/EnumInfo.h"
#include "scripting/tutorial/TutorialAction.h"

// Puts the tutorial's pointer on its current targets: an arrow, a hand path or a frame, owned by the root so
// that each running tutorial shows one at a time. The pointer stays after the stage until another replaces it,
// a Hide stage removes it, its targets go or the root stops.
class TutorialActionArrow : public TutorialAction {
public:
    enum class Mode : uint8_t {
        FirstEntity = 0,
        FirstUI = 1,
        UI2Entity = 2,
        Entity2UI = 3,
        Hide = 4,
        UIs = 5,
        Entities = 6,
        SwapClear = 7,
        FrameUI = 8,
        FrameEntity = 9,
    };

    Mode ArrowMode = Mode::FirstEntity;
    // The pointer's offset; the pointer service grows it with an entity's size.
    engine::Vector3 Side;
    // The frame's margins: left, bottom, right, top.
    engine::Vector4 Padding;
    // Degrees about the screen's axis, for arrows and frames.
    float ArrowRotation = 0.0f;

    // For code that adds the stage at run time.
    TutorialActionArrow* Set(Mode mode, engine::Vector3 side, float rotation);

    static void Describe(engine::ClassBuilder<TutorialActionArrow>& c);

protected:
    void Begin() override;

private:
    void Show(const engine::Trackable* owner);
};

ENUM_NAMES(TutorialActionArrow::Mode, FirstEntity, FirstUI, UI2Entity, Entity2UI, Hide, UIs, Entities, SwapClear,
           FrameUI, FrameEntity)
