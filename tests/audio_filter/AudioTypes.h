#pragma once
// Audio media types and sample pairs for driving the DSP filter directly.
#include "platform/dshow/MediaType.h"
#include "platform/dshow/base/MemAllocator.h"

#include <cstdint>
#include <vector>

struct AudioFormat {
    uint16_t tag = WAVE_FORMAT_PCM;
    uint16_t bits = 16;
    uint16_t channels = 2;
    uint32_t rate = 44100;
    GUID subtype = MEDIASUBTYPE_PCM;
    GUID extensibleSubFormat = GUID_NULL;  // used when tag is WAVE_FORMAT_EXTENSIBLE
};

AM_MEDIA_TYPE AudioType(const AudioFormat& format);

// An input and an output sample from one committed allocator.
struct SamplePair {
    ComPtr<IMediaSample> in;
    ComPtr<IMediaSample> out;

    static constexpr int32_t kBufferSize = 1 << 16;
    SamplePair();
    // Fills the input with `data` and gives it the times [start, stop).
    void Load(const std::vector<uint8_t>& data, REFERENCE_TIME start, REFERENCE_TIME stop);
    std::vector<uint8_t> Output() const;

private:
    ComPtr<TBCMemAllocator> allocator_ = MakeCom<TBCMemAllocator>();
};

// Deterministic bytes that look like noise.
std::vector<uint8_t> NoiseBytes(size_t count, uint32_t seed = 1);
