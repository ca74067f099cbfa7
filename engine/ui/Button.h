#pragma once

#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A control that raises its click event when clicked while interactable: the bindings authored in content first,
// then the listeners code added.
class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<>& OnClick() { return onClick_; }
    void OnPointerClick(PointerEventData& data) override;
    // Clicks as a pointer would (for code and tests).
    void Press();

    static void Describe(ClassBuilder<Button>& c);

private:
    UiEvent<> onClick_;
};

}  // namespace engine
