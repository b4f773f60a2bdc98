#pragma once
// The sample format of a PulseAudio stream, and how a wave format block maps onto it.
#include "platform/dshow/MediaType.h"

#include <pulse/channelmap.h>
#include <pulse/sample.h>

#include <cstddef>
#include <optional>

struct PulseFormat {
    pa_sample_spec sampleSpec{};
    pa_channel_map map{};

    size_t FrameBytes() const { return pa_frame_size(&sampleSpec); }
};

// 16-, 24- and 32-bit integer or 32-bit float PCM in a WAVEFORMATEX or WAVEFORMATEXTENSIBLE block of
// `formatBytes` bytes; nothing for other encodings (8-bit unsigned included) or a channel count
// or rate the server cannot take.
std::optional<PulseFormat> PulseFormatFromWave(const void* format, size_t formatBytes);
