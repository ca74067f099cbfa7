#pragma once

#include <memory>

#include "engine/net/HttpReply.h"

namespace engine {

// The owner's side of one exchange started by HttpClient. A routine waits on it with
// `co_await Wait::Until([&] { return request.Done(); })`. Letting it go (destroying or moving over it) cancels an
// exchange still under way. Move-only.
class HttpRequest {
public:
    struct State;

    HttpRequest() = default;
    explicit HttpRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}
    HttpRequest(HttpRequest&&) noexcept = default;
    HttpRequest& operator=(HttpRequest&& other) noexcept;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    ~HttpRequest();

    // True once the reply is complete (and for an empty request, which never starts).
    bool Done() const;
    const HttpReply& Reply() const;
    // Cancels an exchange still under way; its reply stays empty and it reads as done.
    void Cancel();

private:
    std::shared_ptr<State> state_;
};

}  // namespace engine
