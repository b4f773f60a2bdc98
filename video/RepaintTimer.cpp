/*
 * Runs tick on its own thread once each period until the destructor sets stopping_ under the lock,
 * wakes the wait and joins the thread.
 */
#include "video/RepaintTimer.h"

RepaintTimer::RepaintTimer(std::chrono::milliseconds period, std::function<void()> tick)
    : period_(period), tick_(std::move(tick)), thread_([this] { Loop(); })
{
}

RepaintTimer::~RepaintTimer()
{
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    stopRequested_.notify_all();
    thread_.join();
}

void RepaintTimer::Loop()
{
    auto next = std::chrono::steady_clock::now() + period_;
    std::unique_lock guard(lock_);
    while (!stopRequested_.wait_until(guard, next, [this] { return stopping_; })) {
        guard.unlock();
        tick_();
        guard.lock();
        // After an overrun, next becomes now, so one tick follows at once instead of a burst of
        // catch-up ticks.
        next = std::max(next + period_, std::chrono::steady_clock::now());
    }
}
