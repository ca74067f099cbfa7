#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Callbacks added and removed by handle, called in the order they were added. A call walks a copy, so a callback
// may add or remove callbacks (the change counts from the next call).
template <class... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;

    int Add(Callback callback) {
        const int handle = next_++;
        callbacks_.emplace_back(handle, std::move(callback));
        return handle;
    }
    // False for a handle that is not (or no longer) here.
    bool Remove(int handle) {
        for (auto it = callbacks_.begin(); it != callbacks_.end(); ++it) {
            if (it->first != handle) continue;
            callbacks_.erase(it);
            return true;
        }
        return false;
    }
    void Clear() { callbacks_.clear(); }
    bool Empty() const { return callbacks_.empty(); }

    // `goOn` is asked before each call; a caller whose owner a callback may destroy stops there.
    template <class GoOn>
    void CallWhile(GoOn&& goOn, Args... args) const {
        const auto callbacks = callbacks_;
        for (const auto& entry : callbacks) {
            if (!goOn()) return;
            entry.second(args...);
        }
    }
    void Call(Args... args) const {
        CallWhile([] { return true; }, args...);
    }

private:
    std::vector<std::pair<int, Callback>> callbacks_;
    int next_ = 1;
};

}  // namespace engine
