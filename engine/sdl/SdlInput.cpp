/*
 * Feeds SDL's events to the engine's input queue. Poll first switches text entry on or off, then
 * drains SDL's queue through Translate, which scales positions to game pixels and hands pointers,
 * touches, keys and text to Input. A quit travels back as the return value, while focus changes
 * wait in a list until TakeFocusChanges collects them. Positions are scaled with the sizes last
 * given to SetFrame, so a new size must be set before the events that depend on it are polled.
 */
#include "engine/sdl/SdlInput.h"

#include <SDL.h>

#include "engine/input/Input.h"

namespace engine {

void SdlInput::SetFrame(int gameWidth, int gameHeight, int windowWidth, int windowHeight) {
    // Sizes of zero or less are replaced, so Translate never divides by zero; a missing window
    // size falls back to the game's, which makes the scale 1.
    gameWidth_ = gameWidth > 0 ? gameWidth : 1;
    gameHeight_ = gameHeight > 0 ? gameHeight : 1;
    windowWidth_ = windowWidth > 0 ? windowWidth : gameWidth_;
    windowHeight_ = windowHeight > 0 ? windowHeight : gameHeight_;
}

int SdlInput::FingerId(int64_t sdlFinger, bool release) {
    // SDL's finger ids are large and arbitrary; the game gets small ones, reused once a finger lifts.
    for (size_t i = 0; i < fingers_.size(); ++i) {
        if (fingers_[i] == sdlFinger) {
            // The slot is emptied, not erased, so the other fingers keep their ids. With fingers
            // 50 and 60 held as 0 and 1, lifting 50 leaves {-1, 60} and the next new finger
            // becomes 0.
            if (release) fingers_[i] = -1;
            return static_cast<int>(i);
        }
    }
    // Lifting an unknown finger must not claim a slot; Translate drops the event on -1.
    if (release) return -1;
    for (size_t i = 0; i < fingers_.size(); ++i) {
        if (fingers_[i] == -1) {
            fingers_[i] = sdlFinger;
            return static_cast<int>(i);
        }
    }
    fingers_.push_back(sdlFinger);
    return static_cast<int>(fingers_.size()) - 1;
}

bool SdlInput::Translate(const SDL_Event& e) {
    auto fromWindow = [&](int x, int y) {
        // The y axis is flipped, as SDL counts down from the top. With a 360x640 window and a
        // 720x1280 game, (90, 160) scales to (180, 320) and becomes (180, 960).
        float gx = static_cast<float>(x) * gameWidth_ / windowWidth_;
        float gy = static_cast<float>(y) * gameHeight_ / windowHeight_;
        return Vector2(gx, static_cast<float>(gameHeight_) - gy);
    };
    auto fromTouch = [&](float x, float y) {
        // SDL reports touches as fractions of the window, so the window size plays no part here.
        return Vector2(x * static_cast<float>(gameWidth_), (1.0f - y) * static_cast<float>(gameHeight_));
    };
    using Kind = Input::Event::Kind;
    switch (e.type) {
        case SDL_QUIT:
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focusChanges_.push_back(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focusChanges_.push_back(false);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // SDL numbers left, middle, right as 1, 2, 3; the game counts left, right, middle from 0.
            int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            Input::Queue({e.type == SDL_MOUSEBUTTONDOWN ? Kind::PointerDown : Kind::PointerUp,
                          fromWindow(e.button.x, e.button.y), button});
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::Queue({Kind::PointerMove, fromWindow(e.motion.x, e.motion.y), 0});
            break;
        case SDL_FINGERDOWN:
            Input::Queue({Kind::TouchDown, fromTouch(e.tfinger.x, e.tfinger.y), FingerId(e.tfinger.fingerId, false)});
            break;
        case SDL_FINGERMOTION: {
            // A finger first seen while moving gets an id here too.
            int id = FingerId(e.tfinger.fingerId, false);
            Input::Queue({Kind::TouchMove, fromTouch(e.tfinger.x, e.tfinger.y), id});
            break;
        }
        case SDL_FINGERUP: {
            int id = FingerId(e.tfinger.fingerId, true);
            if (id >= 0) Input::Queue({Kind::TouchUp, fromTouch(e.tfinger.x, e.tfinger.y), id});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const Kind kind = e.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp;
            const SDL_Keycode sym = e.key.keysym.sym;
            if (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK) {
                // Repeats are dropped, so holding the key gives one press.
                if (!e.key.repeat) Input::Queue({kind, {}, 0, Input::Key::Back});
            } else if (sym == SDLK_BACKSPACE) {
                // Held Backspace repeats, as it does in any text box; each repeat is a press of its own.
                if (e.key.repeat && kind == Kind::KeyDown) Input::Queue({Kind::KeyUp, {}, 0, Input::Key::Backspace});
                Input::Queue({kind, {}, 0, Input::Key::Backspace});
            } else if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && !e.key.repeat) {
                Input::Queue({kind, {}, 0, Input::Key::Enter});
            }
            break;
        }
        case SDL_TEXTINPUT:
            Input::TypeText(e.text.text);
            break;
        default:
            break;
    }
    return false;
}

std::vector<bool> SdlInput::TakeFocusChanges() {
    std::vector<bool> out;
    out.swap(focusChanges_);
    return out;
}

bool SdlInput::Poll() {
    // Text entry follows the focused field, so the platform's keyboard shows only while one wants text.
    if (Input::TextEntryWanted() != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (Input::TextEntryWanted())
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    bool quit = false;
    SDL_Event e;
    // Translate stands left of the || so that events after a quit are still handled; the other way
    // round they would be skipped.
    while (SDL_PollEvent(&e))
        quit = Translate(e) || quit;
    return quit;
}

}  // namespace engine
