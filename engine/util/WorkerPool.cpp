/*
 * Runs queued jobs on a fixed set of threads that sleep until there is work or the pool stops. The
 * mutex guards jobs_ and stopping_.
 */
#include "engine/util/WorkerPool.h"

namespace engine {

WorkerPool& WorkerPool::Shared() {
    static WorkerPool pool;
    return pool;
}

WorkerPool::WorkerPool(size_t threads) {
    if (threads == 0) threads = 1;
    for (size_t i = 0; i < threads; ++i)
        threads_.emplace_back([this] { Loop(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    // A std::thread destroyed while still joinable would terminate the program.
    for (std::thread& t : threads_)
        t.join();
}

void WorkerPool::Queue(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        // Once stopping, a new job is dropped silently.
        if (stopping_) return;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerPool::Loop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Run outside the lock, so other threads can queue and take jobs meanwhile.
        job();
    }
}

}  // namespace engine
