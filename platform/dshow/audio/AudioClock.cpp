/*
 * Gives the clock's private time, taken from the sound source while it reports one and otherwise
 * advanced by the system clock's elapsed time; the result never moves backwards.
 */
#include "platform/dshow/audio/AudioClock.h"

#include <algorithm>
#include <chrono>

TAudioClock::TAudioClock(HeardSoundSource* source) : source_(source), time_(SystemNow()), systemTime_(time_) {}

TAudioClock::~TAudioClock() { Shutdown(); }

void TAudioClock::Detach()
{
    std::lock_guard lock(sourceLock_);
    source_ = nullptr;
}

REFERENCE_TIME TAudioClock::SystemNow()
{
    using Units = std::chrono::duration<REFERENCE_TIME, std::ratio<1, kUnitsPerSecond>>;
    return std::chrono::duration_cast<Units>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

REFERENCE_TIME TAudioClock::GetPrivateTime()
{
    std::optional<REFERENCE_TIME> heard;
    {
        std::lock_guard lock(sourceLock_);
        // The source is asked before timeLock_ is taken, so the two locks are never held together.
        if (source_) heard = source_->HeardReferenceTime();
    }
    const REFERENCE_TIME system = SystemNow();
    std::lock_guard lock(timeLock_);
    // With no sound, last time 5,000,000 given at system 100, now system 300: the target is
    // 5,000,200.
    const REFERENCE_TIME target = heard ? *heard : time_ + (system - systemTime_);
    // Behind the time already given (the sound started late or ran dry): hold until it catches up.
    time_ = std::max(time_, target);
    systemTime_ = system;
    return time_;
}
