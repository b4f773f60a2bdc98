#pragma once
// Time stamps of the delivered audio, counted in samples from the last point where the stream's
// own time was taken. A frame whose time lies within the tolerance of where the count already is
// follows the count, so the output stays gapless (AutoAVSync); a larger jump, or any jump with
// AutoAVSync off, restarts the count at the frame's time.
#include "platform/dshow/Types.h"

class DecoderTimeline {
public:
    static constexpr REFERENCE_TIME kSyncTolerance = 30 * kUnitsPerMillisecond;

    void Start(int32_t sampleRate);
    // Forgets the position; the next frame's time is taken as it is.
    void Reset() { placed_ = false; }

    // Whether a frame that starts at `pts` (AV_NOPTS_VALUE when unknown) must restart the count:
    // the first frame, or a jump.
    bool Jumps(int64_t pts, bool autoSync) const;
    void Restart(int64_t pts);
    void Advance(int64_t samples) { count_ += samples; }

    int64_t Count() const { return count_; }
    REFERENCE_TIME TimeAt(int64_t count) const;

private:
    int32_t sampleRate_ = 48000;
    bool placed_ = false;
    REFERENCE_TIME base_ = 0;
    int64_t count_ = 0;
};
