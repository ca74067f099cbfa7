#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// A multicast callback: absent, or the handlers in the order they subscribed. A list that a raising walks is
// never changed in place: subscribing or unsubscribing then builds a new one, so a raising that is under way
// keeps walking the list it started with and a handler that unsubscribes itself or adds another only changes
// later raisings.
// C++ callables cannot be compared, so unsubscribing takes the token that subscribing gave.
//   Callback<void(Entity*, bool)> OnStateChanged;
//   Callback<bool()> CanOpen;        // a veto, raised through Extensions::Execute with a FuncMode
template <class Signature>
class Callback;

template <class R, class... Args>
class Callback<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;

    class Token {
    public:
        Token() = default;
        bool IsSet() const { return id_ != 0; }
        bool operator==(const Token&) const = default;

    private:
        friend class Callback;
        explicit Token(uint64_t id) : id_(id) {}
        uint64_t id_ = 0;
    };

    struct Handler {
        uint64_t id;
        Function function;
    };
    using List = std::vector<Handler>;

    Callback() = default;

    // An empty function subscribes nothing and gives an unset token.
    Token Subscribe(Function function) {
        if (!function) return {};
        Own().push_back({++lastId_, std::move(function)});
        return Token(lastId_);
    }

    // Whether a handler with that token was subscribed. The last handler leaving makes the callback absent.
    bool Unsubscribe(Token token) {
        if (!handlers_ || !token.IsSet()) return false;
        // Handlers stand in the order of their ids.
        auto at = std::lower_bound(handlers_->begin(), handlers_->end(), token.id_,
                                   [](const Handler& h, uint64_t id) { return h.id < id; });
        if (at == handlers_->end() || at->id != token.id_) return false;
        const auto index = at - handlers_->begin();
        List& list = Own();
        list.erase(list.begin() + index);
        if (list.empty()) handlers_ = nullptr;
        return true;
    }

    void Clear() { handlers_.reset(); }

    bool IsAbsent() const { return handlers_ == nullptr; }
    explicit operator bool() const { return handlers_ != nullptr; }
    size_t Count() const { return handlers_ ? handlers_->size() : 0; }

    // The list as it is now; it stays valid and unchanged while the holder keeps it, whatever happens to the
    // callback meanwhile. Null when absent.
    std::shared_ptr<const List> Snapshot() const { return handlers_; }

private:
    // The list to change: the current one while nobody else holds it (no raising walks it), else a copy that
    // becomes the current one. A town of thousands of farms subscribes each to the same events, and a copy per
    // subscription made that quadratic.
    List& Own() {
        if (!handlers_) {
            handlers_ = std::make_shared<List>();
        } else if (handlers_.use_count() > 1) {
            handlers_ = std::make_shared<List>(*handlers_);
        }
        return *handlers_;
    }

    std::shared_ptr<List> handlers_;
    uint64_t lastId_ = 0;
};
