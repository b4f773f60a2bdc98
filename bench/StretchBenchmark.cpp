// The time stretch on a 440 Hz tone: the pitch it keeps, what it adds, the length it makes and
// what it costs; or the same figures of a recording of another player's stretch of that tone.
#include "audio/WaveReader.h"
#include "audio/WaveWriter.h"
#include "bench/Benchmarks.h"
#include "bench/ToneAnalysis.h"
#include "platform/dshow/audio/TimeStretch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kRate = 48000;
constexpr int kChannels = 2;
constexpr double kToneHz = 440;
constexpr double kAmplitude = 0.5;
// A decoder's frame, as the renderer is handed them.
constexpr size_t kBufferFrames = 1024;
// Left out at either end of what is analysed: the start and end of a recording are not the tone's.
constexpr size_t kEdgeFrames = kRate / 4;
// Louder than this (RMS over 10 ms) is the tone in a recording.
constexpr double kAudible = 0.02;
constexpr double kRates[] = {0.5, 0.75, 1.0, 1.5, 2.0};

std::vector<float> Tone(double seconds)
{
    const size_t frames = size_t(seconds * kRate);
    std::vector<float> samples(frames * kChannels);
    for (size_t frame = 0; frame < frames; ++frame) {
        const float value = float(kAmplitude * std::sin(2 * std::numbers::pi * kToneHz * double(frame) / kRate));
        std::fill_n(samples.begin() + ptrdiff_t(frame * kChannels), kChannels, value);
    }
    return samples;
}

void WriteTone(const std::string& path, const std::vector<float>& samples)
{
    TWaveAudio audio;
    audio.Format.Sample = TDCSampleFormat::Float32;
    audio.Format.Channels = kChannels;
    audio.Format.SampleRate = kRate;
    audio.Format.ValidBits = 32;
    audio.Samples.resize(samples.size() * sizeof(float));
    std::memcpy(audio.Samples.data(), samples.data(), audio.Samples.size());
    WriteWaveFile(path, audio);
}

double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The stretch of the whole tone, fed as a decoder would; the processor time of the quickest of
// three runs, the shared machine's other work being what makes runs differ.
std::vector<float> Stretch(const std::vector<float>& tone, double rate, double* cpuSeconds)
{
    std::vector<float> out;
    *cpuSeconds = INFINITY;
    for (int run = 0; run < 3; ++run) {
        TimeStretch stretch(kRate, kChannels);
        stretch.SetRate(rate);
        out.clear();
        out.reserve(size_t(double(tone.size()) / rate) + kRate * kChannels);
        const double start = ThreadCpuSeconds();
        for (size_t offset = 0; offset < tone.size(); offset += kBufferFrames * kChannels)
            stretch.Process(std::span(tone).subspan(offset, std::min(kBufferFrames * kChannels, tone.size() - offset)),
                            out);
        stretch.Drain(out);
        *cpuSeconds = std::min(*cpuSeconds, ThreadCpuSeconds() - start);
    }
    return out;
}

void PrintFigures(const char* who, double rate, std::span<const float> sound, size_t frames, size_t inputFrames)
{
    const ToneFigures figures = AnalyseTone(sound, kChannels, 0, kRate);
    std::printf(
        "{\"stretch\":\"%s\",\"rate\":%.2f,\"frequency_hz\":%.4f,\"error_percent\":%.4f,\"thd_n_db\":%.1f,"
        "\"length_ratio\":%.4f,\"expected_ratio\":%.4f",
        who, rate, figures.frequency, (figures.frequency / kToneHz - 1) * 100, figures.thdPlusNoiseDb,
        double(frames) / double(inputFrames), 1 / rate);
}

std::span<const float> Trimmed(std::span<const float> sound, size_t first, size_t end)
{
    if (end < first + 3 * kEdgeFrames) throw std::runtime_error("too little of the tone to analyse");
    return sound.subspan((first + kEdgeFrames) * kChannels, (end - first - 2 * kEdgeFrames) * kChannels);
}

// A recording of the tone played at `rate`: the figures of its audible part.
int AnalyseRecording(const StretchBenchmarkOptions& options)
{
    const TWaveAudio audio = ReadWaveFile(options.analyse);
    if (audio.Format.Sample != TDCSampleFormat::Float32 || audio.Format.Channels != kChannels ||
        audio.Format.SampleRate != kRate)
        throw std::runtime_error(options.analyse + " is not 48 kHz stereo float");
    std::vector<float> sound(audio.Samples.size() / sizeof(float));
    std::memcpy(sound.data(), audio.Samples.data(), sound.size() * sizeof(float));
    const size_t block = kRate / 100, frames = sound.size() / kChannels;
    size_t first = frames, end = 0;
    for (size_t at = 0; at + block <= frames; at += block) {
        double sum = 0;
        for (size_t frame = at; frame < at + block; ++frame)
            sum += double(sound[frame * kChannels]) * sound[frame * kChannels];
        if (std::sqrt(sum / double(block)) < kAudible) continue;
        first = std::min(first, at);
        end = at + block;
    }
    PrintFigures("recording", options.rate, Trimmed(sound, first, end), end - first, size_t(options.seconds * kRate));
    std::printf("}\n");
    return 0;
}

}  // namespace

int RunStretchBenchmark(const StretchBenchmarkOptions& options)
{
    if (!options.analyse.empty()) return AnalyseRecording(options);
    const std::vector<float> tone = Tone(options.seconds);
    if (!options.tone.empty()) WriteTone(options.tone, tone);
    const size_t inputFrames = tone.size() / kChannels;
    for (const double rate : kRates) {
        double cpuSeconds = 0;
        const std::vector<float> out = Stretch(tone, rate, &cpuSeconds);
        const size_t frames = out.size() / kChannels;
        PrintFigures("orbisk", rate, Trimmed(out, 0, frames), frames, inputFrames);
        // At real-time playback a second of output is a second of the clock.
        std::printf(",\"cpu_percent\":%.3f}\n", cpuSeconds / (double(frames) / kRate) * 100);
    }
    return 0;
}
