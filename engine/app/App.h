#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

class RunBackend;

// The game's run: start-up hooks, the main scene, frames until the run ends, then the application quit call to
// every behaviour (so the game can save) before the process exits. A run ends when its frames are done, the
// window closes, or the process gets SIGINT, SIGTERM or SIGHUP.
class App {
public:
    struct Options {
        bool headless = false;
        std::optional<long> frames;  // none: until stopped
        std::string scene = "scenes/main.json";
        std::string screenshot;  // PNG of the last frame, empty for none
        int windowWidth = 720;   // the game's frame, portrait like a phone
        int windowHeight = 1280;
    };

    struct Result {
        int exitCode = 0;
        long frames = 0;
        double milliseconds = 0.0;
        std::string note;  // the game's own words on the run, see SetSummaryNote
    };

    // Reads "--headless", "--frames N", "--screenshot FILE", "--window WIDTHxHEIGHT" and "--scene NAME" (the scene
    // content/scenes/NAME.json instead of the main one; letters, digits, '_' and '-' only); false with `error` set
    // for anything else, and for a screenshot of a run of no frames.
    static bool ParseArguments(const std::vector<std::string>& arguments, Options& options, std::string& error);
    static const char* Usage();

    // Without `headless` the windowed backend runs the frames when there is one and it opens; otherwise the
    // run says so and goes on headless. Exit code 1 when the main scene cannot be loaded or the backend could not
    // write what it was asked for (the screenshot).
    Result Run(const Options& options, RunBackend* windowed = nullptr);

    // The line a finished run prints: "ran 600 frames in 12.3 ms", then "; " and the note when there is one.
    static std::string Summary(const Result& result);
    // What the game has to say about a finished run (how its profile went): asked once the quit call has
    // reached every behaviour, while the scene still stands. None by default.
    static void SetSummaryNote(std::string (*note)());

    // Ends the current run after its frame; safe to call from a signal handler.
    static void RequestStop();
};

}  // namespace engine
