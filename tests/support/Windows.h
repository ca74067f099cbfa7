#pragma once

#include <string>

#include "engine/core/Object.h"
#include "gui/GUIManager.h"
#include "gui/windows/WindowBase.h"

namespace testsupport {

// The scene's window manager, made on an object of its own when there is none.
inline GUIManager& WindowManager() {
    if (GUIManager* manager = GUIManager::Instance()) return *manager;
    return *engine::Object::Create("GUI")->AddComponent<GUIManager>();
}

// A window of class W under the manager, registered as the windows of a scene are at start: it is active for one
// frame, then hidden until it opens.
template <class W>
W* AddWindow(const std::string& name = "Window") {
    GUIManager& manager = WindowManager();
    W* window = engine::Object::Create(name, &manager.Owner())->template AddComponent<W>();
    WindowBase::InitElements(&manager);
    return window;
}

// Counts the openings of windows of class W while it lives.
template <class W>
class OpenCounter {
public:
    OpenCounter()
        : token_(WindowBase::OnOpened.Subscribe([this](WindowBase* window) {
              if (dynamic_cast<W*>(window)) ++count_;
          })) {}
    ~OpenCounter() { WindowBase::OnOpened.Unsubscribe(token_); }
    OpenCounter(const OpenCounter&) = delete;
    OpenCounter& operator=(const OpenCounter&) = delete;

    int Count() const { return count_; }

private:
    int count_ = 0;
    Callback<void(WindowBase*)>::Token token_;
};

}  // namespace testsupport
