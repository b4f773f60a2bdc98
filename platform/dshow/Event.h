#pragma once
// A waitable event, manual or automatic reset, as the clock's advise calls and the streaming
// threads use it.
#include <chrono>
#include <condition_variable>
#include <mutex>

class WaitableEvent {
public:
    explicit WaitableEvent(bool manualReset = false) : manual_(manualReset) {}

    // Notifies under the lock: a waiter may destroy the event as soon as its Wait returns.
    void Set()
    {
        std::lock_guard lock(mutex_);
        signalled_ = true;
        cv_.notify_all();
    }
    void Reset()
    {
        std::lock_guard lock(mutex_);
        signalled_ = false;
    }
    bool IsSet() const
    {
        std::lock_guard lock(mutex_);
        return signalled_;
    }
    // Returns true when signalled, false on time-out. An automatic-reset event is consumed.
    bool Wait(std::chrono::milliseconds timeout = std::chrono::milliseconds::max())
    {
        std::unique_lock lock(mutex_);
        const bool got = timeout == std::chrono::milliseconds::max()
                             ? (cv_.wait(lock, [&] { return signalled_; }), true)
                             : cv_.wait_for(lock, timeout, [&] { return signalled_; });
        if (got && !manual_) signalled_ = false;
        return got;
    }

private:
    const bool manual_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool signalled_ = false;
};
