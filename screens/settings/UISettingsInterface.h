#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/ui/Button.h"
#include "gui/windows/WindowBase.h"
#include "world/views/ModeSwitcher.h"

// The settings a player changes once: sound and music, the social-network login, the game's group page, the
// privacy page, the build and device report, and the issue report by mail. The switches show the sound
// manager's and the social layer's state at every opening; the window keeps no state of its own.
class UISettingsInterface : public WindowBase {
public:
    engine::Ref<engine::Button> closeButton;
    // Look 0 is on, look 1 off; each sits on an object with a button.
    engine::Ref<ModeSwitcher> soundButton;
    engine::Ref<ModeSwitcher> musicButton;
    // Its object may carry looks: 1 logged in, 0 logged out.
    engine::Ref<engine::Button> facebookButton;
    engine::Ref<engine::Button> forumButton;
    engine::Ref<engine::Button> helpButton;
    engine::Ref<engine::Button> policyButton;
    engine::Ref<engine::Button> infoButton;

    // Opens the registered window; bound in the authored interface.
    static void Show();
    // The switches from the present settings and login.
    void Init();
    void InitFbButton();
    // The game's group page on the social network.
    void Forums();
    void OpenPolicy();
    // Asks the player to describe the problem, then opens the report mail with what was typed.
    static void Help();
    // Opens a mail message to the help address through the device bridge: the subject names the own player's
    // user id; the body holds the additional text, the last load error, the save blockers, the device report and
    // the raw Base64 text of the stored save. Nothing is sent or stored by the game itself, and neither the link
    // nor the body is logged: they hold the whole save and the device's ids.
    static void MakeReport(const std::string& additionalInfo);

    static void Describe(engine::ClassBuilder<UISettingsInterface>& c);

protected:
    void Awake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void Login();
    void SwitchSound();
    void SwitchMusic();
    void ShowSystemInfo();
};
