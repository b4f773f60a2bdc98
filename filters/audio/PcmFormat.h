#pragma once
// The PCM the audio decoder delivers: interleaved samples of one of four kinds, and the media
// type that describes it (WAVEFORMATEX up to two channels of at most 16 bits, else
// WAVEFORMATEXTENSIBLE with the channel mask).
#include "platform/dshow/MediaType.h"

extern "C" {
#include <libavutil/samplefmt.h>
}

#include <optional>
#include <vector>

enum class PcmKind {
    Int16,
    Int24,  // packed in 3 bytes
    Int32,
    Float32,
};

struct PcmFormat {
    PcmKind kind = PcmKind::Float32;
    int32_t channels = 0;
    int32_t sampleRate = 0;
    uint32_t channelMask = 0;  // speaker bits; 0 when the layout has none

    int32_t BytesPerSample() const;
    int32_t BlockAlign() const { return BytesPerSample() * channels; }
    // What libswresample writes for this kind (24-bit is written as s32 and packed afterwards).
    AVSampleFormat ConverterFormat() const;
    friend bool operator==(const PcmFormat&, const PcmFormat&) = default;
};

// The kind that keeps a decoder's precision: u8 widens to 16 bits, s32 with at most 24 valid bits
// is 24-bit, double narrows to float.
PcmKind NativeKindOf(AVSampleFormat format, int bitsPerRawSample);
// The kinds offered downstream in order: the native one, then float, then 16-bit.
std::vector<PcmKind> OfferedKinds(PcmKind native);

AM_MEDIA_TYPE MakeAudioOutputType(const PcmFormat& format);
// The format of a PCM or float type; nullopt for anything this decoder does not make.
std::optional<PcmFormat> PcmFormatOfType(const AM_MEDIA_TYPE& type);
