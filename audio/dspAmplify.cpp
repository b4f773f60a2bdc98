/*
 * Applies a per-channel integer volume to interleaved PCM or float samples, in place. Process
 * picks the sample format and walks the buffer in chunks of fSampleSize frames. For each chunk,
 * ProcessChunk looks up each sample's channel volume, and ScaleSample scales the sample, saturates
 * it and stores it back.
 */
#include "audio/dspAmplify.h"

#include "audio/dspSampleBytes.h"
#include "audio/dspSampleFormat.h"
#include "audio/dspUtils.h"

#include <algorithm>
#include <array>

namespace {

// 8- and 16-bit samples form their product in 32 bits and wrap as that arithmetic does.
int32_t Scaled32(int32_t sample, int32_t volume)
{
    return static_cast<int32_t>(static_cast<int64_t>(sample) * volume) / TDCAmplify::kUnityVolume;
}

int64_t Scaled64(int32_t sample, int32_t volume)
{
    // Example: volume 5000 turns 1001 into 500 and -1001 into -500, because the division truncates
    // toward zero.
    return static_cast<int64_t>(sample) * volume / TDCAmplify::kUnityVolume;
}

void ScaleSample(uint8_t* p, TDCSampleFormat format, int32_t volume, float factor)
{
    switch (format) {
    // The unsigned byte is centred on 128 before scaling and shifted back after the clamp: 200 at
    // volume 5000 gives 72, then 36, then 164.
    case TDCSampleFormat::Unsigned8: *p = static_cast<uint8_t>(Clamp8(Scaled32(*p - 128, volume)) + 128); break;
    case TDCSampleFormat::Signed16:
        StoreSample(p, static_cast<int16_t>(Clamp16(Scaled32(LoadSample<int16_t>(p), volume))));
        break;
    case TDCSampleFormat::Signed24: WriteInt24(p, Clamp24(Scaled64(ReadInt24(p), volume))); break;
    case TDCSampleFormat::Signed32: StoreSample(p, Clamp32(Scaled64(LoadSample<int32_t>(p), volume))); break;
    // Float samples are multiplied by volume/10000 and are not clamped.
    case TDCSampleFormat::Float32: StoreSample(p, LoadSample<float>(p) * factor); break;
    case TDCSampleFormat::Unsupported: break;
    }
}

}  // namespace

void TDCAmplify::Process(uint8_t* buffer, int32_t size, bool isFloat, int32_t channels, int32_t bits)
{
    if (!Enabled()) return;
    const TDCSampleFormat format = SampleFormatOf(bits, isFloat);
    // Unsupported formats and non-positive channel counts leave the buffer as it is.
    if (format == TDCSampleFormat::Unsupported || channels <= 0) return;
    const int32_t bytesPerSample = BytesPerSample(format);
    ForEachChunk(buffer, size, fSampleSize, bytesPerSample, channels,
                 [&](uint8_t* chunk, int32_t bytes) { ProcessChunk(chunk, bytes, format, channels, bytesPerSample); });
}

void TDCAmplify::ProcessChunk(uint8_t* chunk, int32_t bytes, TDCSampleFormat format, int32_t channels,
                              int32_t bytesPerSample) const
{
    // The last entry stands for every channel above the tenth: silent when separate (it has no
    // volume of its own), else channel 0's like the rest.
    const bool seperate = fSeperate.Get();
    // The table is filled once per chunk, so the sample loop reads no settings.
    std::array<int32_t, kDCSettingChannels + 1> volumes{};
    std::array<float, kDCSettingChannels + 1> factors{};
    for (uint32_t c = 0; c <= kDCSettingChannels; ++c) {
        volumes[c] = fVolume.Get(seperate ? c : 0);
        factors[c] = static_cast<float>(volumes[c]) / kUnityVolume;
    }
    const int32_t samples = bytes / bytesPerSample;
    for (int32_t i = 0; i < samples; ++i) {
        // Chunks start on frame boundaries, so i % channels is the sample's channel; channels past
        // the table share the last slot.
        const auto slot = std::min(static_cast<uint32_t>(i % channels), kDCSettingChannels);
        ScaleSample(chunk + i * bytesPerSample, format, volumes[slot], factors[slot]);
    }
}
