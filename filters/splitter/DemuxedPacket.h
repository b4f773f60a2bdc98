#pragma once
// One compressed packet on its way from the demuxer to an output pin, with its times already in
// 100 ns units relative to the start of the medium.
#include "platform/dshow/Types.h"

#include <memory>
#include <optional>

extern "C" {
#include <libavcodec/packet.h>
}

struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;

struct DemuxedPacket {
    PacketPtr packet;
    int stream = -1;
    std::optional<REFERENCE_TIME> start;  // presentation time
    std::optional<REFERENCE_TIME> stop;   // start + duration when the duration is known
    std::optional<REFERENCE_TIME> decodeTime;
    bool keyFrame = false;

    size_t Size() const { return packet ? size_t(packet->size) : 0; }
};
