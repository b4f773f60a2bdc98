/*
 * Checks the equalizer against an independent reference on a realistic load. One minute of
 * generated stereo 16-bit sound goes through the equalizer in irregular buffer sizes. Each channel
 * is then compared with direct convolution by the reference taps, rounded and clamped by
 * EqualizerOutput.
 */
#include "EqualizerHarness.h"
#include "ReferenceEqualizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

// A minute of stereo music-like sound through the equalizer as the engine sets it up, against
// direct convolution with the same windowed filter.
TEST(EqualizerReference, OneMinuteOfStereoMatchesDirectConvolution)
{
    constexpr StreamFormat kPcm16{16, false, "16-bit"};
    const int rate = 44100;
    const int channels = 2;
    const size_t frames = static_cast<size_t>(rate) * 60;
    // Only channel 0's bands are set; the other channel is still expected to follow the same taps.
    const std::vector<int> amplitudes = AmplitudesFromSliders({140, 120, 100, 80, 90, 110, 130, 100, 70, 160});

    std::mt19937 rng(17);
    std::normal_distribution<double> noise(0.0, 600.0);
    std::vector<double> stored(frames * channels);
    for (size_t f = 0; f < frames; ++f) {
        const double t = static_cast<double>(f) / rate;
        for (int c = 0; c < channels; ++c) {
            const double tones = 4000 * std::sin(2 * std::numbers::pi * (110 + 50 * c) * t) +
                                 2500 * std::sin(2 * std::numbers::pi * 1760 * t + c) +
                                 1200 * std::sin(2 * std::numbers::pi * 9000 * t * (1 + 0.1 * std::sin(t)));
            // Three tones, the last swept in frequency, plus seeded Gaussian noise, rounded and
            // clamped to the 16-bit range.
            stored[f * channels + c] = std::clamp(std::round(tones + noise(rng)), -32768.0, 32767.0);
        }
    }

    ComPtr<TDCEqualizer> eq = MakeEqualizer();
    SetAmplitudes(*eq, 0, amplitudes);
    std::vector<uint8_t> bytes = Encode(stored, kPcm16);
    // The sizes include very short and very long buffers; after the list ends, 4410 repeats to the
    // end of the minute.
    ProcessInBuffers(*eq, bytes, kPcm16, channels, {4410, 1000, 17, 9000, 4410, 4096, 4410});
    const std::vector<double> out = Decode(bytes, kPcm16);

    const std::vector<double> taps = EqualizerTaps(DoubledGains(amplitudes), 2048);
    for (int c = 0; c < channels; ++c) {
        std::vector<double> y = Convolve(ChannelOf(stored, channels, c), taps);
        const std::vector<double> got = ChannelOf(out, channels, c);
        size_t differing = 0;
        for (size_t f = 0; f < frames; ++f) {
            const double expected = EqualizerOutput(y[f], kPcm16);
            // Within one step of the reference.
            ASSERT_LE(std::abs(got[f] - expected), 1.0) << "channel " << c << " frame " << f;
            // Counts exact mismatches, which must stay under one frame in fifty.
            if (got[f] != expected) ++differing;
        }
        // Only values within rounding distance of a half may land on the other integer.
        EXPECT_LT(differing, frames / 50) << "channel " << c;
    }
}
