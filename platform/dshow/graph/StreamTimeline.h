#pragma once
// The graph's position arithmetic: position = segment start + stream time x rate, where stream time
// runs with the clock while running (never below the time reached at the last pause), is frozen
// while paused and is 0 while stopped (the graph starts a new segment at the position reached when
// it stops). The rate is the segment's: media time passes that much faster than stream time.
#include "platform/dshow/Types.h"

class StreamTimeline {
public:
    // A seek, a new rate, or the stop position: stream time restarts at 0 from `segmentStart`.
    void StartSegment(REFERENCE_TIME segmentStart);
    // The rate of the segments that follow; the caller starts one.
    void SetRate(double rate) { rate_ = rate; }
    double Rate() const { return rate_; }
    // Running from paused: the reference time at which stream time 0 falls, chosen so that
    // the stream time already played continues `margin` from `now`.
    REFERENCE_TIME Run(REFERENCE_TIME now, REFERENCE_TIME margin);
    // Running to paused: freezes the stream time reached at `now`.
    void Pause(REFERENCE_TIME now);

    REFERENCE_TIME StreamTime(FILTER_STATE state, REFERENCE_TIME now) const;
    // Clamped to [0, duration]; a duration of 0 or less means unknown and leaves the top open.
    REFERENCE_TIME Position(FILTER_STATE state, REFERENCE_TIME now, REFERENCE_TIME duration) const;
    REFERENCE_TIME SegmentStart() const { return segmentStart_; }

private:
    REFERENCE_TIME segmentStart_ = 0;
    REFERENCE_TIME runStart_ = 0;
    REFERENCE_TIME pausedStreamTime_ = 0;
    double rate_ = 1.0;
};
