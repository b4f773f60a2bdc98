/*
 * Places written audio on a stream timeline, converting between frames and stream-time units at
 * the current rate. Restart clears the origin. The first Place call after it fixes the origin
 * against the current time, cutting late audio or adding leading silence. Later calls fill gaps
 * wider than kTolerance with silence. ChangeRate folds the written time into the origin, so
 * frames_ only ever counts frames at the current rate.
 */
#include "platform/dshow/audio/OutputTimeline.h"

void OutputTimeline::Restart()
{
    started_ = false;
    origin_ = 0;
    frames_ = 0;
}

void OutputTimeline::ChangeRate(uint32_t rate)
{
    // Duration(frames_) must use the old rate, so it is added to the origin before frames_ resets
    // and the rate changes; swapping the order would misstate the time already written.
    if (started_) origin_ += Duration(frames_);
    frames_ = 0;
    rate_ = rate;
}

REFERENCE_TIME OutputTimeline::Duration(uint64_t frames) const
{
    return REFERENCE_TIME(frames * uint64_t(kUnitsPerSecond) / rate_);
}

uint64_t OutputTimeline::Frames(REFERENCE_TIME duration) const
{
    return duration <= 0 ? 0 : uint64_t(duration) * rate_ / uint64_t(kUnitsPerSecond);
}

std::optional<REFERENCE_TIME> OutputTimeline::Origin() const
{
    return started_ ? std::optional(origin_) : std::nullopt;
}

OutputTimeline::Placement OutputTimeline::Place(std::optional<REFERENCE_TIME> start, uint64_t frames,
                                                std::optional<REFERENCE_TIME> now)
{
    Placement placement;
    if (!started_) {
        if (start && now) {
            // At 48000 Hz, if the start is 0, there are 4800 frames and now is half their
            // duration, the sample is kept. skipFrames is 2400, silenceFrames is Frames(negative),
            // which is 0, and the origin becomes start + Duration(2400), which is now.
            if (*start + Duration(frames) <= *now) {
                placement.drop = true;
                return placement;
            }
            placement.skipFrames = Frames(*now - *start);
            placement.silenceFrames = Frames(*start - *now);
            origin_ = *start < *now ? *start + Duration(placement.skipFrames) : *now;
        } else {
            origin_ = start.value_or(0);
        }
        started_ = true;
    } else if (start) {
        const REFERENCE_TIME gap = *start - (origin_ + Duration(frames_));
        if (gap > kTolerance) placement.silenceFrames = Frames(gap);
    }
    frames_ += placement.silenceFrames + frames - placement.skipFrames;
    return placement;
}
