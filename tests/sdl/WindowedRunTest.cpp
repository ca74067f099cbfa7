#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/image/Image.h"
#include "engine/io/SqlitePreferenceStore.h"

extern char** environ;

// The game itself, built with the sanitizers, headless and in a window on a virtual display: every way a person
// ends a run (the frames run out, the terminal closes, the window is destroyed by another program) ends it with exit
// code 0, after the quit save, and without a leak report.
namespace {

using namespace std::chrono_literals;

std::optional<std::string> FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return std::nullopt;
}

int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
    std::vector<char*> argv, envp;
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    return pid;
}

// The child's exit code, or -1 when it did not end in time (it is then killed) or ended by a signal.
int Wait(pid_t pid, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(50ms);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The game as a process of its own, with a data folder of its own.
class GameProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "town-run-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        data_ = pattern;
    }

    void TearDown() override {
        // A test that stopped early leaves no game behind.
        if (game_ > 0 && ::waitpid(game_, nullptr, WNOHANG) == 0) {
            ::kill(game_, SIGKILL);
            ::waitpid(game_, nullptr, 0);
        }
        if (xvfb_ > 0) {
            ::kill(xvfb_, SIGTERM);
            Wait(xvfb_, 10s);
        }
        std::error_code ec;
        if (!data_.empty()) std::filesystem::remove_all(data_, ec);
    }

    // A virtual display for the game's window; false, with the reason, when there is none.
    bool StartDisplay(std::string& why) {
        const auto xvfb = FindProgram("Xvfb");
        if (!xvfb) {
            why = "no virtual display: Xvfb is not installed (Debian package xvfb)";
            return false;
        }
        int pipe[2];
        if (::pipe(pipe) != 0) return false;
        // Xvfb picks a free display itself and writes its number to the pipe once it is ready.
        xvfb_ = Spawn({*xvfb, "-displayfd", std::to_string(pipe[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                      {});
        ::close(pipe[1]);
        std::string number;
        char c;
        while (::read(pipe[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(pipe[0]);
        if (xvfb_ < 0 || number.empty()) {
            why = "no virtual display: Xvfb did not start";
            return false;
        }
        display_ = ":" + number;
        return true;
    }

    pid_t StartGame(const std::vector<std::string>& arguments) {
        std::vector<std::string> argv{TOWN_GAME_PATH};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=") ||
                entry.starts_with("TOWN_DATA_DIR=") || entry.starts_with("SDL_"))
                continue;
            environment.push_back(entry);
        }
        if (!display_.empty()) environment.push_back("DISPLAY=" + display_);
        environment.push_back("TOWN_DATA_DIR=" + data_.string());
        environment.push_back("SDL_AUDIODRIVER=dummy");
        // Run by hand rather than by ctest, the test still gives the game the ci preset's suppressions.
        if (!std::getenv("LSAN_OPTIONS"))
            environment.push_back("LSAN_OPTIONS=suppressions=" + std::string(TOWN_SOURCE_DIR) +
                                  "/tests/lsan.supp:print_suppressions=0");
        game_ = Spawn(argv, environment);
        return game_;
    }

    // Waits until the game's window is on the display.
    Window GameWindow() {
        Display* display = XOpenDisplay(display_.c_str());
        if (!display) return 0;
        // The game makes and drops windows of its own while it starts (SDL probes the display's GL with one), so a
        // window listed here may be gone by the time its name is asked.
        const XErrorHandler previous = XSetErrorHandler(IgnoreXError);
        Window found = 0;
        for (int tries = 0; tries < 400 && !found; ++tries) {
            Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
            unsigned count = 0;
            if (XQueryTree(display, root, &root, &parent, &children, &count)) {
                for (unsigned i = 0; i < count && !found; ++i) {
                    char* name = nullptr;
                    if (XFetchName(display, children[i], &name) && name) {
                        if (std::string(name) == "Town") found = children[i];
                        XFree(name);
                    }
                }
                if (children) XFree(children);
            }
            if (!found) std::this_thread::sleep_for(50ms);
        }
        XCloseDisplay(display);
        XSetErrorHandler(previous);
        // The window stands before the first frame and the profile's load; on a machine busy with other tests
        // half a second, and once even two and a half, was seen to end the run while it still loaded (which
        // rightly writes no quit save).
        std::this_thread::sleep_for(4000ms);
        return found;
    }

    // Runs the action on a connection of its own to the game's display, X errors ignored, and waits until the
    // display has taken in what it sent.
    template <class Action>
    void OnDisplay(Action&& action) {
        Display* display = XOpenDisplay(display_.c_str());
        ASSERT_NE(display, nullptr);
        const XErrorHandler previous = XSetErrorHandler(IgnoreXError);
        action(display);
        XSync(display, False);
        XCloseDisplay(display);
        XSetErrorHandler(previous);
    }

    // The saved profile's parts, one "key: JSON" line each, as the game's save-map tool prints them.
    std::string SavedMap() const {
        const std::string command = "TOWN_DATA_DIR='" + data_.string() + "' '" + TOWN_GAME_PATH + "' save-map --slot 0";
        std::string text;
        if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[4096];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
                text.append(buffer, n);
            ::pclose(pipe);
        }
        return text;
    }

    bool Saved() const {
        auto store = engine::SqlitePreferenceStore::Open(data_ / "preferences.sqlite");
        return store && store->HasKey("data_0");
    }

    pid_t game_ = -1;
    pid_t xvfb_ = -1;
    std::string display_;  // empty: none, the game runs headless
    std::filesystem::path data_;
};

class WindowedRunTest : public GameProcessTest {
protected:
    void SetUp() override {
        GameProcessTest::SetUp();
        std::string why;
        if (!StartDisplay(why)) GTEST_SKIP() << why;
    }
};

TEST_F(GameProcessTest, AHeadlessRunEndsWithTheQuitSaveWhenTheTerminalCloses) {
    const pid_t game = StartGame({"--headless"});
    ASSERT_GT(game, 0);
    // The profile's store is open before the run starts; the run's signal handling is in place a moment later.
    for (int tries = 0; tries < 400 && !std::filesystem::exists(data_ / "preferences.sqlite"); ++tries)
        std::this_thread::sleep_for(50ms);
    std::this_thread::sleep_for(3000ms);
    ::kill(game, SIGHUP);
    EXPECT_EQ(Wait(game, 120s), 0);
    EXPECT_TRUE(Saved());
}

TEST_F(WindowedRunTest, ARunOfSetFramesEndsWithExitCodeZero) {
    const pid_t game = StartGame({"--frames", "30"});
    ASSERT_GT(game, 0);
    EXPECT_EQ(Wait(game, 120s), 0);
    EXPECT_TRUE(Saved());
}

TEST_F(WindowedRunTest, ClosingTheTerminalEndsTheRunWithTheQuitSave) {
    const pid_t game = StartGame({});
    ASSERT_GT(game, 0);
    ASSERT_NE(GameWindow(), 0u);
    ::kill(game, SIGHUP);
    EXPECT_EQ(Wait(game, 120s), 0);
    EXPECT_TRUE(Saved());
}

TEST_F(WindowedRunTest, AWindowDestroyedByAnotherProgramEndsTheRunWithTheQuitSave) {
    const pid_t game = StartGame({});
    ASSERT_GT(game, 0);
    const Window window = GameWindow();
    ASSERT_NE(window, 0u);
    OnDisplay([&](Display* display) { XDestroyWindow(display, window); });
    EXPECT_EQ(Wait(game, 120s), 0);
    EXPECT_TRUE(Saved());
}

// The windows demo in a window, driven as a player drives it: a click on the button "Normal" opens that window,
// Escape closes it, and Escape again, with nothing open, shows the quit window over the demo's sample banner, which
// the end-of-run picture shows in the middle of the screen. Had the click opened nothing, the second Escape would
// have closed the quit window again.
TEST_F(WindowedRunTest, TheWindowsDemoOpensFromItsButtonsAndEscapeClosesThenAsksToLeave) {
    const std::string shot = (data_ / "windows.png").string();
    const pid_t game =
        StartGame({"--scene", "windows", "--window", "360x640", "--frames", "900", "--screenshot", shot});
    ASSERT_GT(game, 0);
    const Window window = GameWindow();
    ASSERT_NE(window, 0u);
    OnDisplay([&](Display* display) {
        const auto send = [&](XEvent event, long mask) {
            XSendEvent(display, window, True, mask, &event);
            XSync(display, False);
            std::this_thread::sleep_for(300ms);
        };
        // Every event is sent to the game's window, at the middle of the button "Normal" (in the window's pixels).
        const auto aimed = [&](auto& e) {
            e.display = display;
            e.window = window;
            e.root = DefaultRootWindow(display);
            e.time = CurrentTime;
            e.same_screen = True;
            e.x = 95;
            e.y = 95;
        };
        // The pointer goes there, then clicks.
        XWarpPointer(display, None, window, 0, 0, 0, 0, 95, 95);
        XEvent motion{};
        aimed(motion.xmotion);
        motion.type = MotionNotify;
        send(motion, PointerMotionMask);
        XEvent click{};
        aimed(click.xbutton);
        click.xbutton.button = Button1;
        click.type = ButtonPress;
        send(click, ButtonPressMask);
        click.type = ButtonRelease;
        click.xbutton.state = Button1Mask;
        send(click, ButtonReleaseMask);
        std::this_thread::sleep_for(500ms);
        XEvent key{};
        aimed(key.xkey);
        key.xkey.keycode = XKeysymToKeycode(display, XK_Escape);
        for (int press = 0; press < 2; ++press) {
            key.type = KeyPress;
            send(key, KeyPressMask);
            key.type = KeyRelease;
            send(key, KeyReleaseMask);
            std::this_thread::sleep_for(500ms);
        }
    });
    EXPECT_EQ(Wait(game, 180s), 0);
    auto picture = engine::Image::Load(shot);
    ASSERT_TRUE(picture);
    // The banner's orange, left of its label in the middle of the picture.
    const uint8_t* banner = picture->At(80, picture->Height() / 2);
    EXPECT_GT(banner[0], 180);
    EXPECT_LT(banner[2], 120);
}

// The effects demo in a window: its coin icon stands at the top left of the picture of its last frame.
TEST_F(WindowedRunTest, TheEffectsDemoShowsItsCoinIconInAWindow) {
    const std::string shot = (data_ / "effects.png").string();
    const pid_t game = StartGame({"--scene", "effects", "--window", "360x640", "--frames", "60", "--screenshot", shot});
    ASSERT_GT(game, 0);
    EXPECT_EQ(Wait(game, 120s), 0);
    auto picture = engine::Image::Load(shot);
    ASSERT_TRUE(picture);
    // The coin's yellow, above its label.
    const uint8_t* coin = picture->At(55, 33);
    EXPECT_GT(coin[0], 200);
    EXPECT_LT(coin[2], 100);
}

// The starting town in a window: a mouse click on the apple farm for sale buys it. The profile saved at the end of
// the run holds it bought with its first seed, and 100 of the 1000 starting coins paid.
TEST_F(WindowedRunTest, AMouseClickOnAFarmForSaleInTheStartingTownBuysIt) {
    const pid_t game = StartGame({"--window", "360x640", "--frames", "1200"});
    ASSERT_GT(game, 0);
    const Window window = GameWindow();
    ASSERT_NE(window, 0u);
    std::this_thread::sleep_for(6000ms);  // the profile loads and the town gets its views
    OnDisplay([&](Display* display) {
        // The farm's picture, half the phone frame's (437, 455).
        const int x = 218, y = 228;
        XEvent motion{};
        motion.xmotion = XMotionEvent{};
        motion.xmotion.type = MotionNotify;
        motion.xmotion.display = display;
        motion.xmotion.window = window;
        motion.xmotion.root = DefaultRootWindow(display);
        motion.xmotion.x = x;
        motion.xmotion.y = y;
        motion.xmotion.same_screen = True;
        XSendEvent(display, window, True, PointerMotionMask, &motion);
        XSync(display, False);
        std::this_thread::sleep_for(300ms);
        for (int type : {ButtonPress, ButtonRelease}) {
            XEvent event{};
            event.xbutton = XButtonEvent{};
            event.xbutton.type = type;
            event.xbutton.display = display;
            event.xbutton.window = window;
            event.xbutton.root = DefaultRootWindow(display);
            event.xbutton.x = x;
            event.xbutton.y = y;
            event.xbutton.button = Button1;
            event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
            event.xbutton.same_screen = True;
            XSendEvent(display, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
            XSync(display, False);
            std::this_thread::sleep_for(300ms);
        }
    });
    EXPECT_EQ(Wait(game, 180s), 0);
    const std::string saved = SavedMap();
    EXPECT_NE(saved.find("{\"eId\":29,\"i\":5"), std::string::npos) << saved;
    EXPECT_NE(saved.find("{\"n\":0,\"c\":900}"), std::string::npos) << saved;
}

}  // namespace
