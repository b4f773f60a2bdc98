/*
 * Converts between packed PCM samples and doubles. WithFormat turns the runtime format into a
 * compile-time tag, and Read and Write specialise on that tag. The four public functions wrap them
 * for one sample or for a contiguous run. For an unsupported format, the single read returns 0,
 * the run read leaves out untouched, and both writes change nothing.
 */
#include "audio/dspScaledSamples.h"

#include "audio/dspSampleBytes.h"
#include "audio/dspUtils.h"

#include <type_traits>

namespace {

// Full-scale divisors 2^7, 2^15, 2^23 and 2^31. The most negative integer maps to exactly -1.0,
// and the most positive lands just below 1.0.
constexpr double kScale8 = 128.0;
constexpr double kScale16 = 32768.0;
constexpr double kScale24 = 8388608.0;
constexpr double kScale32 = 2147483648.0;

template <TDCSampleFormat Format>
using FormatTag = std::integral_constant<TDCSampleFormat, Format>;

// Calls visit with the format as a compile-time tag, so that runs of samples choose their
// conversion once rather than per sample; nothing happens for an unsupported format.
template <class Visit>
void WithFormat(TDCSampleFormat format, Visit&& visit)
{
    switch (format) {
    case TDCSampleFormat::Unsigned8: visit(FormatTag<TDCSampleFormat::Unsigned8>{}); break;
    case TDCSampleFormat::Signed16: visit(FormatTag<TDCSampleFormat::Signed16>{}); break;
    case TDCSampleFormat::Signed24: visit(FormatTag<TDCSampleFormat::Signed24>{}); break;
    case TDCSampleFormat::Signed32: visit(FormatTag<TDCSampleFormat::Signed32>{}); break;
    case TDCSampleFormat::Float32: visit(FormatTag<TDCSampleFormat::Float32>{}); break;
    case TDCSampleFormat::Unsupported: break;
    }
}

template <TDCSampleFormat Format>
double Read(const uint8_t* p)
{
    // 8-bit PCM is unsigned, with 128 as silence: 0 gives -1.0, 128 gives 0.0 and 255 gives
    // 127/128.
    if constexpr (Format == TDCSampleFormat::Unsigned8) return (*p - 128) / kScale8;
    else if constexpr (Format == TDCSampleFormat::Signed16) return LoadSample<int16_t>(p) / kScale16;
    else if constexpr (Format == TDCSampleFormat::Signed24) return ReadInt24(p) / kScale24;
    else if constexpr (Format == TDCSampleFormat::Signed32) return LoadSample<int32_t>(p) / kScale32;
    else return LoadSample<float>(p);
}

template <TDCSampleFormat Format>
void Write(uint8_t* p, double x)
{
    // Scale, round, clamp to the signed range, then shift back: 0.5 gives 64 and stores 192, while
    // 1.0 gives 128, which is clamped to 127 and stores 255.
    if constexpr (Format == TDCSampleFormat::Unsigned8) *p = static_cast<uint8_t>(Clamp8(Round(x * kScale8)) + 128);
    else if constexpr (Format == TDCSampleFormat::Signed16)
        StoreSample(p, static_cast<int16_t>(Clamp16(Round(x * kScale16))));
    else if constexpr (Format == TDCSampleFormat::Signed24) WriteInt24(p, Clamp24(Round(x * kScale24)));
    else if constexpr (Format == TDCSampleFormat::Signed32) StoreSample(p, Clamp32(Round(x * kScale32)));
    else StoreSample(p, ClampFloat(static_cast<float>(x)));
}

}  // namespace

double ReadScaledSample(const uint8_t* p, TDCSampleFormat format)
{
    double x = 0.0;
    // tag() is the integral_constant's call operator yielding the format as a constant expression,
    // which lets it serve as a template argument.
    WithFormat(format, [&](auto tag) { x = Read<tag()>(p); });
    return x;
}

void WriteScaledSample(uint8_t* p, TDCSampleFormat format, double x)
{
    WithFormat(format, [&](auto tag) { Write<tag()>(p, x); });
}

void ReadScaledSamples(const uint8_t* bytes, TDCSampleFormat format, int32_t count, double* out)
{
    WithFormat(format, [&](auto tag) {
        // The stride is a compile-time constant: for Signed24 it is 3, so sample i starts at byte
        // 3 * i. A count of 0 or less touches nothing.
        constexpr int32_t step = BytesPerSample(tag());
        for (int32_t i = 0; i < count; ++i) out[i] = Read<tag()>(bytes + i * step);
    });
}

void WriteScaledSamples(uint8_t* bytes, TDCSampleFormat format, int32_t count, const double* in)
{
    WithFormat(format, [&](auto tag) {
        constexpr int32_t step = BytesPerSample(tag());
        for (int32_t i = 0; i < count; ++i) Write<tag()>(bytes + i * step, in[i]);
    });
}
