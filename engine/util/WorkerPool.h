#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// A small pool of background threads for work that must not hold up a frame (file reads and writes, parsing).
// Jobs run in the order they were queued, two at a time: enough for the game's few background jobs without
// taking cores from the frame. Results go back through WorkerTask, which the main thread polls.
class WorkerPool {
public:
    static constexpr size_t kThreads = 2;

    // The process-wide pool, started on first use.
    static WorkerPool& Shared();

    WorkerPool(size_t threads = kThreads);
    // Jobs still queued are dropped unrun; running ones are waited for.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The job must not throw; WorkerTask wraps its function so that it does not.
    void Queue(std::function<void()> job);

private:
    void Loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace engine
