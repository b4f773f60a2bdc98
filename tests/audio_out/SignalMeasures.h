#pragma once
// Measures of recorded interleaved sound used by the sound tests.
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

struct FrameRange {
    size_t first = 0;  // frames
    size_t end = 0;
};

// Interleaved float frames of a sine on every channel.
std::vector<float> MakeTone(double frequency, double amplitude, int rate, int channels, size_t frames);

// Root mean square of channel `channel` over the frames of `range`.
double Rms(std::span<const float> samples, int channels, int channel, FrameRange range);

// From the first to the last frame whose 10 ms block is louder than `threshold` (RMS).
std::optional<FrameRange> AudibleRange(std::span<const float> samples, int rate, int channels, double threshold);

// Upward zero crossings per second on channel 0 over `range`.
double ZeroCrossingRate(std::span<const float> samples, int rate, int channels, FrameRange range);

// The tone heard at the end of a recording: the upward zero crossings per second on channel 0 over
// the last `span` frames that are louder than `threshold`; 0 when nothing is.
double LateToneFrequency(std::span<const float> samples, int rate, int channels, double threshold, size_t span);
