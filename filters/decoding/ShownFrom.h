#pragma once
// Where a decoder's output starts to be shown: at the segment start (time 0), or later when the
// source marks packets further into the segment as preroll (a stream switch resumes there).
// Output that ends by then was decoded for what follows only.
#include "filters/decoding/CompressedPacket.h"

#include <algorithm>

class ShownFrom {
public:
    void Reset() { time_ = 0; }
    void Note(const CompressedPacket& packet)
    {
        if (packet.preroll && packet.pts != AV_NOPTS_VALUE && packet.duration > 0)
            time_ = std::max(time_, packet.pts + packet.duration);
    }
    REFERENCE_TIME Time() const { return time_; }

private:
    REFERENCE_TIME time_ = 0;
};
