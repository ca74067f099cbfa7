#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

// Pointer, touch and key state as the game reads it during a frame. Mouse and touch are one road: the first finger
// also drives mouse button 0 and the pointer position, so code written for the mouse works on a touch screen.
// Positions are pixels from the lower-left corner of the screen.
//
// Events are queued by the windowed backend (or by a test) and take effect at the frame's input stage. A press and
// its release never land in the same frame: the release waits for the next one, so a quick tap is always seen held
// for at least one frame.
class Input {
public:
    enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
    struct Touch {
        int fingerId = 0;
        Vector2 position;
        Vector2 deltaPosition;
        TouchPhase phase = TouchPhase::Began;
    };
    // Escape and the phone's back key both arrive as the back key. Backspace and Enter matter to text entry only.
    enum class Key { Back, Backspace, Enter };
    struct Event {
        enum class Kind { PointerDown, PointerMove, PointerUp, TouchDown, TouchMove, TouchUp, KeyDown, KeyUp, Text };
        Kind kind = Kind::PointerMove;
        Vector2 position;
        int button = 0;  // mouse button, or finger id for touches
        Key key = Key::Back;
        std::string text;  // UTF-8 typed in the window, for Kind::Text
    };

    // ---- feeding ----
    static void Queue(const Event& e) { queue_.push_back(e); }
    static void PressAt(Vector2 p, int button = 0) { Queue({Event::Kind::PointerDown, p, button}); }
    static void MoveTo(Vector2 p) { Queue({Event::Kind::PointerMove, p, 0}); }
    static void ReleaseAt(Vector2 p, int button = 0) { Queue({Event::Kind::PointerUp, p, button}); }
    static void TouchDown(int finger, Vector2 p) { Queue({Event::Kind::TouchDown, p, finger}); }
    static void TouchMove(int finger, Vector2 p) { Queue({Event::Kind::TouchMove, p, finger}); }
    static void TouchUp(int finger, Vector2 p) { Queue({Event::Kind::TouchUp, p, finger}); }
    static void PressKey(Key key) { Queue({Event::Kind::KeyDown, {}, 0, key}); }
    static void ReleaseKey(Key key) { Queue({Event::Kind::KeyUp, {}, 0, key}); }
    // Text typed in the window (one or more whole UTF-8 characters).
    static void TypeText(std::string_view utf8) { Queue({Event::Kind::Text, {}, 0, Key::Back, std::string(utf8)}); }

    // The frame's input stage: applies the queued events that belong to this frame.
    static void BeginFrame();
    // Forgets all state and queued events.
    static void Reset();

    // ---- reading ----
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 MousePosition() { return {mouse_.x, mouse_.y, 0.0f}; }
    static int TouchCount() { return static_cast<int>(touches_.size()); }
    // Touches in the order their fingers went down; past the end gives an ended touch at the origin.
    static Touch GetTouch(int index);
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    // The text typed during this frame, in order; empty when none.
    static const std::string& TypedText() { return typed_; }
    // Whether something (a focused input field) wants typed text; the windowed backend starts and stops the
    // platform's text entry to follow it.
    static bool TextEntryWanted() { return textEntryWanted_; }
    static void SetTextEntryWanted(bool wanted) { textEntryWanted_ = wanted; }
    // Whether the primary pointer is held now: mouse button 0 or any finger.
    static bool PointerHeld();

    static bool CursorVisible() { return cursorVisible_; }
    static void SetCursorVisible(bool visible) { cursorVisible_ = visible; }

private:
    static constexpr int kButtons = 3;
    static constexpr int kKeys = 3;
    static void Apply(const Event& e);
    static bool Conflicts(const Event& e);
    static Touch* FindTouch(int finger);
    static bool IsPrimary(const Touch* t);

    static inline std::deque<Event> queue_;
    static inline Vector2 mouse_;
    static inline bool held_[kButtons] = {};
    static inline bool down_[kButtons] = {};
    static inline bool up_[kButtons] = {};
    static inline std::vector<Touch> touches_;
    static inline bool keyHeld_[kKeys] = {}, keyDown_[kKeys] = {}, keyUp_[kKeys] = {};
    static inline std::string typed_;
    static inline bool textEntryWanted_ = false;
    static inline bool cursorVisible_ = true;
};

}  // namespace engine
