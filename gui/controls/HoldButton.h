#pragma once

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/routine/Routine.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"

// A button that clicks on the press and keeps clicking while held: after RepeatTimeout, then every
// RepeatInterval, as long as the primary pointer is still down. Lifting the finger or sliding off stops it.
class HoldButton : public engine::Behaviour,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerExitHandler {
public:
    float RepeatTimeout = 1.0f;
    float RepeatInterval = 0.1f;
    engine::UiEvent<> onClick;

    void OnPointerDown(engine::PointerEventData& data) final;
    void OnPointerUp(engine::PointerEventData& data) final;
    void OnPointerExit(engine::PointerEventData& data) final;

    static void Describe(engine::ClassBuilder<HoldButton>& c);

private:
    engine::Routine Repeat();
};
