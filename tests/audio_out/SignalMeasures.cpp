/*
 * Measures sound held as interleaved float frames, where the sample of frame f on channel c sits
 * at index f × channels + c. `MakeTone` writes such frames, and `Rms` measures one channel over a
 * frame range. `AudibleRange` applies `Rms` to 10 ms blocks of channel 0 to find the loud span.
 * `ZeroCrossingRate` turns upward crossings into a frequency, and `LateToneFrequency` applies it
 * to the last part of the loud span.
 */
#include "tests/audio_out/SignalMeasures.h"

#include <cmath>
#include <numbers>

std::vector<float> MakeTone(double frequency, double amplitude, int rate, int channels, size_t frames)
{
    std::vector<float> samples(frames * size_t(channels));
    for (size_t frame = 0; frame < frames; ++frame) {
        // The same value goes to every channel, with phase 0 at frame 0.
        const float value = float(amplitude * std::sin(2 * std::numbers::pi * frequency * double(frame) / rate));
        for (int channel = 0; channel < channels; ++channel)
            samples[frame * size_t(channels) + size_t(channel)] = value;
    }
    return samples;
}

double Rms(std::span<const float> samples, int channels, int channel, FrameRange range)
{
    double sum = 0;
    for (size_t frame = range.first; frame < range.end; ++frame) {
        const double value = samples[frame * size_t(channels) + size_t(channel)];
        sum += value * value;
    }
    // An empty range returns 0 instead of dividing by zero.
    return range.end > range.first ? std::sqrt(sum / double(range.end - range.first)) : 0.0;
}

std::optional<FrameRange> AudibleRange(std::span<const float> samples, int rate, int channels, double threshold)
{
    // Blocks are `rate / 100` frames, 480 at 48000 Hz. A trailing partial block is ignored, only
    // channel 0 is measured, and quiet blocks between loud ones stay inside the range.
    const size_t block = size_t(rate / 100);
    const size_t frames = samples.size() / size_t(channels);
    std::optional<FrameRange> range;
    for (size_t first = 0; first + block <= frames; first += block) {
        if (Rms(samples, channels, 0, {first, first + block}) < threshold) continue;
        if (!range) range = FrameRange{first, first + block};
        range->end = first + block;
    }
    return range;
}

double ZeroCrossingRate(std::span<const float> samples, int rate, int channels, FrameRange range)
{
    size_t crossings = 0;
    for (size_t frame = range.first + 1; frame < range.end; ++frame)
        if (samples[(frame - 1) * size_t(channels)] < 0 && samples[frame * size_t(channels)] >= 0) ++crossings;
    return double(crossings) * rate / double(range.end - range.first);
}

double LateToneFrequency(std::span<const float> samples, int rate, int channels, double threshold, size_t span)
{
    const auto audible = AudibleRange(samples, rate, channels, threshold);
    // Returns 0 when nothing is loud enough or the loud span is shorter than `span` frames.
    if (!audible || audible->end - audible->first < span) return 0;
    return ZeroCrossingRate(samples, rate, channels, {audible->end - span, audible->end});
}
