#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gui/windows/WindowBase.h"

// Shows a text about the build and the device, as the settings window's information button asks.
class UISystemInfo : public WindowBase {
public:
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Text> infoText;

    // Opens the registered window with the text.
    static void Show(const std::string& text);

    static void Describe(engine::ClassBuilder<UISystemInfo>& c);

protected:
    void Awake() override;
};
