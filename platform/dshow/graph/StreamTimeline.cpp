#include "platform/dshow/graph/StreamTimeline.h"

#include <algorithm>
#include <cmath>

void StreamTimeline::StartSegment(REFERENCE_TIME segmentStart)
{
    segmentStart_ = segmentStart;
    pausedStreamTime_ = 0;
}

REFERENCE_TIME StreamTimeline::Run(REFERENCE_TIME now, REFERENCE_TIME margin)
{
    runStart_ = now + margin - pausedStreamTime_;
    return runStart_;
}

void StreamTimeline::Pause(REFERENCE_TIME now)
{
    // Paused before the start time came: nothing has played yet.
    pausedStreamTime_ = std::max<REFERENCE_TIME>(0, now - runStart_);
}

REFERENCE_TIME StreamTimeline::StreamTime(FILTER_STATE state, REFERENCE_TIME now) const
{
    switch (state) {
    // Never behind the time frozen at the pause: the start margin must not step the position back.
    case State_Running: return std::max(pausedStreamTime_, now - runStart_);
    case State_Paused: return pausedStreamTime_;
    case State_Stopped: break;
    }
    return 0;
}

REFERENCE_TIME StreamTimeline::Position(FILTER_STATE state, REFERENCE_TIME now, REFERENCE_TIME duration) const
{
    const REFERENCE_TIME streamTime = StreamTime(state, now);
    const REFERENCE_TIME played = rate_ == 1.0 ? streamTime : REFERENCE_TIME(std::llround(double(streamTime) * rate_));
    const REFERENCE_TIME position = std::max<REFERENCE_TIME>(0, segmentStart_ + played);
    return duration > 0 ? std::min(position, duration) : position;
}
