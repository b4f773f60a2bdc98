/*
 * Applies peaking sections to interleaved samples in place. Process checks the switch, format and
 * channel count, then hands each chunk from ForEachChunk to ProcessChunk. Each chunk rebuilds its
 * sections from the current settings. fHistory carries filter state across chunks and calls until
 * Flush.
 */
#include "audio/dspParametricEQ.h"

#include "audio/dspSampleFormat.h"
#include "audio/dspScaledSamples.h"

#include <algorithm>
#include <array>

void TDCParametricEQ::Flush() { fHistory.fill({}); }

void TDCParametricEQ::Process(uint8_t* buffer, int32_t size, bool isFloat, int32_t channels, int32_t bits, int32_t rate)
{
    if (!Enabled()) return;
    const TDCSampleFormat format = SampleFormatOf(bits, isFloat);
    // An unsupported format or no channels leaves the buffer untouched.
    if (format == TDCSampleFormat::Unsupported || channels <= 0) return;
    const int32_t bytesPerSample = BytesPerSample(format);
    ForEachChunk(buffer, size, fSampleSize, bytesPerSample, channels, [&](uint8_t* chunk, int32_t bytes) {
        ProcessChunk(chunk, bytes, format, channels, bytesPerSample, rate);
    });
}

void TDCParametricEQ::ProcessChunk(uint8_t* chunk, int32_t bytes, TDCSampleFormat format, int32_t channels,
                                   int32_t bytesPerSample, int32_t rate)
{
    // Settings are read once per chunk, so a change made during a buffer applies from the next
    // chunk.
    const bool seperate = fSeperate.Get();
    const auto known = static_cast<uint32_t>(std::min<int32_t>(channels, kDCSettingChannels));
    std::array<TDCPeakingFilter, kDCSettingChannels> sections;
    for (uint32_t c = 0; c < known; ++c) {
        // With Seperate clear, every channel uses channel 0's frequency, gain and Q, but keeps its
        // own history.
        const uint32_t source = seperate ? c : 0;
        sections[c] = TDCPeakingFilter(fFrequency.Get(source), fGain.Get(source), fQ.Get(source), rate);
    }
    const int32_t count = bytes / bytesPerSample;
    for (int32_t i = 0; i < count; ++i) {
        // In interleaved data, sample i belongs to channel i % channels. With 12 channels, sample
        // 11 is channel 11, which is skipped because it is past the tenth.
        const auto channel = static_cast<uint32_t>(i % channels);
        if (channel >= known) continue;
        uint8_t* sample = chunk + i * bytesPerSample;
        // Each sample is read as a double, filtered, and written back in its own format at the
        // same place.
        const double x = ReadScaledSample(sample, format);
        WriteScaledSample(sample, format, sections[channel].Run(x, fHistory[channel]));
    }
}
