/*
 * Turns queued pointer, touch, key and text events into the state the game reads during a frame.
 * BeginFrame drops the previous frame's edges and finished touches, then applies events from the
 * front of the queue until one conflicts with a change already made in this frame. That event and
 * those behind it stay queued, so their order is kept. Mouse events and the first live finger
 * write the same position and button 0. The state is static and has no lock, so feeding and
 * reading belong on one thread.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

namespace {
// The key arrays are indexed by the enum's order, so a new Key value needs kKeys raised with it.
int KeyIndex(Input::Key key) {
    return static_cast<int>(key);
}
bool Live(const Input::Touch& t) {
    return t.phase != Input::TouchPhase::Ended && t.phase != Input::TouchPhase::Canceled;
}
}  // namespace

void Input::BeginFrame() {
    std::fill(std::begin(down_), std::end(down_), false);
    std::fill(std::begin(up_), std::end(up_), false);
    std::fill(std::begin(keyDown_), std::end(keyDown_), false);
    std::fill(std::begin(keyUp_), std::end(keyUp_), false);
    typed_.clear();
    // A touch that ended stays listed for the rest of that frame, so the game can see its Ended
    // phase, and goes here.
    std::erase_if(touches_, [](const Touch& t) { return !Live(t); });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::Zero();
    }
    // With a press and a release queued together, the first frame applies the press and stops, as
    // down_ is set; the next frame clears down_ and applies the release. Stopping instead of
    // skipping keeps later events from overtaking.
    while (!queue_.empty() && !Conflicts(queue_.front())) {
        Apply(queue_.front());
        queue_.pop_front();
    }
}

void Input::Reset() {
    queue_.clear();
    mouse_ = Vector2::Zero();
    std::fill(std::begin(held_), std::end(held_), false);
    std::fill(std::begin(down_), std::end(down_), false);
    std::fill(std::begin(up_), std::end(up_), false);
    touches_.clear();
    std::fill(std::begin(keyHeld_), std::end(keyHeld_), false);
    std::fill(std::begin(keyDown_), std::end(keyDown_), false);
    std::fill(std::begin(keyUp_), std::end(keyUp_), false);
    typed_.clear();
    textEntryWanted_ = false;
    cursorVisible_ = true;
}

// Only live touches match, because an ended one with the same finger id can still be in the list.
Input::Touch* Input::FindTouch(int finger) {
    for (Touch& t : touches_) {
        if (t.fingerId == finger && Live(t)) return &t;
    }
    return nullptr;
}

// The primary touch is the earliest pressed one still live. When the first finger lifts, the next
// takes over the pointer position, though button 0 stays released until a new press.
bool Input::IsPrimary(const Touch* t) {
    for (const Touch& other : touches_) {
        if (Live(other)) return &other == t;
    }
    return false;
}

// An event that would undo a change made earlier in this frame waits for the next frame.
bool Input::Conflicts(const Event& e) {
    // A button outside 0 to 2 never conflicts, and Apply then only moves the pointer. For touches
    // the field holds a finger id, so this test does not apply to them.
    bool validButton = e.button >= 0 && e.button < kButtons;
    switch (e.kind) {
        case Event::Kind::PointerDown:
            return validButton && up_[e.button];
        case Event::Kind::PointerUp:
            return validButton && down_[e.button];
        case Event::Kind::TouchDown:
            // A finger that lifted and lands again in one frame waits, so that the list never
            // shows its id twice.
            for (const Touch& t : touches_) {
                if (t.fingerId == e.button && !Live(t)) return true;
            }
            return false;
        case Event::Kind::TouchUp: {
            const Touch* t = FindTouch(e.button);
            return t && t->phase == TouchPhase::Began;
        }
        case Event::Kind::KeyDown:
            return keyUp_[KeyIndex(e.key)];
        case Event::Kind::KeyUp:
            return keyDown_[KeyIndex(e.key)];
        default:
            return false;
    }
}

void Input::Apply(const Event& e) {
    bool validButton = e.button >= 0 && e.button < kButtons;
    switch (e.kind) {
        case Event::Kind::PointerDown:
            mouse_ = e.position;
            if (validButton && !held_[e.button]) {
                held_[e.button] = true;
                down_[e.button] = true;
            }
            break;
        case Event::Kind::PointerMove:
            mouse_ = e.position;
            break;
        case Event::Kind::PointerUp:
            mouse_ = e.position;
            if (validButton && held_[e.button]) {
                held_[e.button] = false;
                up_[e.button] = true;
            }
            break;
        case Event::Kind::TouchDown: {
            if (FindTouch(e.button)) break;
            // Asked before the new touch is added, since that one is live itself.
            bool first = std::none_of(touches_.begin(), touches_.end(), Live);
            touches_.push_back({e.button, e.position, {}, TouchPhase::Began});
            if (first) {
                mouse_ = e.position;
                held_[0] = down_[0] = true;
            }
            break;
        }
        case Event::Kind::TouchMove: {
            Touch* t = FindTouch(e.button);
            if (!t) break;
            // Several moves in one frame add up: x going from 10 to 14 to 20 leaves a delta of 10.
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            // Began outlasts a move in the same frame; otherwise Conflicts would no longer hold
            // back that finger's release.
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            if (IsPrimary(t)) mouse_ = e.position;
            break;
        }
        case Event::Kind::TouchUp: {
            Touch* t = FindTouch(e.button);
            if (!t) break;
            // Must be asked before the phase becomes Ended, because IsPrimary passes over touches
            // that are not live.
            bool primary = IsPrimary(t);
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            t->phase = TouchPhase::Ended;
            if (primary) {
                mouse_ = e.position;
                if (held_[0]) up_[0] = true;
                held_[0] = false;
            }
            break;
        }
        case Event::Kind::KeyDown: {
            const int k = KeyIndex(e.key);
            // Repeated presses of a held key give no further down edge.
            if (!keyHeld_[k]) keyDown_[k] = true;
            keyHeld_[k] = true;
            break;
        }
        case Event::Kind::KeyUp: {
            const int k = KeyIndex(e.key);
            if (keyHeld_[k]) keyUp_[k] = true;
            keyHeld_[k] = false;
            break;
        }
        case Event::Kind::Text:
            typed_ += e.text;
            break;
    }
}

bool Input::GetMouseButton(int button) {
    return button >= 0 && button < kButtons && held_[button];
}

bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < kButtons && down_[button];
}

bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < kButtons && up_[button];
}

Input::Touch Input::GetTouch(int index) {
    if (index < 0 || static_cast<size_t>(index) >= touches_.size()) return {0, {}, {}, TouchPhase::Ended};
    return touches_[static_cast<size_t>(index)];
}

// The touch test matters when the first finger has lifted and another is still down: button 0 is
// already released then.
bool Input::PointerHeld() {
    return GetMouseButton(0) || std::any_of(touches_.begin(), touches_.end(), Live);
}

bool Input::GetKey(Key key) {
    return keyHeld_[KeyIndex(key)];
}

bool Input::GetKeyDown(Key key) {
    return keyDown_[KeyIndex(key)];
}

bool Input::GetKeyUp(Key key) {
    return keyUp_[KeyIndex(key)];
}

}  // namespace engine
