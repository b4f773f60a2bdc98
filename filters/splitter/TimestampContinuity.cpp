#include "filters/splitter/TimestampContinuity.h"

#include "platform/dshow/Types.h"

namespace {

// Decode times of one stream never go back; a little is rounding.
constexpr REFERENCE_TIME kStepBackTolerance = 100 * kUnitsPerMillisecond;
// A format with jumps: a gap this long is one (audio and video never pause that long).
constexpr REFERENCE_TIME kJumpAhead = 5'000 * kUnitsPerMillisecond;
// Any format: a step this far either way is no gap in the medium but a jump of its clock.
constexpr REFERENCE_TIME kFarStep = 10'000 * kUnitsPerMillisecond;

void Shift(DemuxedPacket& packet, REFERENCE_TIME offset)
{
    for (std::optional<REFERENCE_TIME>* time : {&packet.start, &packet.stop, &packet.decodeTime})
        if (*time) **time += offset;
}

}  // namespace

void TimestampContinuity::Reset()
{
    streams_.clear();
    offset_ = 0;
    epoch_ = 0;
}

void TimestampContinuity::Follow(DemuxedPacket& packet, bool timed)
{
    if (!timed) {
        Shift(packet, offset_);
        return;
    }
    const std::optional<REFERENCE_TIME> time = packet.decodeTime ? packet.decodeTime : packet.start;
    auto [found, added] = streams_.try_emplace(packet.stream, StreamTimes{0, offset_, epoch_});
    StreamTimes& stream = found->second;
    if (time && !added && IsJump(*time + stream.offset - stream.next)) {
        if (stream.epoch != epoch_) {
            // Another stream met this jump first: the same offset keeps them in sync.
            stream.offset = offset_;
        } else {
            offset_ = stream.next - *time;
            ++epoch_;
            stream.offset = offset_;
        }
        stream.epoch = epoch_;
    }
    Shift(packet, stream.offset);
    if (!time) {
        if (added) streams_.erase(found);  // nothing to expect yet
        return;
    }
    const REFERENCE_TIME duration = packet.start && packet.stop ? *packet.stop - *packet.start : 0;
    stream.next = *time + stream.offset + duration;
}

bool TimestampContinuity::IsJump(REFERENCE_TIME step) const
{
    if (jumpsAllowed_ && (step < -kStepBackTolerance || step > kJumpAhead)) return true;
    return step < -kFarStep || step > kFarStep;
}
