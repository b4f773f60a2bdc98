#pragma once
// Lets a blocked libavformat call give up: at once when aborted, or when the armed deadline passes
// (a dead server must not hold a caller longer than the I/O time-out).
#include <atomic>
#include <chrono>

extern "C" {
#include <libavformat/avio.h>
}

class IoInterrupt {
public:
    using Clock = std::chrono::steady_clock;

    // The callback to hand to libavformat; valid while this object lives.
    AVIOInterruptCB Callback();

    // Starts a new I/O operation that may take at most `timeout`.
    void Arm(std::chrono::milliseconds timeout);
    void Abort() { aborted_.store(true); }
    void ClearAbort() { aborted_.store(false); }
    bool Aborted() const { return aborted_.load(); }

private:
    static int Check(void* self);

    std::atomic<bool> aborted_{false};
    std::atomic<Clock::rep> deadline_{Clock::time_point::max().time_since_epoch().count()};
};
