/*
 * Runs one registered window in two forms, a quit prompt or a plain banner. Show sets the form,
 * loads the banner and opens the window only if a file results. Awake wires the buttons once,
 * while OnOpen repeats its work at each opening.
 */
#include "gui/windows/QuitWindow.h"

#include "engine/reflect/ClassRegistry.h"
#include "gui/windows/WindowBackground.h"
#include "player/Player.h"
#include "services/TapjoyVelmora.h"
#include "services/device/NativeTools.h"

REGISTER_CLASS(QuitWindow, BannerRouterWindow)

void QuitWindow::Describe(engine::ClassBuilder<QuitWindow>& c) {
    c.Field("closeButton", &QuitWindow::closeButton)
        .Field("MoreAppsButton", &QuitWindow::MoreAppsButton)
        .Field("QuitTitle", &QuitWindow::QuitTitle)
        .Field("QuitButton", &QuitWindow::QuitButton);
    c.Operation("MoreAppsButtonClick", &QuitWindow::MoreAppsButtonClick);
}

void QuitWindow::Show(bool pShowQuitButton, const std::string& checksum) {
    // Two null players also compare equal, so the pointer is still tested before saving.
    if (pShowQuitButton && Player::Active() == Player::Current()) {
        if (Player* player = Player::Current()) player->Save(true, false);
    }
    QuitWindow* window = GetElement<QuitWindow>();
    // With no window registered a request to quit still goes through; a banner request is dropped.
    if (!window) {
        if (pShowQuitButton) NativeTools::QuitApplication();
        return;
    }
    // Set both ways on every call, since the same window serves both forms and would otherwise
    // keep the last one.
    if (engine::Button* quit = window->QuitButton.Get()) quit->Owner().SetActive(pShowQuitButton);
    if (engine::Object* title = window->QuitTitle.Get()) title->SetActive(pShowQuitButton);
    window->LoadBanner(checksum);
    if (window->myFile)
        window->Open();
    else if (pShowQuitButton)
        NativeTools::QuitApplication();
}

void QuitWindow::Awake() {
    BannerRouterWindow::Awake();
    // The listeners capture this Ref and test it at each click instead of relying on a bare
    // pointer.
    engine::Ref<QuitWindow> self(this);
    if (engine::Button* button = closeButton.Get())
        button->OnClick().AddListener([self] {
            if (QuitWindow* w = self.Get()) w->Close();
        });
    if (engine::Button* button = QuitButton.Get())
        button->OnClick().AddListener([] { NativeTools::QuitApplication(); });
    if (engine::Button* button = MoreAppsButton.Get())
        button->OnClick().AddListener([self] {
            if (QuitWindow* w = self.Get()) w->MoreAppsButtonClick();
        });
}

void QuitWindow::OnOpen() {
    BannerRouterWindow::OnOpen();
    WindowBackground::Show(this, WindowBackground::Mode::Clickable);
    // Read once per opening: offers cached while the window is open do not reveal the button.
    if (engine::Button* button = MoreAppsButton.Get()) button->Owner().SetActive(TapjoyVelmora::OffersCached());
}

void QuitWindow::MoreAppsButtonClick() {
    TapjoyVelmora::ShowOffers();
    Close(false);
}
