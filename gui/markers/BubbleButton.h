#pragma once

#include <string>

#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiEvent.h"
#include "gui/markers/Bubble.h"
#include "world/input/IClickable.h"

// A bubble that acts when tapped, on the map (a tap the camera delivers) or through the interface.
class BubbleButton : public Bubble, public IClickable, public engine::IPointerClickHandler {
public:
    // What a tap does; without it the tap goes to the map object the bubble hangs over.
    engine::UiEvent<> onClick;
    // The sound played on a tap; empty for none.
    std::string soundReaction;

    void OnPointerClick(engine::PointerEventData& data) override;
    void OnTap() override;

    static void Describe(engine::ClassBuilder<BubbleButton>& c);

protected:
    bool HasClick() const { return !onClick.Bindings().empty() || onClick.ListenerCount() > 0; }
};
