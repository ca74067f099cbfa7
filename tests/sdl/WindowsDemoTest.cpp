#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/display/Screen.h"
#include "engine/input/Input.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/platform/FrameStages.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "entities/EntitiesController.h"
#include "entities/EntityBase.h"
#include "entities/components/ComponentMapObjectData.h"
#include "foundation/Extensions.h"
#include "gui/GUIManager.h"
#include "gui/windows/QuitWindow.h"
#include "gui/windows/SampleWindow.h"
#include "player/Player.h"
#include "services/BannerRouterWindow.h"
#include "services/NativeTools.h"
#include "tests/support/GoldenPicture.h"

using namespace engine;

namespace {

constexpr int kWidth = 360, kHeight = 640;
const std::string kGolden = TOWN_FIXTURES_DIR "/render/golden_windows.png";

// The windows demo, drawn by the software renderer at half the phone's size, driven through the pointer and the
// back key as a player drives it.
class WindowsDemoTest : public ::testing::Test {
protected:
    WindowsDemoTest() {
        Screen::SetSize(kWidth, kHeight);
        Input::Reset();
        BannerRouterWindow::downloaded.clear();
        NativeTools::quitRequests = 0;
        FrameStages::Install(runtime, &drawer, &list);
        EXPECT_FALSE(loader.LoadScene("scenes/windows.json").empty());
        Frames(12);
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    }
    ~WindowsDemoTest() override {
        Input::Reset();
        BannerRouterWindow::downloaded.clear();
        NativeTools::quitRequests = 0;
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            runtime.Step(1.0f / 60.0f);
    }
    // A tap on the middle of the demo's button of that name.
    void Tap(const std::string& button) {
        Object* object = runtime.Find("GUI/Buttons/" + button);
        ASSERT_NE(object, nullptr) << button;
        const Vector2 at =
            RectTransformUtility::ScreenRect(*object->GetComponent<RectTransform>(), GUIManager::Camera()).Center();
        Input::PressAt(at);
        Frames(1);
        Input::ReleaseAt(at);
        Frames(1);
    }
    void Back() {
        Input::PressKey(Input::Key::Back);
        Frames(1);
        Input::ReleaseKey(Input::Key::Back);
        Frames(1);
    }

    ResourceLoader content{TOWN_CONTENT_DIR};
    ResourceScope scope{content};
    Runtime runtime;
    SceneDrawer drawer;
    DrawList list;
    SceneLoader loader;
    LogCapture log;
};

TEST_F(WindowsDemoTest, ButtonsOpenWindowsTheBackKeyClosesThemAndThenAsksToLeaveOverTheSampleBanner) {
    auto* normal = GUIManager::GetWindow<NormalWindow>();
    auto* popup = GUIManager::GetWindow<PopupWindow>();
    auto* quit = GUIManager::GetWindow<QuitWindow>();
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(quit, nullptr);
    Tap("Normal");
    EXPECT_TRUE(normal->IsOpened());
    Frames(20);
    Back();
    EXPECT_FALSE(normal->IsOpened());
    Frames(20);
    EXPECT_FALSE(normal->Owner().ActiveSelf()) << "hidden once its Hide clip ended";

    Tap("Popup");
    EXPECT_TRUE(popup->IsOpened());
    Back();
    EXPECT_TRUE(popup->IsOpened()) << "a popup closes only by hand";
    EXPECT_TRUE(quit->IsOpened()) << "with only a popup open, the back key asks to leave";
    ASSERT_TRUE(quit->myFile.has_value());
    EXPECT_EQ(quit->myFile->checksum, "sample");
    EXPECT_EQ(NativeTools::quitRequests, 0);
    quit->QuitButton->Press();
    EXPECT_EQ(NativeTools::quitRequests, 1) << "the quit button leaves";
    quit->closeButton->Press();
    EXPECT_FALSE(quit->IsOpened());
    EXPECT_TRUE(popup->IsOpened());
}

TEST_F(WindowsDemoTest, ANormalWindowOverTheDimBackgroundAndTheVignetteMatchesTheCommittedPicture) {
    Tap("Normal");
    // The normal window's background now covers the buttons.
    GUIManager::OpenWindow<VignetteWindow>();
    ASSERT_TRUE(GUIManager::GetWindow<VignetteWindow>()->IsOpened());
    ASSERT_TRUE(GUIManager::GetWindow<NormalWindow>()->IsOpened());
    Frames(40);
    Image shot = ShootOffscreen(list, kWidth, kHeight);
    ASSERT_EQ(shot.Width(), kWidth);
    ExpectMatchesGolden(shot, kGolden, "golden_windows");
}

TEST_F(WindowsDemoTest, TheDemoTownsSawmillAndFarmOpenTheWindowsTheirLinksBind) {
    Player* own = Player::Current();
    ASSERT_TRUE(own && own->Loaded());
    const auto tap = [&](const char* definition) {
        for (const auto& entity : own->Entities->GetEntities()) {
            if (!entity || entity->name() != definition) continue;
            auto* data = entity->GetData<ComponentMapObjectData>();
            ASSERT_NE(data, nullptr);
            Extensions::Execute(data->OnSelectSecond, true);
            return;
        }
        ADD_FAILURE() << "no " << definition << " in the demo town";
    };
    auto* normal = GUIManager::GetWindow<NormalWindow>();
    auto* popup = GUIManager::GetWindow<PopupWindow>();
    tap("sawmill");
    EXPECT_TRUE(normal->IsOpened()) << "the producers' window";
    EXPECT_FALSE(popup->IsOpened());
    GUIManager::CloseAllWindows(true);
    tap("farm_apple");
    EXPECT_TRUE(popup->IsOpened()) << "the apple farm's window";
    EXPECT_FALSE(normal->IsOpened());
}

}  // namespace
