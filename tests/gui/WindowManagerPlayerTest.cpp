/*
 * Sends the back key, banner requests and profile loads to a set of registered windows and checks
 * which of them stay open. Back presses the key in the input layer, the runtime's hook begins the
 * input frame, and the window manager reacts within that frame. Besides the windows, the tests
 * read the number of saves, counted in the fixture, and the quit requests and banner events, which
 * are static. The constructor and destructor therefore clear the static ones, so that no test sees
 * the counts of another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../player/PlayerFixture.h"
#include "WindowTestWindows.h"
#include "engine/input/Input.h"
#include "gui/GUIManager.h"
#include "gui/windows/QuitWindow.h"
#include "player/Players.h"
#include "services/BannerRouterWindow.h"
#include "services/TapjoyVelmora.h"
#include "services/device/NativeTools.h"
#include "tests/support/Windows.h"
#include "world/GameCamera.h"
#include "world/views/EntityFarmView.h"

using namespace windowtest;
using testsupport::AddWindow;

namespace {

// The window manager with the own player: the back key, the quit window and the profile's later loads.
class WindowManagerPlayerTest : public PlayerFixture {
protected:
    WindowManagerPlayerTest() {
        // The back key reaches the frame as the game's input stage hands it on.
        engine::Input::Reset();
        runtime->SetInputHook([] { engine::Input::BeginFrame(); });
        quit = AddWindow<QuitWindow>("Quit");
        plain = AddWindow<WinA>("Plain");
        popup = AddWindow<WinB>("Popup");
        // A popup that closes with the others.
        popup->settings = WindowSettings::NoCloseallOnOpen | WindowSettings::HideDarkBack;
        manual = AddWindow<WinC>("Manual");
        // Marked to close by hand only, this window shows the difference between Back, which
        // leaves it open, and a later profile load, which closes it.
        manual->settings = WindowSettings::ManualCloseOnly | WindowSettings::NoCloseallOnOpen;
        BannerRouterWindow::downloaded.clear();
        BannerRouterWindow::sentEvents.clear();
        NativeTools::quitRequests = 0;
        // Counts saves of whichever player, as the handler doesn't look at its argument.
        saves = Player::OnSaved.Subscribe([this](Player*) { ++saved; });
    }
    ~WindowManagerPlayerTest() override {
        BannerRouterWindow::downloaded.clear();
        BannerRouterWindow::sentEvents.clear();
        NativeTools::quitRequests = 0;
        TapjoyVelmora::offersCached = false;
        TapjoyVelmora::offersShown = 0;
        // The restriction test leaves the camera blocked by its tutorial object, so the block is
        // lifted here for the next test.
        GameCamera::Unblock(true);
        engine::Input::Reset();
        EntityFarmView::CurrentMode(EntityFarmView::Mode::Normal);
    }

    // One frame with the key down and one with it up, so that a second call in the same test
    // counts as a new press.
    void Back() {
        engine::Input::PressKey(engine::Input::Key::Back);
        Frames(1);
        engine::Input::ReleaseKey(engine::Input::Key::Back);
        Frames(1);
    }
    // A downloaded banner is what makes leaving open the quit window; with none, the game saves
    // and quits without asking.
    static void Banner() { BannerRouterWindow::downloaded = {{"c1", "art/banner_sample.png"}}; }

    QuitWindow* quit = nullptr;
    WinA* plain = nullptr;
    WinB* popup = nullptr;
    WinC* manual = nullptr;
    int saved = 0;
    Callback<void(Player*)>::Token saves;
};

TEST_F(WindowManagerPlayerTest, BackWithOnlyPopupsOpenClosesThemAndAsksToLeave) {
    MakeLoadedPlayer();
    Banner();
    popup->Open();
    manual->Open();
    // Popups don't use up the key: the same press closes the popup and goes on to the quit window.
    Back();
    EXPECT_FALSE(popup->IsOpened());
    EXPECT_TRUE(manual->IsOpened()) << "a window that only closes by hand stays";
    EXPECT_TRUE(quit->IsOpened());
    EXPECT_EQ(saved, 1) << "the profile is saved before asking";
    ASSERT_TRUE(quit->myFile.has_value());
    EXPECT_EQ(quit->myFile->checksum, "c1");
    EXPECT_TRUE(quit->QuitTitle.Get() == nullptr || quit->QuitTitle->ActiveSelf());
}

TEST_F(WindowManagerPlayerTest, BackWithAWindowOpenOnlyClosesIt) {
    MakeLoadedPlayer();
    Banner();
    plain->Open();
    // An ordinary window does use up the key. A banner is ready, so the quit window could have
    // opened, yet nothing is saved and nothing asks to leave.
    Back();
    EXPECT_FALSE(plain->IsOpened());
    EXPECT_FALSE(quit->IsOpened());
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(NativeTools::quitRequests, 0);
}

TEST_F(WindowManagerPlayerTest, BackWhileTheInterfaceIsRestrictedOnlyClosesTheClosableWindows) {
    MakeLoadedPlayer();
    Banner();
    engine::Object* tutorial = engine::Object::Create("Tutorial");
    GameCamera::Block(tutorial, GameCamera::Restrictions::UI);
    // The first press finds no window to close and still must not reach the quit window; the
    // second closes the popup and stops there as well.
    Back();
    EXPECT_FALSE(quit->IsOpened()) << "also when none is open";
    popup->Open();
    Back();
    EXPECT_FALSE(popup->IsOpened());
    EXPECT_FALSE(quit->IsOpened());
    EXPECT_EQ(saved, 0);
}

TEST_F(WindowManagerPlayerTest, BackWithNoBannerSavesAndLeavesWithoutAWindow) {
    MakeLoadedPlayer();
    Back();
    EXPECT_FALSE(quit->IsOpened());
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(NativeTools::quitRequests, 1);
}

TEST_F(WindowManagerPlayerTest, ABannerWindowWithoutTheQuitButtonNeitherSavesNorLeaves) {
    MakeLoadedPlayer();
    QuitWindow::Show(false, "");
    EXPECT_FALSE(quit->IsOpened()) << "no banner, nothing happens";
    EXPECT_EQ(NativeTools::quitRequests, 0);
    // Two banners are needed for the opening to have another one to move to: asked for with c2,
    // the window ends up on c1, and the event names the banner really shown.
    BannerRouterWindow::downloaded = {{"c1", "art/banner_sample.png"}, {"c2", "art/banner_sample.png"}};
    TapjoyVelmora::offersCached = true;
    QuitWindow::Show(false, "c2");
    EXPECT_TRUE(quit->IsOpened());
    EXPECT_EQ(saved, 0);
    ASSERT_TRUE(quit->myFile.has_value());
    EXPECT_NE(quit->myFile->checksum, "c2") << "opening shows a banner other than the current one";
    const std::vector<BannerRouterWindow::SentEvent> sent = {{"BANNER_SHOW", quit->myFile->checksum}};
    EXPECT_EQ(BannerRouterWindow::sentEvents, sent);
    // With offers cached, the button shows them once and closes the window.
    quit->MoreAppsButtonClick();
    EXPECT_EQ(TapjoyVelmora::offersShown, 1);
    EXPECT_FALSE(quit->IsOpened());
}

TEST_F(WindowManagerPlayerTest, BackInAFriendsTownWithNothingOpenGoesHome) {
    StartGameServer();
    StoreProfile(0, Profile("5", "local"));
    Player* own = MakePlayer(AllHolders());
    Frames(5);
    Players* players = engine::Object::Create("Players")->AddComponent<Players>();
    PutOnServer("anna", Profile("12", "anna"));
    players->LoadFriend("anna", "Anna");
    ASSERT_TRUE(FramesUntil([&] { return !players->isLoading; }));
    Frames(2);
    // Makes sure that another player's town is really active; otherwise the last check would hold
    // without Back doing anything.
    ASSERT_NE(Player::Active(), own);
    // With a banner ready the quit window could open, so its staying closed shows that going home
    // comes first.
    Banner();
    Back();
    EXPECT_FALSE(quit->IsOpened());
    ASSERT_TRUE(FramesUntil([&] { return !players->isLoading; }));
    EXPECT_EQ(Player::Active(), own);
}

TEST_F(WindowManagerPlayerTest, ALaterLoadOfTheOwnProfileClosesEvenManualWindows) {
    engine::Object* owner = engine::Object::Create("Owner");
    // Hidden before the first load, so that the check below can see the load bring the interface
    // back.
    GUIManager::SetUIHidden(true, owner);
    manual->Open();
    Player* own = MakePlayer(AllHolders());
    Frames(5);
    ASSERT_TRUE(own->Loaded());
    EXPECT_TRUE(manual->IsOpened()) << "the first load leaves the windows";
    EXPECT_FALSE(GUIManager::IsUIHidden()) << "every load shows the main interface again";

    // The same player loads a second time, and this load closes even the window that the first one
    // left open.
    own->Load(std::nullopt, false);
    Frames(5);
    EXPECT_FALSE(manual->IsOpened());
}

}  // namespace
