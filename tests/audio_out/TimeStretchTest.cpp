// Sound at another speed: the pitch kept, the length scaled by the rate, rate 1 untouched, speed
// changes joined without a click.
#include "bench/ToneAnalysis.h"
#include "platform/dshow/audio/TimeStretch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kRate = 48000;
constexpr size_t kBufferFrames = 1000;  // not a multiple of the stretch's blocks
constexpr double kToneHz = 440;
constexpr double kAmplitude = 0.5;

// Channel c holds a sine of hz[c].
std::vector<float> Tones(const std::vector<double>& hz, double seconds)
{
    // `frames` is truncated, so a fraction of a frame is dropped.
    const size_t channels = hz.size(), frames = size_t(seconds * kRate);
    std::vector<float> samples(frames * channels);
    for (size_t frame = 0; frame < frames; ++frame)
        for (size_t c = 0; c < channels; ++c)
            samples[frame * channels + c] =
                float(kAmplitude * std::sin(2 * std::numbers::pi * hz[c] * double(frame) / kRate));
    return samples;
}

std::vector<float> Tone(double seconds) { return Tones({kToneHz, kToneHz}, seconds); }

// Feeds `in` a buffer of `bufferSamples` at a time. While the rate stays, the input taken less
// what is held is where the speed puts the output so far: the renderer places its sound by that.
std::vector<float> StretchAll(TimeStretch& stretch, const std::vector<float>& in, uint32_t channels,
                              size_t bufferSamples)
{
    std::vector<float> out;
    // The last buffer may be shorter than `bufferSamples`.
    for (size_t offset = 0; offset < in.size(); offset += bufferSamples) {
        const size_t size = std::min(bufferSamples, in.size() - offset);
        stretch.Process(std::span(in).subspan(offset, size), out);
        // Both sides are counted in input frames. At rate 2, after 48000 frames with none held,
        // the output should be 24000 frames, and 24000 × 2 = 48000, within 2 frames.
        const double taken = double((offset + size) / channels);
        const double placed = double(out.size() / channels) * stretch.Rate();
        EXPECT_NEAR(taken - double(stretch.HeldFrames()), placed, 2.0) << "after " << offset + size << " samples";
    }
    // `Drain` releases what is held, so the output covers the whole input.
    stretch.Drain(out);
    return out;
}

// The middle of a sound, away from where it starts and ends.
std::span<const float> Middle(const std::vector<float>& sound, uint32_t channels)
{
    // Trims 0.1 s of frames from each end, which is 4800 × channels samples.
    const size_t edge = kRate / 10 * channels;
    return std::span(sound).subspan(edge, sound.size() - 2 * edge);
}

// Names a rate by hundredths: 0.25 gives "x25" and 1.5 gives "x150".
std::string RateName(const testing::TestParamInfo<double>& info) { return "x" + std::to_string(int(info.param * 100)); }

class TimeStretchAtRate : public testing::TestWithParam<double> {};

