#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/display/Screen.h"
#include "engine/image/Image.h"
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
#include "gui/UIDialog.h"
#include "gui/windows/QuitWindow.h"
#include "gui/windows/SampleWindow.h"
#include "gui/windows/UIDialogButton.h"
#include "gui/windows/UIDialogProgressbar.h"
#include "player/Player.h"
#include "services/BannerRouterWindow.h"
#include "services/device/NativeTools.h"
#include "tests/support/GoldenPicture.h"

// Last: the X11 header it brings defines macros (None, Status, True) that the game's headers use as names.
#include "tests/support/GameProcess.h"

using namespace engine;

namespace {

constexpr int kWidth = 360, kHeight = 640;
const std::string kGolden = TOWN_FIXTURES_DIR "/render/golden_windows.png";
const std::string kDialogGolden = TOWN_FIXTURES_DIR "/render/golden_dialog_storage.png";

// The windows demo, drawn by the software renderer at half the phone's size, driven through the pointer and the
// back key as a player drives it.
class WindowsDemoTest : public ::testing::Test {
protected:
    WindowsDemoTest() {
        engine::Screen::SetSize(kWidth, kHeight);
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
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            runtime.Step(1.0f / 60.0f);
    }
    // A tap on the middle of the demo's button of that name.
    void Tap(const std::string& button, const std::string& row = "Buttons") {
        Object* object = runtime.Find("GUI/" + row + "/" + button);
        ASSERT_NE(object, nullptr) << button;
        TapAt(CentreOf(*object));
    }
    static Vector2 CentreOf(Object& object) {
        return RectTransformUtility::ScreenRect(*object.GetComponent<RectTransform>(), GUIManager::Camera()).Center();
    }
    void TapAt(Vector2 at) {
        Input::PressAt(at);
        Frames(1);
        Input::ReleaseAt(at);
        Frames(1);
    }
    // The open dialog's parts by the record classes they show, in order; empty while it is closed.
    static std::vector<std::string> DialogParts() {
        std::vector<std::string> kinds;
        UIDialog* dialog = GUIManager::GetWindow<UIDialog>();
        if (!dialog || !dialog->IsOpened()) return kinds;
        for (const UIDialog::TypeLink& link : dialog->existing) {
            const bool shown = link.Prefab && link.Prefab->Owner().ActiveInHierarchy();
            kinds.push_back(shown ? link.DataType.Type()->FullName() : "(hidden)");
        }
        return kinds;
    }
    // The button part showing the open dialog's i-th button record.
    static UIDialogButton* DialogButton(size_t i) {
        UIDialog* dialog = GUIManager::GetWindow<UIDialog>();
        if (!dialog) return nullptr;
        for (const UIDialog::TypeLink& link : dialog->existing)
            if (auto* button = dynamic_cast<UIDialogButton*>(link.Prefab.Get()))
                if (i-- == 0) return button;
        return nullptr;
    }
    static std::string DialogTitle() {
        UIDialog* dialog = GUIManager::GetWindow<UIDialog>();
        return dialog && dialog->titleText ? dialog->titleText->GetText() : std::string();
    }
    bool Logged(const std::string& text) const {
        for (const std::string& line : log.Texts(LogLevel::Info))
            if (line == text) return true;
        return false;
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

// Every form the demo's dialog buttons show, tapped as a player taps them: the dialog opens with the parts of its
// records, and a tap on its first button runs that button's action and closes it.
TEST_F(WindowsDemoTest, EachDialogButtonShowsItsFormAndTheDialogsFirstButtonAnswersATap) {
    struct Form {
        const char* button;
        const char* title;
        std::vector<std::string> parts;
        const char* pressed;  // what the first button's action writes
    };
    const std::string confirm = "UIDialogButton::ButtonConfirm", blue = "UIDialogButton::ButtonBlue",
                      red = "UIDialogButton::ButtonRed", plain = "UIDialogButton::ButtonDefault";
    const Form forms[] = {
        {"Confirmation", "Confirm", {"UIDialog::ItemList", confirm, red}, "confirmed"},
        {"Buy List", "Not enough items", {"UIDialog::ItemListBuy", plain}, "done"},
        {"Storage Bar", "Storage", {"UIDialog::ItemList", "UIDialog::StorageProgressbar", blue, red}, "stored"},
        {"Timer", "Building", {"UIDialog::TimerProgressbar", plain}, "waiting"},
        {"Text Input", "Name your town", {"UIDialog::TextInput", confirm}, "named"},
        {"Video", "Free gems", {"UIDialog::Label", "UIDialog::VideoButton", red}, "no video"},
    };
    auto* dialog = GUIManager::GetWindow<UIDialog>();
    ASSERT_NE(dialog, nullptr);
    for (const Form& form : forms) {
        SCOPED_TRACE(form.button);
        Tap(form.button, "Dialog Buttons");
        Frames(30);  // the show clip ends
        ASSERT_TRUE(dialog->IsOpened());
        EXPECT_EQ(DialogTitle(), form.title);
        EXPECT_EQ(DialogParts(), form.parts);
        if (std::string(form.button) == "Timer") {
            auto* bar = dynamic_cast<UIDialogProgressbar*>(dialog->existing[0].Prefab.Get());
            ASSERT_NE(bar, nullptr);
            EXPECT_NE(bar->currentTimer, nullptr) << "the timer runs while it shows";
            EXPECT_TRUE(bar->SpeedUpButton->Owner().ActiveInHierarchy());
        }
        UIDialogButton* first = DialogButton(0);
        ASSERT_NE(first, nullptr);
        TapAt(CentreOf(first->Button->Owner()));
        EXPECT_TRUE(Logged(std::string("Dialog demo: ") + form.pressed));
        EXPECT_FALSE(dialog->IsOpened());
        Frames(30);  // the hide clip ends
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// The button that queues two dialogs at once: the second waits, however long the first stays open, and comes up
// on its own once the first is closed.
TEST_F(WindowsDemoTest, TwoQueuedDialogsComeOneAfterTheOther) {
    auto* dialog = GUIManager::GetWindow<UIDialog>();
    ASSERT_NE(dialog, nullptr);
    Tap("Two Queued", "Dialog Buttons");
    EXPECT_FALSE(dialog->IsOpened()) << "a queued dialog waits for the queue's look";
    Frames(10);
    ASSERT_TRUE(dialog->IsOpened());
    EXPECT_EQ(DialogTitle(), "First");
    Frames(120);
    EXPECT_EQ(DialogTitle(), "First") << "the second waits while the first is open";
    TapAt(CentreOf(DialogButton(0)->Button->Owner()));
    EXPECT_TRUE(Logged("Dialog demo: next"));
    EXPECT_FALSE(dialog->IsOpened());
    Frames(10);
    ASSERT_TRUE(dialog->IsOpened());
    EXPECT_EQ(DialogTitle(), "Second");
    EXPECT_EQ(DialogParts(), (std::vector<std::string>{"UIDialog::ItemList", "UIDialogButton::ButtonBlue"}));
    TapAt(CentreOf(DialogButton(0)->Button->Owner()));
    EXPECT_TRUE(Logged("Dialog demo: second seen"));
    Frames(30);
    EXPECT_FALSE(dialog->IsOpened()) << "nothing else was queued";
}

// The storage dialog: a list of arriving planks, the bar with its fill and addition, and two buttons.
TEST_F(WindowsDemoTest, TheStorageDialogMatchesTheCommittedPicture) {
    Tap("Storage Bar", "Dialog Buttons");
    Frames(40);
    ASSERT_TRUE(GUIManager::GetWindow<UIDialog>()->IsOpened());
    ExpectMatchesGolden(ShootOffscreen(list, kWidth, kHeight), kDialogGolden, "golden_dialog_storage");
}

// The back key on the shipped dialog: a dialog refused by a veto leaves nothing behind, and the next one, closed by
// the back key, runs its own cancel action and then its close-marked button, never the red one.
TEST_F(WindowsDemoTest, TheBackKeyRunsTheDialogsCancelAndCloseButtonsButNothingOfARefusedOne) {
    auto* dialog = GUIManager::GetWindow<UIDialog>();
    ASSERT_NE(dialog, nullptr);
    std::vector<std::string> ran;
    const auto note = [&ran](std::string what) { return [&ran, what] { ran.push_back(what); }; };
    auto veto = dialog->CanOpen.Subscribe([] { return false; });
    UIDialog::Show("Refused", note("refused cancel"),
                   {std::make_shared<UIDialogButton::ButtonBlue>("x", note("refused button"), true)});
    ASSERT_FALSE(dialog->IsOpened());
    dialog->CanOpen.Unsubscribe(veto);
    UIDialog::Show("Shown", note("cancel"),
                   {std::make_shared<UIDialogButton::ButtonRed>("red", note("red")),
                    std::make_shared<UIDialogButton::ButtonBlue>("kept", note("close button"), true)});
    Frames(30);
    ASSERT_TRUE(dialog->IsOpened());
    Back();
    EXPECT_FALSE(dialog->IsOpened());
    EXPECT_EQ(ran, (std::vector<std::string>{"cancel", "close button"}));
    EXPECT_FALSE(GUIManager::GetWindow<QuitWindow>()->IsOpened()) << "the key closed the dialog and asked nothing";
}

// The same taps on the game itself, `town_game --scene windows` in a window on a virtual display, as a player's
// clicks: every form's button, then the dialog's first button, then the button that queues two dialogs and the
// first one's button. The points come from the demo laid out here at the window's size. The game's log holds each
// pressed button's line in turn, and the picture at the end shows the second queued dialog with its blue button
// where the first one's plain button was: had both come at once, the second would have replaced the first, the
// click would have closed it and no "next" would stand in the log.
TEST_F(WindowsDemoTest, TheGameInAWindowShowsEveryDialogFormAndTheQueuedPairOneAfterTheOther) {
    struct Pixel {
        int x, y;
    };
    const auto pixel = [](Vector2 at) {
        return Pixel{static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(kHeight - at.y))};
    };
    // Each click with the line it makes the game log, if any: the next click waits for it, so a game slowed by
    // a busy machine is not clicked ahead of its dialogs.
    struct Click {
        Pixel at;
        const char* logs;
    };
    std::vector<Click> clicks;
    const auto click = [&](Vector2 at, const char* logs = nullptr) {
        clicks.push_back({pixel(at), logs});
        TapAt(at);
    };
    const std::pair<const char*, const char*> forms[] = {{"Confirmation", "confirmed"}, {"Buy List", "done"},
                                                         {"Storage Bar", "stored"},     {"Timer", "waiting"},
                                                         {"Text Input", "named"},       {"Video", "no video"}};
    for (const auto& [form, logs] : forms) {
        click(CentreOf(*runtime.Find(std::string("GUI/Dialog Buttons/") + form)));
        Frames(30);
        ASSERT_NE(DialogButton(0), nullptr) << form;
        click(CentreOf(DialogButton(0)->Button->Owner()), logs);
        Frames(30);
    }
    click(CentreOf(*runtime.Find("GUI/Dialog Buttons/Two Queued")));
    Frames(10);
    ASSERT_EQ(DialogTitle(), "First");
    click(CentreOf(DialogButton(0)->Button->Owner()), "next");
    Frames(10);
    ASSERT_EQ(DialogTitle(), "Second");
    const Vector2 blueAt = CentreOf(DialogButton(0)->Button->Owner()) - Vector2(35, 0);
    const Pixel blue = pixel(blueAt);
    ASSERT_FALSE(Logged("Dialog demo: second seen"));

    testsupport::GameProcess game;
    std::string why;
    if (!game.StartDisplay(why)) GTEST_SKIP() << why;
    const std::string shot = (game.DataFolder() / "dialogs.png").string();
    ASSERT_GT(game.StartGame({"--scene", "windows", "--window", "360x640", "--screenshot", shot}, true), 0);
    const ::Window window = game.GameWindow();
    ASSERT_NE(window, 0u);
    game.OnDisplay([&](Display* display) {
        // Long enough for the show clip to end and, after the first queued dialog, for the second to come.
        for (const Click& next : clicks) {
            testsupport::GameProcess::Click(display, window, next.at.x, next.at.y);
            const std::string line = next.logs ? std::string("info: Dialog demo: ") + next.logs + "\n" : "";
            for (int tries = 0; next.logs && tries < 300 && game.GameErrors().find(line) == std::string::npos; ++tries)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        }
    });
    const pid_t pid = game.Pid();
    ::kill(pid, SIGHUP);
    EXPECT_EQ(testsupport::Wait(pid, std::chrono::seconds(120)), 0);

    const std::string errors = game.GameErrors();
    size_t from = 0;
    for (const char* pressed : {"confirmed", "done", "stored", "waiting", "named", "no video", "next"}) {
        const size_t at = errors.find(std::string("info: Dialog demo: ") + pressed + "\n", from);
        EXPECT_NE(at, std::string::npos) << pressed << " after the earlier ones in\n" << errors;
        if (at != std::string::npos) from = at;
    }
    EXPECT_EQ(errors.find("Dialog demo: second seen"), std::string::npos);
    EXPECT_EQ(errors.find("error: "), std::string::npos) << errors;
    auto picture = Image::Load(shot);
    ASSERT_TRUE(picture);
    const uint8_t* button = picture->At(blue.x, blue.y);
    EXPECT_GT(button[2], button[0] + 60) << "the second dialog's blue button, not the first one's plain one: "
                                         << int(button[0]) << "," << int(button[1]) << "," << int(button[2]);
}

}  // namespace
