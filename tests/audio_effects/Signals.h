#pragma once
// Test signals and level measurement for the effects' tests.
#include "audio/dspSampleFormat.h"
#include "audio/dspScaledSamples.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

// Interleaved frames of a sine of the given peak on every channel.
inline std::vector<double> MakeSine(int32_t frames, int32_t channels, double frequency, int32_t rate, double peak)
{
    std::vector<double> samples(static_cast<size_t>(frames) * channels);
    for (int32_t f = 0; f < frames; ++f)
        for (int32_t c = 0; c < channels; ++c)
            samples[static_cast<size_t>(f) * channels + c] =
                peak * std::sin(2.0 * std::numbers::pi * frequency * f / rate);
    return samples;
}

// RMS level in decibels of one channel over the frames [from, end).
inline double LevelDB(const std::vector<double>& samples, int32_t channels, int32_t channel, int32_t from)
{
    double sum = 0.0;
    int32_t count = 0;
    for (size_t i = static_cast<size_t>(from) * channels + channel; i < samples.size(); i += channels) {
        sum += samples[i] * samples[i];
        ++count;
    }
    return 10.0 * std::log10(sum / count);
}

// A PCM sample format as the effects are told it.
struct PcmFormat {
    int32_t bits;
    bool isFloat;
    TDCSampleFormat Format() const { return SampleFormatOf(bits, isFloat); }
};

// Samples in -1 .. 1 written into a PCM buffer, and read back.
inline std::vector<uint8_t> Encode(const std::vector<double>& samples, PcmFormat format)
{
    std::vector<uint8_t> bytes(samples.size() * (format.bits / 8));
    WriteScaledSamples(bytes.data(), format.Format(), static_cast<int32_t>(samples.size()), samples.data());
    return bytes;
}

inline std::vector<double> Decode(const std::vector<uint8_t>& bytes, PcmFormat format)
{
    std::vector<double> samples(bytes.size() / (format.bits / 8));
    ReadScaledSamples(bytes.data(), format.Format(), static_cast<int32_t>(samples.size()), samples.data());
    return samples;
}
