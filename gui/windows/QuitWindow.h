#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/Button.h"
#include "services/BannerRouterWindow.h"

// Asks whether to leave the game, over a cross-promotion banner; without its quit button it is a plain banner
// window. With no banner to show, asking to leave leaves at once.
class QuitWindow : public BannerRouterWindow {
public:
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> MoreAppsButton;
    engine::Ref<engine::Object> QuitTitle;
    engine::Ref<engine::Button> QuitButton;

    // Saves first when it asks to leave the own town; opens over a banner (the one with that checksum when
    // given), or, asked to leave with no banner, sends the game to the background.
    static void Show(bool pShowQuitButton, const std::string& checksum);
    // The offer wall, then close.
    void MoreAppsButtonClick();

    static void Describe(engine::ClassBuilder<QuitWindow>& c);

protected:
    void Awake() override;
    void OnOpen() override;
};
