/*
 * Runs the whole application, headless or against a scripted window, and checks how a run ends:
 * its exit code, its frame count and the order in which a behaviour sees awake, quit and destroy.
 * The scene brings the probe behaviour to life, so the two sides meet only in the variables at
 * namespace scope: the probe appends to the journal and counts its updates, and a test tells it
 * beforehand in which frame to raise a signal. That state outlives a run, so a test that starts
 * the app twice resets it in between. The argument tests at the end start no run and look only at
 * the parsed options and the error text.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/RunBackend.h"
#include "engine/core/Behaviour.h"
#include "engine/display/Screen.h"
#include "engine/io/ResourceLoader.h"
#include "engine/log/Log.h"
#include "engine/reflect/ClassRegistry.h"
#include "engine/reflect/StartupHooks.h"

using namespace engine;

namespace {

std::vector<std::string> events;
int updates = 0;
// Compared with the count after it has gone up, so the first frame is 1 and -1 matches no frame:
// by default no signal is raised.
int stopAtFrame = -1;
int stopSignal = SIGTERM;
// SetUp leaves this alone. Once a run has set it, it stays true, so only the first run in a
// process can show a hook that came too late.
bool startupRan = false;

void MarkStartup() {
    startupRan = true;
}

}  // namespace

STARTUP_HOOK(MarkStartup, 0)

class AppProbe : public Behaviour {
protected:
    // The hook and the scene are both started by App::Run; the text recorded here tells which of
    // the two came first.
    void Awake() override { events.push_back(startupRan ? "awake after start-up" : "awake before start-up"); }
    void Update() override {
        // std::raise returns only after the handler has run on this same thread, so the rest of
        // the frame still goes ahead and the frame is counted.
        if (++updates == stopAtFrame) std::raise(stopSignal);
    }
    void OnApplicationQuit() override { events.push_back("quit after " + std::to_string(updates)); }
    void OnDestroy() override { events.push_back("destroy"); }
};

REGISTER_CLASS(AppProbe, engine::Behaviour)

namespace {

class AppTest : public ::testing::Test {
protected:
    // Also called by hand between two runs in one test. Without that, updates would go on from 5,
    // the next Update would make it 6, and a stop asked for at frame 3 would never come.
    void SetUp() override {
        events.clear();
        updates = 0;
        stopAtFrame = -1;
        stopSignal = SIGTERM;
    }

    // No frame count means an open-ended run, which then needs a signal from the probe to come to
    // its end.
    App::Result RunHeadless(std::optional<long> frames, std::string scene = "scenes/app.json") {
        App::Options options;
        options.headless = true;
        options.frames = frames;
        options.scene = std::move(scene);
        return App().Run(options);
    }

    ResourceLoader resources{std::string(TOWN_FIXTURES_DIR) + "/content"};
    // The scope refers to the loader above, so it has to be declared after it: members are
    // destroyed in reverse order and the scope goes first.
    ResourceScope resourceScope{resources};
};

// Counts the frames it was asked for and ends the run after a few, as a closed window would.
class ScriptedWindow final : public RunBackend {
public:
    bool opens = true;
    int framesLeft = 3;
    bool closed = false;
    bool written = true;  // what Close answers: whether the screenshot was written
    bool Open(Runtime&) override { return opens; }
    // The count is tested before it drops: 3, 2 and 1 let a frame through and 0 ends the run, so
    // three frames are run. It is then -1, and the same window would give no further frame.
    bool NextFrame(float& delta) override {
        delta = 0.02f;
        return framesLeft-- > 0;
    }
    // A false answer here is what turns an otherwise normal run into exit code 1.
    bool Close() override {
        closed = true;
        return written;
    }
};

}  // namespace

TEST_F(AppTest, HeadlessRunStepsItsFramesThenQuitsEveryBehaviourBeforeTheEnd) {
    App::Result result = RunHeadless(600);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.frames, 600);
    EXPECT_EQ(updates, 600);
    // Quit comes while the behaviour still exists and after its last update; destroy follows as
    // the final entry.
    EXPECT_EQ(events, (std::vector<std::string>{"awake after start-up", "quit after 600", "destroy"}));
    EXPECT_TRUE(StartupHooks::Global().HasRun());
    // The time taken differs from run to run, so only its form is checked: digits, a point and
    // exactly one decimal.
    EXPECT_TRUE(std::regex_match(App::Summary(result), std::regex("ran 600 frames in [0-9]+\\.[0-9] ms")));
}

TEST_F(AppTest, AHeadlessRunKeepsTheScreenSleepSettingAndIsNeverFullScreen) {
    // Both values are tried because one alone could equal what a run would set by itself, and the
    // check would then pass without the setting having been kept.
    for (Screen::Sleep sleep : {Screen::Sleep::NeverSleep, Screen::Sleep::SystemSetting}) {
        Screen::SetSleepTimeout(sleep);
        EXPECT_EQ(RunHeadless(3).exitCode, 0);
        EXPECT_EQ(Screen::SleepTimeout(), sleep);
        EXPECT_FALSE(Screen::FullScreen());
    }
}

TEST_F(AppTest, ASignalEndsTheRunAfterItsFrameAndStillDeliversQuit) {
    // SIGHUP is the terminal being closed: the run ends as for the other two, not with the signal's own death.
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        SetUp();
        stopSignal = signal;
        stopAtFrame = 5;
        App::Result result = RunHeadless(1000);
        EXPECT_EQ(result.exitCode, 0);
        // The signal comes during the fifth Update. That frame is finished and counted, and the
        // other 995 are not run.
        EXPECT_EQ(result.frames, 5);
        EXPECT_EQ(events, (std::vector<std::string>{"awake after start-up", "quit after 5", "destroy"}));

        // An open-ended run ends the same way.
        SetUp();
        stopSignal = signal;
        stopAtFrame = 3;
        // There is no limit to fall back on here, so if the signal were ignored this call would
        // not return.
        result = RunHeadless(std::nullopt);
        EXPECT_EQ(result.frames, 3);
        EXPECT_EQ(events.back(), "destroy");
    }
}

TEST_F(AppTest, WindowedRunUsesTheBackendAndFallsBackToHeadlessWithALine) {
    LogCapture log;
    App::Options options;
    options.scene = "scenes/app.json";
    options.frames = 10;
    ScriptedWindow window;
    App::Result result = App().Run(options, &window);
    // Both limits apply and the lower one wins: the window gives 3 frames where the options allow
    // 10.
    EXPECT_EQ(result.frames, 3);  // the window closed first
    EXPECT_TRUE(window.closed);
    EXPECT_EQ(events.back(), "destroy");
    EXPECT_TRUE(log.Lines().empty());

    SetUp();
    window.opens = false;
    result = App().Run(options, &window);
    // The window has no frames left from the first run, yet ten are run: after a failed Open the
    // frame count in the options decides alone.
    EXPECT_EQ(result.frames, 10);
    EXPECT_EQ(log.Texts(LogLevel::Info), std::vector<std::string>{"the window did not open; running headless"});

    // The captured lines pile up, so the message of the previous run has to go before the next
    // exact comparison.
    log.Clear();
    result = App().Run(options);
    EXPECT_EQ(result.frames, 10);
    EXPECT_EQ(log.Texts(LogLevel::Info), std::vector<std::string>{"no window backend is built; running headless"});
}

TEST_F(AppTest, AScreenshotTheBackendCouldNotWriteIsExitCodeOneAfterTheQuit) {
    App::Options options;
    options.scene = "scenes/app.json";
    ScriptedWindow window;
    window.written = false;
    App::Result result = App().Run(options, &window);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.frames, 3);
    // The failed screenshot changes the exit code only; the behaviours get the same quit and
    // destroy as in a good run.
    EXPECT_EQ(events, (std::vector<std::string>{"awake after start-up", "quit after 3", "destroy"}));
}

TEST_F(AppTest, AMainSceneThatDoesNotLoadEndsTheRunWithAnError) {
    LogCapture log;
    App::Result result = RunHeadless(10, "scenes/nothing.json");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.frames, 0);
    // The order matters: first the line that gives the cause, then the one that says what it means
    // for the run.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"scenes/nothing.json: no such scene",
                                                      "the main scene scenes/nothing.json did not load"}));
}

TEST(AppArguments, ReadsHeadlessAndFramesAndRefusesTheRest) {
    struct Case {
        std::vector<std::string> arguments;
        bool ok;
        bool headless;
        std::optional<long> frames;
        std::string error;
    } cases[] = {
        {{}, true, false, std::nullopt, ""},
        {{"--headless"}, true, true, std::nullopt, ""},
        {{"--headless", "--frames", "600"}, true, true, 600, ""},
        {{"--frames", "0", "--headless"}, true, true, 0, ""},
        {{"--frames"}, false, false, std::nullopt, "--frames needs a number of frames"},
        {{"--frames", "-3"}, false, false, std::nullopt, "--frames needs a whole number of frames, not '-3'"},
        {{"--frames", "6x"}, false, false, std::nullopt, "--frames needs a whole number of frames, not '6x'"},
        {{"--window"}, false, false, std::nullopt, "--window needs a size like 720x1280, not ''"},
        {{"--size", "1"}, false, false, std::nullopt, "unknown argument '--size'"},
        {{"--frames", "0", "--screenshot", "a.png"},
         false,
         false,
         0,
         "--screenshot needs a frame to draw: --frames 0 draws none"},
        {{"--screenshot", "a.png", "--frames", "1"}, true, false, 1, ""},
    };
    for (const auto& c : cases) {
        App::Options options;
        std::string error;
        EXPECT_EQ(App::ParseArguments(c.arguments, options, error), c.ok);
        EXPECT_EQ(error, c.error);
        // For a refused command line only the answer and the error text count. The other columns
        // of such a row are not compared, as with the 0 frames in the row that also asks for a
        // screenshot.
        if (!c.ok) continue;
        EXPECT_EQ(options.headless, c.headless);
        EXPECT_EQ(options.frames, c.frames);
    }
}

TEST(AppArguments, ReadsTheScreenshotFileAndTheWindowSize) {
    App::Options options;
    std::string error;
    ASSERT_TRUE(
        App::ParseArguments({"--screenshot", "shot.png", "--frames", "5", "--window", "360x640"}, options, error));
    EXPECT_EQ(options.screenshot, "shot.png");
    EXPECT_EQ(options.windowWidth, 360);
    EXPECT_EQ(options.windowHeight, 640);
    // Each entry breaks the form in its own way: a missing side, a zero size, a third number. The
    // last one is well formed and is refused for its numbers.
    for (const char* bad : {"720", "x1280", "720x", "0x0", "720x1280x2", "99999x100"}) {
        // Fresh options for each try, so nothing read from one entry can carry over into the next.
        App::Options o;
        EXPECT_FALSE(App::ParseArguments({"--window", bad}, o, error)) << bad;
        EXPECT_EQ(error, std::string("--window needs a size like 720x1280, not '") + bad + "'");
    }
    EXPECT_FALSE(App::ParseArguments({"--screenshot"}, options, error));
    EXPECT_EQ(error, "--screenshot needs a file name");
}

TEST(AppArguments, ASceneNameStartsThatSceneAndNamesNothingOutsideTheScenesFolder) {
    App::Options options;
    std::string error;
    EXPECT_EQ(options.scene, "scenes/main.json");
    ASSERT_TRUE(App::ParseArguments({"--scene", "demo"}, options, error));
    EXPECT_EQ(options.scene, "scenes/demo.json");
    // The name is put between "scenes/" and ".json", so "demo.json" would become
    // scenes/demo.json.json, and a slash or ".." would lead into another folder.
    for (const char* bad : {"", "../main", "a/b", "demo.json", "/etc/passwd"}) {
        App::Options o;
        EXPECT_FALSE(App::ParseArguments({"--scene", bad}, o, error)) << bad;
        EXPECT_EQ(error, std::string("--scene needs the name of a scene in content/scenes, not '") + bad + "'");
    }
}
