#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

// A resumable routine: a C++20 coroutine returning Routine, hosted by a behaviour.
//
//     engine::Routine Blink() {
//         while (true) {
//             co_await engine::Wait::Seconds(0.5f);
//             Toggle();
//         }
//     }
//     ...
//     StartRoutine(Blink());
//
// Creating the value runs nothing; starting it on a host runs the body at once up to its first
// wait. The host owns it from then on: deactivating or destroying the host ends it where it waits
// (its remaining code never runs, its locals are destroyed). A Routine that is never started is
// destroyed with the value.
//
// A coroutine lambda's frame points at the lambda object, not at copies of its captures: a lambda
// written inline in the StartRoutine call dies at the end of that statement. Use member functions
// (the usual case) or free functions with parameters, which the frame copies, or keep the lambda.
class Routine {
public:
    struct promise_type {
        uint32_t record = 0;  // the scheduler's entry, set when started
        std::exception_ptr failure;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // The scheduler destroys the frame after the last step, so it stays suspended at the end.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { failure = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool Valid() const { return static_cast<bool>(handle_); }
    // Hands the frame over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

}  // namespace engine
