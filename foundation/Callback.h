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
        auto at = Find(*handlers_, token.id_);
        if (at == handlers_->end() || !at->function) return false;
        if (handlers_.use_count() > 1) {
            // A raising walks the list: the copy leaves the handler out.
            List& list = Own();
            list.erase(Find(list, token.id_));
            if (list.empty()) handlers_ = nullptr;
        } else {
            // A town leaving unsubscribes thousands of farms from the front of one list: erasing each from the
            // middle made that quadratic. The handler is emptied in place and the list closes up at the next
            // snapshot or once half of it is empty, so no raising ever sees an empty handler.
            at->function = nullptr;
            ++removed_;
            if (removed_ * 2 >= handlers_->size()) Compact();
        }
        return true;
    }

    void Clear() {
        handlers_.reset();
        removed_ = 0;
    }

    bool IsAbsent() const { return handlers_ == nullptr; }
    explicit operator bool() const { return handlers_ != nullptr; }
    size_t Count() const { return handlers_ ? handlers_->size() - removed_ : 0; }

    // The list as it is now; it stays valid and unchanged while the holder keeps it, whatever happens to the
    // callback meanwhile. Null when absent.
    std::shared_ptr<const List> Snapshot() const {
        if (removed_ != 0) Compact();
        return handlers_;
    }

private:
    // The list to change: the current one while nobody else holds it (no raising walks it), else a copy that
    // becomes the current one. A town of thousands of farms subscribes each to the same events, and a copy per
    // subscription made that quadratic.
    List& Own() {
        if (!handlers_) {
            handlers_ = std::make_shared<List>();
        } else if (handlers_.use_count() > 1) {
            Compact();
            if (!handlers_) handlers_ = std::make_shared<List>();
        }
        return *handlers_;
    }

    // The handler of that id, or the end.
    static typename List::iterator Find(List& list, uint64_t id) {
        auto at = std::lower_bound(list.begin(), list.end(), id, [](const Handler& h, uint64_t i) { return h.id < i; });
        return at != list.end() && at->id == id ? at : list.end();
    }

    // Emptied handlers are made only in a list that nobody else holds, and a snapshot closes them up first;
    // a list shared with a copy of this callback is closed up into a list of its own.
    void Compact() const {
        if (handlers_.use_count() > 1) {
            auto list = std::make_shared<List>();
            list->reserve(handlers_->size() - removed_);
            for (const Handler& h : *handlers_) {
                if (h.function) list->push_back(h);
            }
            handlers_ = std::move(list);
        } else {
            std::erase_if(*handlers_, [](const Handler& h) { return !h.function; });
        }
        removed_ = 0;
        if (handlers_->empty()) handlers_ = nullptr;
    }

    mutable std::shared_ptr<List> handlers_;
    mutable size_t removed_ = 0;
    uint64_t lastId_ = 0;
};
