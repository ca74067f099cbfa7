#pragma once

#include <string>

namespace engine {

class Runtime;

// How a run shows its frames: headless, or through a window. The app picks one; a windowed backend plugs in
// here (it also sets the runtime's input and draw hooks in Open).
class RunBackend {
public:
    virtual ~RunBackend() = default;

    // Prepares the first frame; false when it cannot (no display), and the app runs headless instead.
    virtual bool Open(Runtime& runtime) = 0;
    // Before each frame: the frame's delta in seconds, or false to end the run (the window was closed).
    virtual bool NextFrame(float& delta) = 0;
    // Ends the run's frames; false when what the run was asked to leave behind (a screenshot) could not be
    // written, which the backend has said in an error line.
    virtual bool Close() { return true; }
    // Why Open refused, for the one line the app writes before it goes on headless.
    virtual std::string Unavailable() const { return "the window did not open"; }
};

}  // namespace engine
