#pragma once
// One compressed access unit as the splitter delivers it, times in 100 ns.
#include "platform/dshow/FilterInterfaces.h"

extern "C" {
#include <libavutil/avutil.h>
}

#include <cstddef>
#include <cstdint>

struct CompressedPacket {
    const uint8_t* data = nullptr;
    size_t size = 0;
    int64_t pts = AV_NOPTS_VALUE;
    int64_t dts = AV_NOPTS_VALUE;
    int64_t duration = 0;
    bool keyFrame = false;
    bool preroll = false;  // ends before the segment start: decoded for what follows, not shown
};

// The sample's time is the presentation time, its media time the decoding time.
CompressedPacket PacketFromSample(IMediaSample& sample);
