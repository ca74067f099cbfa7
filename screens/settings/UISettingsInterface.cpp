/*
 * Binds the settings buttons to actions and redraws the switches from the state held by
 * SoundManager and SocialManager. The close, info, login, sound and music buttons are wired in
 * Awake, while the forum, help and policy buttons are wired at each opening and unwired at each
 * closing. A tap on a sound or music switch changes the manager first and then redraws from it.
 * The help path runs from a dialog through a shared string into MakeReport, which builds a mail
 * link and passes it to NativeTools.
 */
#include "screens/settings/UISettingsInterface.h"

#include <memory>
#include <vector>

#include "engine/io/PreferenceStore.h"
#include "engine/log/Log.h"
#include "foundation/BundleManager.h"
#include "foundation/CurrentBundle.h"
#include "foundation/StringUtils.h"
#include "gui/GUIManager.h"
#include "gui/Language.h"
#include "gui/UIDialog.h"
#include "player/Player.h"
#include "services/SocialManager.h"
#include "services/device/NativeTools.h"
#include "services/device/UISystemInfo.h"
#include "visuals/SoundManager.h"

REGISTER_CLASS(UISettingsInterface, WindowBase)

void UISettingsInterface::Describe(engine::ClassBuilder<UISettingsInterface>& c) {
    c.Field("closeButton", &UISettingsInterface::closeButton)
        .Field("soundButton", &UISettingsInterface::soundButton)
        .Field("musicButton", &UISettingsInterface::musicButton)
        .Field("facebookButton", &UISettingsInterface::facebookButton)
        .Field("forumButton", &UISettingsInterface::forumButton)
        .Field("helpButton", &UISettingsInterface::helpButton)
        .Field("policyButton", &UISettingsInterface::policyButton)
        .Field("infoButton", &UISettingsInterface::infoButton);
    c.Operation("Forums", &UISettingsInterface::Forums).Operation("OpenPolicy", &UISettingsInterface::OpenPolicy);
}

namespace {

// A listener that reaches the window only while it lives.
template <class F>
void Listen(engine::Button* button, UISettingsInterface* window, F what) {
    if (!button) return;
    // The listener captures a Ref and not the raw pointer, so a tap arriving after the window is
    // gone does nothing instead of using a dead object.
    engine::Ref<UISettingsInterface> self(window);
    button->OnClick().AddListener([self, what] {
        if (UISettingsInterface* live = self.Get()) (live->*what)();
    });
}

// The switch's button is looked up on the same object as its looks. A null result, from missing
// looks or a missing button, is fine because Listen skips it.
engine::Button* ButtonOf(ModeSwitcher* looks) {
    return looks ? looks->GetComponent<engine::Button>() : nullptr;
}

// Look 0 is on, look 1 off.
void ShowSwitch(ModeSwitcher* looks, bool on) {
    if (looks) looks->Mode(on ? 0 : 1);
}

}  // namespace

void UISettingsInterface::Awake() {
    WindowBase::Awake();
    Listen(closeButton.Get(), this, &UISettingsInterface::CloseAll);
    Listen(infoButton.Get(), this, &UISettingsInterface::ShowSystemInfo);
    Listen(facebookButton.Get(), this, &UISettingsInterface::Login);
    Listen(ButtonOf(soundButton.Get()), this, &UISettingsInterface::SwitchSound);
    Listen(ButtonOf(musicButton.Get()), this, &UISettingsInterface::SwitchMusic);
}

void UISettingsInterface::Show() {
    GUIManager::OpenWindow<UISettingsInterface>();
}

// What is bound here must be what OnClose clears. RemoveAllListeners drops every listener of those
// three buttons, so one added to them in Awake would be lost after the first closing.
void UISettingsInterface::OnOpen() {
    InitFbButton();
    Listen(forumButton.Get(), this, &UISettingsInterface::Forums);
    // Help is static and needs no window, so it cannot go through Listen, which calls a member on
    // a live instance.
    if (engine::Button* help = helpButton.Get()) help->OnClick().AddListener([] { Help(); });
    Listen(policyButton.Get(), this, &UISettingsInterface::OpenPolicy);
    Init();
}

