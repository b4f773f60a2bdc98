#pragma once
// Where the samples of a run count from (the segment start) and where they are shown from (the
// resume point; what ends before it travels as preroll). The filter sets both when a run starts or
// a seek asks for a position; the demux thread moves both to where the demuxer landed when that is
// not the asked position (a key-frame seek, a source that could not go there), before it queues
// its first packet, so a pin reads them once it has a packet. It has a lock of its own: the demux
// and delivery threads take none of the filter's.
#include "platform/dshow/Types.h"

#include <mutex>

class StreamSegment {
public:
    struct Times {
        REFERENCE_TIME start = 0;
        REFERENCE_TIME resumeAt = 0;
    };

    Times Get() const
    {
        std::lock_guard lock(mutex_);
        return times_;
    }
    void Set(Times times)
    {
        std::lock_guard lock(mutex_);
        times_ = times;
    }
    void Land(REFERENCE_TIME at) { Set({at, at}); }

private:
    mutable std::mutex mutex_;
    Times times_;
};
