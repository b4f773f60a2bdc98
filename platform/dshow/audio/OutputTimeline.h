#pragma once
// Where the sound written to the output falls on the stream's timeline. The first sample after a
// restart fixes the origin: against the stream time now, late sound is cut and early sound is
// preceded by silence, so that each sample is heard at its time. Later samples follow on, with
// silence filling gaps in their times.
#include "platform/dshow/Types.h"

#include <cstdint>
#include <optional>

class OutputTimeline {
public:
    struct Placement {
        uint64_t silenceFrames = 0;  // to write before the sample
        uint64_t skipFrames = 0;     // of the sample's start, too late to play
        bool drop = false;           // the whole sample is too late
    };

    explicit OutputTimeline(uint32_t rate = 48000) : rate_(rate) {}

    // Nothing placed yet: the next sample fixes the origin.
    void Restart();
    // The output now takes `rate` frames a second, continuing where the sound written so far ends.
    void ChangeRate(uint32_t rate);

    // Places a sample of `frames` frames starting at `start` (stream time; none when the sample
    // has no time) given the stream time now (none without a running clock), and counts what is to
    // be written.
    Placement Place(std::optional<REFERENCE_TIME> start, uint64_t frames, std::optional<REFERENCE_TIME> now);

    // The stream time of the first frame written since the restart; none before the first sample.
    std::optional<REFERENCE_TIME> Origin() const;
    REFERENCE_TIME Duration(uint64_t frames) const;

    // Gaps and overlaps below this are the jitter of timestamps, not silence.
    static constexpr REFERENCE_TIME kTolerance = 20 * kUnitsPerMillisecond;

private:
    uint64_t Frames(REFERENCE_TIME duration) const;

    uint32_t rate_;
    bool started_ = false;
    REFERENCE_TIME origin_ = 0;
    uint64_t frames_ = 0;  // written since the origin
};