TEST_P(TimeStretchAtRate, KeepsThePitchAndScalesTheLength)
{
    const double rate = GetParam();
    const std::vector<float> in = Tone(3);
    TimeStretch stretch(kRate, 2);
    stretch.SetRate(rate);
    // 1000 frames per buffer, given in stereo samples.
    const std::vector<float> out = StretchAll(stretch, in, 2, kBufferFrames * 2);

    // Counted in samples: 3 s of stereo is 288000, so rate 0.5 expects 576000, within 2%.
    const double expected = double(in.size()) / rate;
    EXPECT_NEAR(double(out.size()), expected, expected * 0.02);
    const ToneFigures figures = AnalyseTone(Middle(out, 2), 2, 0, kRate);
    // The pitch must be within 0.5% of 440 Hz, about 2.2 Hz, and THD+N must stay below -60 dB.
    EXPECT_NEAR(figures.frequency, kToneHz, kToneHz * 0.005);
    EXPECT_LT(figures.thdPlusNoiseDb, -60);
    EXPECT_EQ(stretch.HeldFrames(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Rates, TimeStretchAtRate, testing::Values(0.25, 0.5, 0.75, 1.5, 2.0, 4.0), RateName);

TEST(TimeStretch, AtRateOneTheSoundPassesUntouchedAndNothingIsHeld)
{
    std::vector<float> in(kRate * 2);
    uint32_t state = 1;
    // Fixed-seed noise in [-0.5, 0.5), so any change to the samples shows while the run stays
    // repeatable.
    for (float& sample : in) sample = float(state = state * 1664525u + 1013904223u) / 4294967296.0f - 0.5f;
    TimeStretch stretch(kRate, 2);
    std::vector<float> out;
    for (size_t offset = 0; offset < in.size(); offset += kBufferFrames * 2) {
        stretch.Process(std::span(in).subspan(offset, std::min(kBufferFrames * 2, in.size() - offset)), out);
        EXPECT_EQ(stretch.HeldFrames(), 0u);
    }
    stretch.Drain(out);
    EXPECT_EQ(out, in);
}

TEST(TimeStretch, SpeedChangesJoinWithoutAClick)
{
    const double rates[] = {1.0, 1.5, 0.75, 1.0};  // a second of input each
    const std::vector<float> in = Tone(std::size(rates));
    // One second of stereo is 96000 samples, so each part splits evenly into 96 buffers of 2000
    // samples.
    const size_t second = kRate * 2;
    TimeStretch stretch(kRate, 2);
    std::vector<float> out;
    for (size_t part = 0; part < std::size(rates); ++part) {
        stretch.SetRate(rates[part]);
        for (size_t offset = part * second; offset < (part + 1) * second; offset += kBufferFrames * 2)
            stretch.Process(std::span(in).subspan(offset, kBufferFrames * 2), out);
    }
    EXPECT_EQ(stretch.HeldFrames(), 0u);
    stretch.Drain(out);

    // Nowhere a step larger than the sine's own from one sample to the next.
    const double steepest = kAmplitude * 2 * std::sin(std::numbers::pi * kToneHz / kRate);
    double largest = 0;
    // Steps are measured on channel 0 only.
    for (size_t i = 2; i < out.size(); i += 2) largest = std::max(largest, double(std::abs(out[i] - out[i - 2])));
    EXPECT_LT(largest, steepest * 1.1);
    // Back at rate 1 the input comes through as it is.
    const size_t last = kBufferFrames * 2;
    ASSERT_GE(out.size(), last);
    // The final 1000 frames of output must match the input sample for sample, since the rate is
    // back at 1.
    EXPECT_TRUE(std::equal(out.end() - ptrdiff_t(last), out.end(), in.end() - ptrdiff_t(last)));
    // 96000 × (1 + 2/3 + 4/3 + 1) = 384000 samples.
    const double expected = double(second) * (1 + 1 / 1.5 + 1 / 0.75 + 1);
    EXPECT_NEAR(double(out.size()), expected, expected * 0.02);
    EXPECT_NEAR(AnalyseTone(Middle(out, 2), 2, 0, kRate).frequency, kToneHz, kToneHz * 0.005);
}

TEST(TimeStretch, ResetForgetsWhatIsHeld)
{
    const std::vector<float> in = Tone(0.5);
    TimeStretch stretch(kRate, 2);
    stretch.SetRate(0.5);
    std::vector<float> out;
    stretch.Process(in, out);
    EXPECT_GT(stretch.HeldFrames(), 0u);
    stretch.Reset();
    EXPECT_EQ(stretch.HeldFrames(), 0u);
    out.clear();
    stretch.Drain(out);
    EXPECT_TRUE(out.empty());
    // And starts afresh.
    stretch.Process(in, out);
    EXPECT_FALSE(out.empty());
}

TEST(TimeStretch, RatesOutsideTheRangeAreClamped)
{
    struct Case {
        double asked, taken;
    };
    // Too low, zero and negative rates become the minimum; too high and infinite rates become the
    // maximum; 1.25 is kept. NaN is only required to land somewhere in the range.
    const Case cases[] = {{0.1, TimeStretch::kMinimumRate},      {0, TimeStretch::kMinimumRate},
                          {-2, TimeStretch::kMinimumRate},       {4.5, TimeStretch::kMaximumRate},
                          {INFINITY, TimeStretch::kMaximumRate}, {1.25, 1.25}};
    TimeStretch stretch(kRate, 2);
    for (const Case& c : cases) {
        stretch.SetRate(c.asked);
        EXPECT_EQ(stretch.Rate(), c.taken) << "asked " << c.asked;
    }
    stretch.SetRate(NAN);
    EXPECT_GE(stretch.Rate(), TimeStretch::kMinimumRate);
    EXPECT_LE(stretch.Rate(), TimeStretch::kMaximumRate);
}

class TimeStretchChannels : public testing::TestWithParam<uint32_t> {};

// Each channel its own tone, fed in buffers that split frames: each keeps its pitch.
TEST_P(TimeStretchChannels, EachChannelKeepsItsToneAndTheLengthScales)
{
    const uint32_t channels = GetParam();
    std::vector<double> hz;
    // Channel c plays 300 + 100c Hz, so six channels span 300 to 800 Hz.
    for (uint32_t c = 0; c < channels; ++c) hz.push_back(300 + 100 * c);
    const std::vector<float> in = Tones(hz, 2);
    for (const double rate : {0.5, 2.0}) {
        SCOPED_TRACE("rate " + std::to_string(rate));
        TimeStretch stretch(kRate, channels);
        stretch.SetRate(rate);
        // The buffer is 1000 samples rather than frames, so with six channels a frame is split
        // across buffers.
        const std::vector<float> out = StretchAll(stretch, in, channels, kBufferFrames);
        // The output must hold whole frames only.
        ASSERT_EQ(out.size() % channels, 0u);
        const double expected = double(in.size()) / rate;
        EXPECT_NEAR(double(out.size()), expected, expected * 0.02);
        for (uint32_t c = 0; c < channels; ++c)
            EXPECT_NEAR(AnalyseTone(Middle(out, channels), int(channels), int(c), kRate).frequency, hz[c],
                        hz[c] * 0.005)
                << "channel " << c;
    }
}

// Mono and six-channel layouts.
INSTANTIATE_TEST_SUITE_P(Layouts, TimeStretchChannels, testing::Values(1u, 6u));

}  // namespace
