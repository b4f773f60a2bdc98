/*
 * Writes a one-second stereo float tone to a temporary file and runs the DSP benchmark on it with
 * one band moved. It then reads the output and compares its settled RMS with the input's in
 * decibels, within 0.5 dB. With both processing stages off, the output bytes must equal the
 * input's. The benchmark's printed report must state 48000 frames.
 */
#include "WaveTestFiles.h"
#include "audio/WaveReader.h"
#include "audio/WaveWriter.h"
#include "audio/dspSampleBytes.h"
#include "bench/Benchmarks.h"

#include <cmath>
#include <numbers>

#include <unistd.h>

namespace {

// Sample rate and tone length alike: StereoTone writes exactly kRate frames, one second.
constexpr uint32_t kRate = 48000;

// A tone through `orbisk-bench dsp` with one user band moved: how much louder it comes out.
struct TToneCase {
    const char* Name;
    bool Equalizer;
    bool Amplification;
    // Index into the benchmark's `bands`, which receives Value.
    int Band;
    int Value;
    double ToneHz;
    double Amplitude;
    double ExpectedChangeDB;
};

// The 900 Hz and 16 kHz tones lie inside the bands being moved. The 1000 Hz tone with band 9
// checks that an unrelated band leaves the level alone.
constexpr TToneCase kCases[] = {
    {"EverythingOff", false, false, 4, 150, 1000, 0.1, 0.0},
    {"BandOfTheToneRaised", true, false, 4, 150, 900, 0.1, 10.0},  // band 4: 680 to 1125 Hz
    {"BandOfTheToneLowered", true, false, 4, 50, 900, 0.1, -10.0},
    {"OtherBandLeavesTheTone", true, false, 9, 0, 1000, 0.1, 0.0},
    {"TopBandCut", true, false, 9, 0, 16000, 0.1, -20.0},  // band 9: 13.1 to 24 kHz
    {"QuietToneAmplified", false, true, 4, 100, 1000, 0.01, 8.0},
};

// Lets gtest print a case by its name.
std::ostream& operator<<(std::ostream& out, const TToneCase& c) { return out << c.Name; }

TWaveAudio StereoTone(double hz, double amplitude)
{
    TWaveAudio audio;
    // Two channels of 32-bit float, so each frame is 8 bytes.
    audio.Format = {TDCSampleFormat::Float32, 2, kRate, false, 32, 0};
    audio.Samples.resize(size_t(kRate) * audio.Format.BytesPerFrame());
    for (size_t frame = 0; frame < kRate; ++frame) {
        const auto value = float(amplitude * std::sin(2 * std::numbers::pi * hz * double(frame) / kRate));
        for (size_t channel = 0; channel < 2; ++channel)
            StoreSample(audio.Samples.data() + (frame * 2 + channel) * 4, value);
    }
    return audio;
}

// RMS of the second half, once the filter and the compressor have settled.
double SettledRms(const TWaveAudio& audio)
{
    double sum = 0;
    // `Samples` counts bytes, so size/4 is the number of floats and size/8 is half of them. For
    // 48000 stereo frames that is 384000 bytes, so `first` is 48000 and `count` is 96000 - 48000 =
    // 48000.
    const size_t first = audio.Samples.size() / 8, count = audio.Samples.size() / 4 - first;
    for (size_t i = first; i < first + count; ++i) {
        const double x = LoadSample<float>(audio.Samples.data() + i * 4);
        sum += x * x;
    }
    return std::sqrt(sum / double(count));
}

class DspBenchmarkTone : public testing::TestWithParam<TToneCase> {};

TEST_P(DspBenchmarkTone, ChangesTheLevelAsThePlayerWould)
{
    const TToneCase& c = GetParam();
    // The process id and the case name keep concurrently running cases from sharing files.
    const std::string prefix = testing::TempDir() + "orbisk_dsp_" + std::to_string(getpid()) + "_" + c.Name;
    TDspBenchmarkOptions options;
    options.input = prefix + "_in.wav";
    options.output = prefix + "_out.wav";
    options.equalizer = c.Equalizer;
    options.amplification = c.Amplification;
    options.bands[c.Band] = c.Value;
    const TWaveAudio input = StereoTone(c.ToneHz, c.Amplitude);
    WriteWaveFile(options.input, input);

    testing::internal::CaptureStdout();
    EXPECT_EQ(RunDspBenchmark(options), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("\"frames\":48000,"), std::string::npos);

    const TWaveAudio output = ReadWaveFile(options.output, TWaveReadMode::Strict);
    EXPECT_EQ(output.Format, input.Format);
    // With equalizer and amplification both off, the benchmark must copy the samples unchanged.
    if (!c.Equalizer && !c.Amplification) {
        EXPECT_EQ(output.Samples, input.Samples);
    }
    // The ratio is compared in decibels: +10 dB means the settled RMS grew about 3.16 times, and
    // -20 dB means it shrank ten times.
    EXPECT_NEAR(20 * std::log10(SettledRms(output) / SettledRms(input)), c.ExpectedChangeDB, 0.5);
    std::filesystem::remove(options.input);
    std::filesystem::remove(options.output);
}

INSTANTIATE_TEST_SUITE_P(Cases, DspBenchmarkTone, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TToneCase>& info) { return std::string(info.param.Name); });

}  // namespace