void UISettingsInterface::OnClose() {
    // Each opening binds the link buttons again, so each acts once per tap however often the window opened.
    for (engine::Button* button : {forumButton.Get(), helpButton.Get(), policyButton.Get()})
        if (button) button->OnClick().RemoveAllListeners();
}

void UISettingsInterface::Init() {
    ShowSwitch(soundButton.Get(), SoundManager::sfx());
    ShowSwitch(musicButton.Get(), SoundManager::music());
    InitFbButton();
}

void UISettingsInterface::InitFbButton() {
    engine::Button* login = facebookButton.Get();
    if (!login) return;
    if (auto* looks = login->GetComponent<ModeSwitcher>()) looks->Mode(SocialManager::facebookLoggedIn ? 1 : 0);
}

void UISettingsInterface::Login() {
    if (SocialManager::facebookLoggedIn) {
        SocialManager::FacebookLogout();
        InitFbButton();
    } else {
        // Close below runs without waiting for the login's answer, so the callback holds a Ref and
        // redraws the button only if the window still exists.
        engine::Ref<UISettingsInterface> self(this);
        SocialManager::FacebookLogin([self] {
            if (UISettingsInterface* window = self.Get()) window->InitFbButton();
        });
    }
    Close();
}

void UISettingsInterface::SwitchSound() {
    SoundManager::ToggleSound(!SoundManager::sfx());
    // The look is read back from the manager and not from the value requested, so the switch shows
    // what the manager really holds.
    ShowSwitch(soundButton.Get(), SoundManager::sfx());
}

void UISettingsInterface::SwitchMusic() {
    SoundManager::ToggleMusic(!SoundManager::music());
    ShowSwitch(musicButton.Get(), SoundManager::music());
}

void UISettingsInterface::ShowSystemInfo() {
    UISystemInfo::Show(CurrentBundle::fullInfo());
}

void UISettingsInterface::Forums() {
    SocialManager::OpenGroupFBApp();
}

void UISettingsInterface::OpenPolicy() {
    const std::string link = BundleManager::PrivacyLink();
    if (link.empty()) {
        engine::Log::Error("The privacy page cannot open: no address is set", this);
        return;
    }
    NativeTools::OpenURL(link);
}

void UISettingsInterface::Help() {
    // Both dialog callbacks outlive this function, so they share ownership of the text: the input
    // writes it and the button reads it. If nothing was typed it stays empty, and MakeReport then
    // uses its "Game data" subject.
    auto typed = std::make_shared<std::string>();
    std::vector<UIDialog::Record> records{
        std::make_shared<UIDialog::TextInput>(Language::Get("report_write"),
                                              [typed](const std::string& text) { *typed = text; }),
        std::make_shared<UIDialogButton::ButtonDefault>(Language::Get("continue"), [typed] { MakeReport(*typed); })};
    UIDialog::Show(Language::Get("rate_report"), nullptr, std::move(records));
}

void UISettingsInterface::MakeReport(const std::string& additionalInfo) {
    // The save is read as stored under slot key 0, not built from the live player, so the report
    // works without a player too; the user id is then empty.
    const std::string data = engine::PreferenceStore::Current().GetString(Player::SlotKey(0));
    Player* player = Player::Current();
    const std::string userId = player ? player->UserId() : std::string();
    std::string subject;
    std::string body;
    if (additionalInfo.empty()) {
        subject = "Game data from " + userId;
    } else {
        subject = "Issue report from " + userId;
        // Typing "Coins lost" gives the subject "Issue report from" plus the id, and a body that
        // starts with "Coins lost" and a blank line, ahead of the diagnostics.
        body = additionalInfo + "\n\n";
    }
    if (player && !player->LastLoadError.empty()) body += "Last Load Error:\n" + player->LastLoadError + "\n";
    if (player) {
        const std::string blockers = player->GetSaveBlockerList();
        if (!blockers.empty()) body += blockers + "\n";
    }
    body += CurrentBundle::fullInfo() + "\n" + data;
    // Subject and body are escaped separately, after assembly. An unescaped "&" in the typed text
    // would end the body early and start another mail field, and line breaks would not survive in
    // the link.
    NativeTools::OpenURL("mailto:" + BundleManager::HelpEmail() + "?subject=" + StringUtils::EscapeURL(subject) +
                         "&body=" + StringUtils::EscapeURL(body));
}
