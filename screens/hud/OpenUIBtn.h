#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/Button.h"
#include "gui/GUIManager.h"

// A HUD button that opens the window its link names, without an entity: the window finds what it shows itself.
class OpenUIBtn : public engine::Behaviour {
public:
    engine::Ref<engine::Button> infoButton;
    GUIManager::ButtonLink link;

    void OpenUI();

    static void Describe(engine::ClassBuilder<OpenUIBtn>& c);

protected:
    void Awake() override;
};
