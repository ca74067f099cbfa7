#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/util/WorkerPool.h"

namespace engine {

// A function run on the worker pool, polled from the main thread: Done, then the result or the text of the
// exception it threw. Dropping the handle never waits: the job finishes on its own and its result is thrown away.
template <class T>
class WorkerTask {
public:
    WorkerTask() = default;

    // Runs `work` on the shared pool.
    static WorkerTask Run(std::function<T()> work) { return Run(WorkerPool::Shared(), std::move(work)); }
    static WorkerTask Run(WorkerPool& pool, std::function<T()> work) {
        WorkerTask task;
        task.state_ = std::make_shared<State>();
        pool.Queue([state = task.state_, work = std::move(work)]() mutable { state->RunOnce(work); });
        return task;
    }

    bool Valid() const { return state_ != nullptr; }
    // True once the function returned or threw; an empty handle is done.
    bool Done() const { return !state_ || state_->done.load(std::memory_order_acquire); }
    // True when done without an exception.
    bool Succeeded() const { return state_ && Done() && state_->error.empty() && state_->finished; }
    // The result once it succeeded; nothing before and after a failure.
    const std::optional<T>& Result() const {
        static const std::optional<T> none;
        return Succeeded() ? state_->result : none;
    }
    // The exception's text once it failed; empty otherwise.
    const std::string& Error() const {
        static const std::string none;
        return state_ && Done() ? state_->error : none;
    }

private:
    struct State {
        std::atomic<bool> done{false};
        bool finished = false;
        std::optional<T> result;
        std::string error;

        void RunOnce(std::function<T()>& work) {
            try {
                result.emplace(work());
                finished = true;
            } catch (const std::exception& e) {
                error = e.what();
                if (error.empty()) error = "exception";
            } catch (...) {
                error = "unknown exception";
            }
            done.store(true, std::memory_order_release);
        }
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine
