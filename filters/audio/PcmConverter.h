#pragma once
// Turns decoded audio frames (any sample format, planar or not, any layout and rate) into the
// connected interleaved PCM with libswresample, writing straight into the output buffer. Samples
// that do not fit stay inside the converter until the next call.
#include "filters/audio/PcmFormat.h"
#include "filters/decoding/FfmpegHandles.h"

#include <vector>

class PcmConverter {
public:
    PcmConverter() = default;
    PcmConverter(const PcmConverter&) = delete;
    PcmConverter& operator=(const PcmConverter&) = delete;
    ~PcmConverter();

    // Writes up to `capacity` samples to `out`: first what is still held, then `frame` (may be
    // null) from its sample `first` on. Returns the samples written, or a negative AVERROR.
    int Convert(const AVFrame* frame, const PcmFormat& format, uint8_t* out, int capacity, int first = 0);
    // End of stream: writes the resampler's tail (nothing when no resampling happens).
    int Finish(const PcmFormat& format, uint8_t* out, int capacity);
    // Drops what is held (after a seek).
    void Reset();

private:
    bool Setup(const AVFrame& frame, const PcmFormat& format);
    int Run(const uint8_t** input, int inputSamples, const PcmFormat& format, uint8_t* out, int capacity);

    struct Key {
        int inputFormat = -1;
        int inputRate = 0;
        AVChannelLayout inputLayout{};
        PcmFormat output;
    };
    SwrContextPtr context_;
    Key key_;
    std::vector<const uint8_t*> inputPlanes_;  // the frame's planes from the first converted sample
    std::vector<uint8_t> wide_;                // 24-bit output passes through s32 here before packing
};
