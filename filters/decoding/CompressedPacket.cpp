/*
 * Copies an IMediaSample's buffer pointer, times and flags into a CompressedPacket; the packet
 * borrows the sample's data, so it is valid only while the sample is.
 */
#include "filters/decoding/CompressedPacket.h"

#include <algorithm>

CompressedPacket PacketFromSample(IMediaSample& sample)
{
    CompressedPacket packet;
    uint8_t* data = nullptr;
    if (SUCCEEDED(sample.GetPointer(&data)) && data) {
        packet.data = data;
        // A negative data length becomes 0.
        packet.size = size_t(std::max(0, sample.GetActualDataLength()));
    }
    REFERENCE_TIME start = 0, stop = 0;
    const HRESULT timed = sample.GetTime(&start, &stop);
    if (SUCCEEDED(timed)) {
        packet.pts = start;
        // GetTime may succeed with a start time only (a success code other than S_OK); the
        // duration then stays 0, as it does when stop is not after start.
        if (timed == S_OK && stop > start) packet.duration = stop - start;
    }
    int64_t decodeStart = 0, decodeStop = 0;
    if (SUCCEEDED(sample.GetMediaTime(&decodeStart, &decodeStop))) packet.dts = decodeStart;
    packet.keyFrame = sample.IsSyncPoint() == S_OK;
    packet.preroll = sample.IsPreroll() == S_OK;
    return packet;
}
