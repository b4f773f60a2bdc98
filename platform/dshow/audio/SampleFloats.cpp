/*
 * Converts interleaved samples between the sound output's byte formats and floats of full scale 1,
 * one sample at a time through a switch on the PulseAudio format. Reading divides each integer by
 * its full scale. Writing multiplies, rounds and clamps. Bytes are copied with memcpy, so the
 * input needs no alignment.
 */
#include "platform/dshow/audio/SampleFloats.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The full scales 2^15, 2^23 and 2^31 of the signed formats. Reading divides by them, so the most
// negative integer maps to exactly -1.
constexpr double k16 = 32768.0;
constexpr double k24 = 8388608.0;
constexpr double k32 = 2147483648.0;

int32_t Read24(const uint8_t* p)
{
    // The three bytes go to the top of a 32-bit word, and a shift right by 8 brings them down with
    // the sign extended. Bytes 00 00 80 give 0x80000000, and shifting that gives -8388608.
    return int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
}

// Full scale is `scale`; the positive end is one step short of it.
int64_t Quantize(float value, double scale)
{
    // At 16 bits, 1.0 gives 32768, which is clamped to 32767; -1.0 gives -32768, which stays; 0.5
    // gives 16384.
    return std::clamp<int64_t>(std::llround(double(value) * scale), int64_t(-scale), int64_t(scale) - 1);
}

template <class Sample>
void AppendRaw(Sample sample, std::vector<uint8_t>& out)
{
    uint8_t bytes[sizeof(Sample)];
    std::memcpy(bytes, &sample, sizeof(Sample));
    out.insert(out.end(), bytes, bytes + sizeof(Sample));
}

template <class Sample>
Sample ReadRaw(const uint8_t* p)
{
    Sample sample;
    std::memcpy(&sample, p, sizeof(Sample));
    return sample;
}

}  // namespace

void AppendFloats(pa_sample_format_t format, std::span<const uint8_t> bytes, std::vector<float>& out)
{
    const size_t size = pa_sample_size_of_format(format);
    // A partial sample at the end of `bytes` is dropped by the integer division.
    const size_t count = bytes.size() / size;
    out.reserve(out.size() + count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = bytes.data() + i * size;
        switch (format) {
        case PA_SAMPLE_S16LE: out.push_back(float(ReadRaw<int16_t>(p) / k16)); break;
        case PA_SAMPLE_S24LE: out.push_back(float(Read24(p) / k24)); break;
        case PA_SAMPLE_S32LE: out.push_back(float(ReadRaw<int32_t>(p) / k32)); break;
        case PA_SAMPLE_FLOAT32LE: out.push_back(ReadRaw<float>(p)); break;
        // No float is appended for such a sample.
        default: break;  // not a format of the sound output
        }
    }
}

void AppendSamples(pa_sample_format_t format, std::span<const float> floats, std::vector<uint8_t>& out)
{
    out.reserve(out.size() + floats.size() * pa_sample_size_of_format(format));
    for (const float value : floats) {
        switch (format) {
        case PA_SAMPLE_S16LE: AppendRaw(int16_t(Quantize(value, k16)), out); break;
        case PA_SAMPLE_S24LE: {
            // The low 24 bits of the two's-complement value keep the sign: -1 is written as FF FF
            // FF.
            const auto sample = uint32_t(Quantize(value, k24));
            const uint8_t bytes[] = {uint8_t(sample), uint8_t(sample >> 8), uint8_t(sample >> 16)};
            out.insert(out.end(), bytes, bytes + 3);
            break;
        }
        case PA_SAMPLE_S32LE: AppendRaw(int32_t(Quantize(value, k32)), out); break;
        case PA_SAMPLE_FLOAT32LE: AppendRaw(value, out); break;
        default: break;  // not a format of the sound output
        }
    }
}
