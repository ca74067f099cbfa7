#pragma once

#include <cstdint>
#include <vector>

union SDL_Event;

namespace engine {

// Turns SDL's events into the engine's input events, in game pixels from the lower-left corner. Touch screens send
// both finger events and made-up mouse events; only the finger events are kept so a tap is not seen twice.
class SdlInput {
public:
    // The size the game draws at; window coordinates are scaled to it.
    void SetFrame(int gameWidth, int gameHeight, int windowWidth, int windowHeight);

    // Queues what the event means for the game; answers true when it asks the game to quit.
    bool Translate(const SDL_Event& event);
    // Reads every pending SDL event; answers true when one asked to quit.
    bool Poll();
    // The window's focus changes since the last call, in order (true: gained); cleared by the call.
    std::vector<bool> TakeFocusChanges();

private:
    int FingerId(int64_t sdlFinger, bool release);

    int gameWidth_ = 720, gameHeight_ = 1280;
    int windowWidth_ = 720, windowHeight_ = 1280;
    std::vector<int64_t> fingers_;  // SDL finger ids by engine finger id
    std::vector<bool> focusChanges_;
};

}  // namespace engine
