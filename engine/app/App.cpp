/*
 * Turns the command line into options and carries out one run of the game. Run installs the signal
 * handlers, picks a backend, loads the scene and steps the runtime until the frame count, the
 * backend or a stop request ends it. The quit call, the cancelling of HTTP exchanges, the summary
 * note and the backend's close then follow in that order, even when the scene did not load. The
 * stop flag and the note function are shared by the whole process.
 */
#include "engine/app/App.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iterator>

#include "engine/app/HeadlessBackend.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/reflect/SceneManager.h"
#include "engine/reflect/StartupHooks.h"

namespace engine {

namespace {

std::atomic<bool> stopRequested{false};
std::string (*summaryNote)() = nullptr;
static_assert(std::atomic<bool>::is_always_lock_free, "the stop flag is set from a signal handler");

// Does no more than one atomic store, as little else is allowed in a signal handler; the loop in
// App::Run sees the flag between frames.
extern "C" void OnStopSignal(int) {
    App::RequestStop();
}

// Routes SIGINT, SIGTERM and SIGHUP (the terminal was closed) to a stop request while a run lasts, so each of
// them ends the run with the quit save; then puts the previous handlers back.
class StopSignals {
public:
    StopSignals() {
        for (size_t i = 0; i < std::size(kSignals); ++i)
            previous_[i] = std::signal(kSignals[i], OnStopSignal);
    }
    ~StopSignals() {
        for (size_t i = 0; i < std::size(kSignals); ++i)
            std::signal(kSignals[i], previous_[i]);
    }
    // A copy would put the previous handlers back a second time, possibly while a run still needs
    // its own.
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
    void (*previous_[std::size(kSignals)])(int);
};

}  // namespace

void App::SetSummaryNote(std::string (*note)()) {
    summaryNote = note;
}

void App::RequestStop() {
    stopRequested.store(true);
}

const char* App::Usage() {
    return "usage: town_game [--headless] [--frames N] [--screenshot FILE] [--window WIDTHxHEIGHT] [--scene NAME]";
}

// Options are written as they are read, so after a failure those before the bad argument are
// already set. A repeated option takes its last value.
bool App::ParseArguments(const std::vector<std::string>& arguments, Options& options, std::string& error) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--headless") {
            options.headless = true;
        } else if (a == "--frames") {
            if (i + 1 >= arguments.size()) {
                error = "--frames needs a number of frames";
                return false;
            }
            const std::string& n = arguments[++i];
            long frames = 0;
            // from_chars stops at the first character that does not fit, so the end check refuses
            // "12x". A number too large for long sets ec, and "-1" parses but fails the range
            // check.
            auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), frames);
            if (ec != std::errc() || end != n.data() + n.size() || frames < 0) {
                error = "--frames needs a whole number of frames, not '" + n + "'";
                return false;
            }
            options.frames = frames;
        } else if (a == "--screenshot") {
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
                error = "--screenshot needs a file name";
                return false;
            }
            options.screenshot = arguments[++i];
        } else if (a == "--window") {
            const std::string size = i + 1 < arguments.size() ? arguments[++i] : std::string();
            const size_t x = size.find('x');
            int w = 0, h = 0;
            bool ok = x != std::string::npos;
            if (ok) {
                // For "720x1280" the x is at index 3: the first call must end exactly there and
                // the second at the end of the text, so "720x1280p" is refused. Both sides must
                // lie within 16 to 8192.
                auto [we, wc] = std::from_chars(size.data(), size.data() + x, w);
                auto [he, hc] = std::from_chars(size.data() + x + 1, size.data() + size.size(), h);
                ok = wc == std::errc() && hc == std::errc() && we == size.data() + x &&
                     he == size.data() + size.size() && w >= 16 && h >= 16 && w <= 8192 && h <= 8192;
            }
            if (!ok) {
                error = "--window needs a size like 720x1280, not '" + size + "'";
                return false;
            }
            options.windowWidth = w;
            options.windowHeight = h;
        } else if (a == "--scene") {
            const std::string name = i + 1 < arguments.size() ? arguments[++i] : std::string();
            // Only a plain name: the argument picks a file under content/scenes and nothing outside it.
            const bool plain = !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char ch) {
                // isalnum is undefined for negative values, which a plain char can hold, hence the
                // cast.
                return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-';
            });
            if (!plain) {
                error = "--scene needs the name of a scene in content/scenes, not '" + name + "'";
                return false;
            }
            options.scene = "scenes/" + name + ".json";
        } else {
            error = "unknown argument '" + a + "'";
            return false;
        }
    }
    // Checked after the loop because the two options may come in either order.
    if (options.frames == 0 && !options.screenshot.empty()) {
        error = "--screenshot needs a frame to draw: --frames 0 draws none";
        return false;
    }
    return true;
}

App::Result App::Run(const Options& options, RunBackend* windowed) {
    Result result;
    // Cleared before the handlers go in, so a stop left from an earlier run does not end this one,
    // while a signal arriving during loading still counts.
    stopRequested.store(false);
    // Declared before the runtime and so destroyed after it: the handlers stay in place while the
    // scenes and runtime are torn down.
    StopSignals signals;
    Runtime runtime;
    StartupHooks::Global().RunOnce();

    HeadlessBackend headless(!options.frames.has_value());
    RunBackend* backend = &headless;
    if (!options.headless) {
        if (windowed && windowed->Open(runtime)) {
            backend = windowed;
        } else {
            Log::Info(windowed ? windowed->Unavailable() + "; running headless"
                               : "no window backend is built; running headless");
        }
    }
    if (backend == &headless) headless.Open(runtime);

    SceneManager scenes(runtime);
    // A run of a set number of frames ends at the same point of the game on every machine: its frames wait for the
    // background loads, which would otherwise finish a number of frames in that depends on the machine.
    scenes.SetAwaitSteps(options.frames.has_value());
    const SceneManager::Scene* main = scenes.Load(options.scene);
    if (!main || main->Roots().empty()) {
        Log::Error("the main scene " + options.scene + " did not load");
        result.exitCode = 1;
    }

    // The time covers the frames and the quit work, but not the loading of the scene.
    const auto start = std::chrono::steady_clock::now();
    float delta = 0.0f;
    // A failed load skips the loop through exitCode. The flag is tested only between frames, so a
    // stop lets the current step complete, and a frame count of 0 steps nothing.
    while (result.exitCode == 0 && !stopRequested.load() && (!options.frames || result.frames < *options.frames)) {
        if (!backend->NextFrame(delta)) break;
        runtime.Step(delta);
        ++result.frames;
    }
    runtime.Quit();
    // No exchange outlives the run, whoever still holds it.
    HttpClient::CancelAll();
    if (summaryNote) result.note = summaryNote();
    result.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Close stands first in the condition so that it runs whatever the exit code is; its failure
    // only matters when nothing failed before.
    if (!backend->Close() && result.exitCode == 0) result.exitCode = 1;
    return result;
}

std::string App::Summary(const Result& result) {
    char line[96];
    // Only the fixed part goes through the buffer; the note is appended as a string and can have
    // any length.
    std::snprintf(line, sizeof line, "ran %ld frames in %.1f ms", result.frames, result.milliseconds);
    return result.note.empty() ? std::string(line) : std::string(line) + "; " + result.note;
}

}  // namespace engine
