#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"

// The tutorial's window. So far it only holds the speech-bubble template for everyone who speaks.
class UITutorialInterface : public engine::Behaviour {
public:
    // The speech-bubble template: a BubbleDialog on its root. Class-wide, set from the window as it wakes.
    static inline engine::Ref<engine::Object> DialogBubblePrefab;

    // The authored template (authored as "DialogBubblePrefab").
    engine::Ref<engine::Object> dialogBubblePrefab;

    static void Describe(engine::ClassBuilder<UITutorialInterface>& c) {
        c.Field("DialogBubblePrefab", &UITutorialInterface::dialogBubblePrefab);
    }

protected:
    void Awake() override { DialogBubblePrefab = dialogBubblePrefab; }
};
