#pragma once
// The sound renderer's reference clock: it runs with the system's monotonic clock while nothing
// sounds and follows the position of the sound heard while something does, never going back.
#include "platform/dshow/base/BaseReferenceClock.h"

#include <mutex>
#include <optional>

// What the clock follows.
class HeardSoundSource {
public:
    // The reference time that the sound heard now was due at; nothing while no sound plays.
    // Called from any thread.
    virtual std::optional<REFERENCE_TIME> HeardReferenceTime() = 0;

protected:
    ~HeardSoundSource() = default;
};

class TAudioClock final : public TBCBaseReferenceClock {
public:
    explicit TAudioClock(HeardSoundSource* source);

    // The source is going away; from now on the clock runs with the system clock alone.
    void Detach();

protected:
    REFERENCE_TIME GetPrivateTime() override;

private:
    ~TAudioClock() override;
    static REFERENCE_TIME SystemNow();

    std::mutex sourceLock_;  // held while asking the source, so that Detach waits for the question
    HeardSoundSource* source_;

    std::mutex timeLock_;
    REFERENCE_TIME time_;        // the last time given
    REFERENCE_TIME systemTime_;  // the system clock when it was given
};
