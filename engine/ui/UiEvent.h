#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/log/Log.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/EventBinding.h"

namespace engine {

namespace detail {

// The event's value as a binding's argument, when it has one of the argument kinds.
inline void EventValue(OperationArgument&) {}
inline void EventValue(OperationArgument& out, bool v) {
    out = OperationArgument::Bool(v);
}
inline void EventValue(OperationArgument& out, int v) {
    out = OperationArgument::Integer(v);
}
inline void EventValue(OperationArgument& out, float v) {
    out = OperationArgument::Float(v);
}
inline void EventValue(OperationArgument& out, const std::string& v) {
    out = OperationArgument::Text(v);
}
template <class... A>
void EventValue(OperationArgument&, const A&...) {}

}  // namespace detail

// An interface event (a click, a changed value, a changed size): the bindings authored in content, then the
// listeners code added, called in that order on every Invoke. Each call is guarded: an exception is an error line
// and the rest still run. A listener may add or remove listeners while it runs; that applies from the next Invoke.
// A copy (a template copy) takes the authored bindings, never the listeners code added to the original.
template <class... A>
class UiEvent {
public:
    using Listener = std::function<void(A...)>;
    using Handle = uint32_t;

    UiEvent() = default;
    UiEvent(const UiEvent& other) : bindings_(other.bindings_) {}
    UiEvent& operator=(const UiEvent& other) {
        bindings_ = other.bindings_;
        return *this;
    }
    // Moving (a list of events growing) keeps everything, the listeners too.
    UiEvent(UiEvent&&) noexcept = default;
    UiEvent& operator=(UiEvent&&) noexcept = default;
    ~UiEvent() {
        if (alive_) *alive_ = false;
    }

    Handle AddListener(Listener listener) {
        const Handle h = next_++;
        listeners_.push_back({h, std::make_shared<Listener>(std::move(listener))});
        return h;
    }
    bool RemoveListener(Handle handle) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if (it->handle == handle) {
                listeners_.erase(it);
                return true;
            }
        }
        return false;
    }
    // Only what code added: the authored bindings stay.
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }

    const std::vector<EventBinding>& Bindings() const { return bindings_; }
    void AddBinding(EventBinding binding) { bindings_.push_back(std::move(binding)); }

    // A call that destroys the event's owner (a button that takes itself away) ends the invoke there.
    void Invoke(A... args) {
        if (!alive_) alive_ = std::make_shared<bool>(true);
        const std::shared_ptr<bool> alive = alive_;
        if (!bindings_.empty()) {
            OperationArgument value;
            detail::EventValue(value, args...);
            const OperationArgument* passed = value.kind == ArgumentKind::None ? nullptr : &value;
            for (size_t i = 0; i < bindings_.size(); ++i) {
                bindings_[i].Invoke(passed);
                if (!*alive) return;
            }
        }
        if (listeners_.empty()) return;
        // The listeners as they stand now; a removed one stays alive until the end of this call.
        snapshot_.assign(listeners_.begin(), listeners_.end());
        std::vector<Entry> running;
        running.swap(snapshot_);
        for (const Entry& e : running) {
            try {
                (*e.listener)(args...);
            } catch (const std::exception& ex) {
                Log::Error(std::string("event listener failed: ") + ex.what());
            } catch (...) {
                Log::Error("event listener failed: unknown exception");
            }
            if (!*alive) return;
        }
        // Give the buffer back for the next call unless a nested call took it meanwhile.
        running.clear();
        if (snapshot_.capacity() < running.capacity()) snapshot_.swap(running);
    }

private:
    friend struct FieldCodec<UiEvent>;
    struct Entry {
        Handle handle;
        std::shared_ptr<Listener> listener;
    };
    std::vector<EventBinding> bindings_;
    std::vector<Entry> listeners_;
    std::vector<Entry> snapshot_;
    Handle next_ = 1;
    // Made at the first invoke and shared with the invokes under way, which it tells when the event has gone.
    std::shared_ptr<bool> alive_;
};

// An event field is authored as its list of bindings.
template <class... A>
struct FieldCodec<UiEvent<A...>> {
    static constexpr FieldKind Kind = FieldKind::List;
    static bool Read(UiEvent<A...>& out, const DataValue& value, FillContext& context) {
        return FieldCodec<std::vector<EventBinding>>::Read(out.bindings_, value, context);
    }
};

}  // namespace engine
