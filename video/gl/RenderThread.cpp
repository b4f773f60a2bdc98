/*
 * Runs one job at a time on a dedicated thread. Run publishes a pointer to the caller's job under
 * lock_, wakes Loop, and sleeps until Loop clears the pointer. The destructor sets stopping_,
 * wakes the loop and joins it.
 */
#include "video/gl/RenderThread.h"

#include <pthread.h>
#include <time.h>

RenderThread::RenderThread() : thread_([this] { Loop(); }) {}

RenderThread::~RenderThread()
{
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void RenderThread::Run(const std::function<void()>& job)
{
    // callers_ is held across the whole wait, so a second caller cannot overwrite job_ before the
    // first caller's job has finished.
    std::lock_guard caller(callers_);
    std::unique_lock guard(lock_);
    job_ = &job;
    changed_.notify_all();
    changed_.wait(guard, [this] { return job_ == nullptr; });
}

void RenderThread::Loop()
{
    std::unique_lock guard(lock_);
    for (;;) {
        changed_.wait(guard, [this] { return stopping_ || job_; });
        // A job already handed over when stopping begins still runs before the loop exits.
        if (!job_) return;  // stopping with nothing left to run
        guard.unlock();
        (*job_)();
        guard.lock();
        job_ = nullptr;
        changed_.notify_all();
    }
}

std::chrono::nanoseconds RenderThread::CpuTime() const
{
    clockid_t clock;
    timespec used{};
    if (pthread_getcpuclockid(const_cast<std::thread&>(thread_).native_handle(), &clock) != 0 ||
        clock_gettime(clock, &used) != 0)
        return {};
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}
