#pragma once

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/SqlitePreferenceStore.h"

extern char** environ;

// The game itself as a process of its own, built with the sanitizers, headless or in a window on a virtual display.
namespace testsupport {

using namespace std::chrono_literals;

inline std::optional<std::string> FindProgram(const std::string& name) {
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

inline int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// With `errors` named, the child's standard error goes to that file; with `output` named, its standard output.
inline pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                   const std::string& errors = {}, const std::string& output = {}) {
    std::vector<char*> argv, envp;
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errors.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!output.empty())
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed != 0 ? -1 : pid;
}

// The child's exit code, or -1 when it did not end in time (it is then killed) or ended by a signal.
inline int Wait(pid_t pid, std::chrono::seconds limit) {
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

// The game as a process of its own, with a data folder of its own; the game and the display it started are ended
// with it, so that a test that stopped early leaves none behind.
class GameProcess {
public:
    GameProcess() {
        std::string pattern = (std::filesystem::temp_directory_path() / "town-run-XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            data_ = pattern;
        } else {
            ADD_FAILURE() << "no data folder for the game";
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    ~GameProcess() {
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

    const std::filesystem::path& DataFolder() const { return data_; }
    pid_t Pid() const { return game_; }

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

    // With `keepErrors`, what the game writes to standard error (its log) is kept for GameErrors. What it writes
    // to standard output (the run's summary line) is always kept, for GameOutput.
    pid_t StartGame(const std::vector<std::string>& arguments, bool keepErrors = false) {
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
        game_ = Spawn(argv, environment, keepErrors ? (data_ / "stderr.txt").string() : std::string(),
                      (data_ / "stdout.txt").string());
        return game_;
    }

    std::string GameOutput() const {
        std::ifstream in(data_ / "stdout.txt");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string GameErrors() const {
        std::ifstream in(data_ / "stderr.txt");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // A left click at a point of the game's window, in the window's pixels: the pointer goes there, then presses
    // and releases, each event given time to arrive.
    static void Click(Display* display, Window window, int x, int y) {
        const auto send = [&](XEvent& event, auto& at, long mask) {
            at.display = display;
            at.window = window;
            at.root = DefaultRootWindow(display);
            at.x = x;
            at.y = y;
            at.same_screen = True;
            XSendEvent(display, window, True, mask, &event);
            XSync(display, False);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        };
        XEvent motion{};
        motion.xmotion.type = MotionNotify;
        send(motion, motion.xmotion, PointerMotionMask);
        for (int type : {ButtonPress, ButtonRelease}) {
            XEvent event{};
            event.xbutton.type = type;
            event.xbutton.button = Button1;
            event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
            send(event, event.xbutton, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask);
        }
    }

    // Waits until the game's window is on the display.
    Window GameWindow() {
        Display* display = XOpenDisplay(display_.c_str());
        if (!display) return 0;
        // The game makes and drops windows of its own while it starts: SDL probes the display's GL with one, and
        // the renderer's creation replaces the first window named "Town" by a new one of the same name. So a window
        // listed here may be gone by the time it is asked, and the one to click is the one that shows a frame.
        const XErrorHandler previous = XSetErrorHandler(IgnoreXError);
        Window found = 0, named = 0;
        std::optional<std::chrono::steady_clock::time_point> appeared;
        for (int tries = 0; tries < 1200 && !found; ++tries) {
            Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
            unsigned count = 0;
            if (XQueryTree(display, root, &root, &parent, &children, &count)) {
                for (unsigned i = 0; i < count && !found; ++i) {
                    char* name = nullptr;
                    if (XFetchName(display, children[i], &name) && name) {
                        if (std::string(name) == "Town") {
                            named = children[i];
                            if (!appeared) appeared = std::chrono::steady_clock::now();
                            if (Drawn(display, named)) found = named;
                        }
                        XFree(name);
                    }
                }
                if (children) XFree(children);
            }
            if (!found) std::this_thread::sleep_for(50ms);
        }
        XCloseDisplay(display);
        XSetErrorHandler(previous);
        if (!found) return named;
        // The window stands before the first frame and the profile's load; on a machine busy with other tests
        // half a second, and once even two and a half, was seen to end the run while it still loaded (which
        // rightly writes no quit save). A drawn frame comes after the load; the wait still lasts four seconds at
        // least, and a second past the first frame for the scene's first routines.
        std::this_thread::sleep_until(std::max(*appeared + 4000ms, std::chrono::steady_clock::now() + 1000ms));
        return found;
    }

    // While today's reward waits, the sample town opens its daily window by itself soon after it shows, once the
    // first tutorial's welcome (in the tutorial window at the bottom left) has been dismissed. In a 360 × 640
    // window this presses the welcome's next button when it shows, waits until the daily window's take button (its
    // green at the middle of the window's bottom) shows (left of its label) and clicks it, as a player takes the
    // reward; false when the window did not show within the limit.
    bool TakeDailyReward(Window window, std::chrono::seconds limit = std::chrono::seconds(60)) {
        constexpr int kTakeX = 140, kTakeY = 451;
        // The welcome's next button spans (226, 606) to (254, 634): its face's green shows between its darker rim
        // and its icon at the first point, and the click goes to its middle (the icon lets it through). The
        // window's cream at the second point, above the button, tells the welcome from the town's grass.
        constexpr int kNextFaceX = 233, kNextFaceY = 612, kNextX = 240, kNextY = 620;
        constexpr int kPanelX = 240, kPanelY = 575;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        const auto near = [&](Display* display, int x, int y, int wantR, int wantG, int wantB) {
            XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
            if (!image) return false;
            const unsigned long pixel = XGetPixel(image, 0, 0);
            XDestroyImage(image);
            const int r = static_cast<int>((pixel >> 16) & 0xFF), g = static_cast<int>((pixel >> 8) & 0xFF),
                      b = static_cast<int>(pixel & 0xFF);
            return std::abs(r - wantR) < 24 && std::abs(g - wantG) < 24 && std::abs(b - wantB) < 24;
        };
        const auto green = [&](Display* display, int x, int y) { return near(display, x, y, 0x7F, 0xC9, 0x6B); };
        bool shown = false;
        while (!shown && std::chrono::steady_clock::now() < deadline) {
            bool welcome = false;
            OnDisplay([&](Display* display) {
                shown = green(display, kTakeX, kTakeY);
                welcome = !shown && green(display, kNextFaceX, kNextFaceY) &&
                          near(display, kPanelX, kPanelY, 0xF0, 0xE9, 0xDF);
            });
            if (welcome) {
                std::this_thread::sleep_for(300ms);
                OnDisplay([&](Display* display) { Click(display, window, kNextX, kNextY); });
            }
            if (!shown) std::this_thread::sleep_for(100ms);
        }
        if (!shown) return false;
        // The window's show animation settles before the click.
        std::this_thread::sleep_for(500ms);
        OnDisplay([&](Display* display) { Click(display, window, kTakeX, kTakeY); });
        return true;
    }

    // Whether the window holds a picture rather than one flat colour: a frame has been drawn into it.
    static bool Drawn(Display* display, Window window) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return false;
        XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
        if (!image) return false;
        const unsigned long first = XGetPixel(image, 0, 0);
        bool varied = false;
        for (int y = 0; y < attributes.height && !varied; y += 7)
            for (int x = 0; x < attributes.width && !varied; x += 7)
                varied = XGetPixel(image, x, y) != first;
        XDestroyImage(image);
        return varied;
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

protected:
    pid_t game_ = -1;
    pid_t xvfb_ = -1;
    std::string display_;  // empty: none, the game runs headless
    std::filesystem::path data_;
};

class GameProcessTest : public ::testing::Test, public GameProcess {};

class WindowedRunTest : public GameProcessTest {
protected:
    void SetUp() override {
        std::string why;
        if (!StartDisplay(why)) GTEST_SKIP() << why;
    }
};

}  // namespace testsupport
