/*
 * Places output samples on a time line as a base time plus the sample count scaled by the rate;
 * Jumps decides when a frame's own time replaces the count.
 */
#include "filters/audio/DecoderTimeline.h"

extern "C" {
#include <libavutil/avutil.h>
#include <libavutil/mathematics.h>
}

#include <cstdlib>

void DecoderTimeline::Start(int32_t sampleRate)
{
    // A rate of zero or less falls back to 48 000 Hz, so the rescale and the tolerance below never
    // divide by zero.
    sampleRate_ = sampleRate > 0 ? sampleRate : 48000;
    placed_ = false;
    base_ = 0;
    count_ = 0;
}

bool DecoderTimeline::Jumps(int64_t pts, bool autoSync) const
{
    // Before placement every frame restarts the count; after it, a frame without a time just
    // follows the count.
    if (!placed_ || pts == AV_NOPTS_VALUE) return !placed_;
    // Without AutoAVSync only rounding (half a sample) counts as no jump.
    const REFERENCE_TIME tolerance = autoSync ? kSyncTolerance : kUnitsPerSecond / sampleRate_ / 2 + 1;
    return std::llabs(pts - TimeAt(count_)) >= tolerance;
}

void DecoderTimeline::Restart(int64_t pts)
{
    placed_ = true;
    // A first frame with no time starts the count at 0.
    base_ = pts == AV_NOPTS_VALUE ? 0 : pts;
    count_ = 0;
}

REFERENCE_TIME DecoderTimeline::TimeAt(int64_t count) const
{
    return base_ + av_rescale(count, kUnitsPerSecond, sampleRate_);
}
