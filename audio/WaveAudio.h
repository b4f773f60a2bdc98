#pragma once
// The samples of a WAVE file and the format they are stored in.
#include "audio/dspSampleFormat.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct TWaveFormat {
    TDCSampleFormat Sample = TDCSampleFormat::Signed16;
    uint16_t Channels = 2;
    uint32_t SampleRate = 44100;
    // Written as WAVE_FORMAT_EXTENSIBLE, carrying the two fields below; plain files have no room
    // for them.
    bool Extensible = false;
    uint16_t ValidBits = 16;  // bits of each container that carry signal
    uint32_t ChannelMask = 0;

    uint32_t BytesPerFrame() const { return uint32_t(Channels) * uint32_t(BytesPerSample(Sample)); }
    uint16_t ContainerBits() const { return uint16_t(BytesPerSample(Sample) * 8); }

    friend bool operator==(const TWaveFormat&, const TWaveFormat&) = default;
};

// Interleaved little-endian frames, as they lie in the data chunk.
struct TWaveAudio {
    TWaveFormat Format;
    std::vector<uint8_t> Samples;

    size_t Frames() const { return Format.BytesPerFrame() ? Samples.size() / Format.BytesPerFrame() : 0; }
};
