#pragma once
// Keeps a medium's times continuous where its source's clock jumps: a broadcast that restarts its
// times, files joined end to end. Without it the frames after a jump back are all late (or far
// ahead) for the clock, and decoding runs as fast as it can. A jump back, or far ahead, of an
// audio or video stream starts a new offset for every stream, so that sync between them holds;
// packets of a stream still before the jump keep the old one. A seek is no jump: the demuxer
// forgets the history when its source moves.
#include "filters/splitter/DemuxedPacket.h"

#include <map>

class TimestampContinuity {
public:
    // A format that allows jumps (AVFMT_TS_DISCONT: transport streams) counts any step back; any
    // other only a step far away.
    explicit TimestampContinuity(bool jumpsAllowed = false) : jumpsAllowed_(jumpsAllowed) {}

    // The source moved: times are taken as they come again.
    void Reset();
    // Re-bases `packet`'s times. `timed`: its stream's packets follow each other closely (audio,
    // video), so that a jump shows; the others only take the current offset.
    void Follow(DemuxedPacket& packet, bool timed);

private:
    struct StreamTimes {
        REFERENCE_TIME next = 0;  // where its next packet is expected, re-based
        REFERENCE_TIME offset = 0;
        unsigned epoch = 0;  // the jump its offset belongs to
    };

    bool IsJump(REFERENCE_TIME step) const;

    bool jumpsAllowed_;
    std::map<int, StreamTimes> streams_;
    REFERENCE_TIME offset_ = 0;
    unsigned epoch_ = 0;
};
