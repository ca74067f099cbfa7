#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIImage.h"

// A check box: every click turns its tick on or off.
class CheckBoxButton : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    engine::Ref<engine::UIImage> checkImage;

    // Whether the tick shows.
    bool Active() const;
    void Active(bool value);

    void OnPointerClick(engine::PointerEventData& data) override;

    static void Describe(engine::ClassBuilder<CheckBoxButton>& c);
};
