#include "audio/dspScaledSamples.h"

#include "audio/dspSampleBytes.h"
#include "audio/dspUtils.h"

namespace {

constexpr double kScale8 = 128.0;
constexpr double kScale16 = 32768.0;
constexpr double kScale24 = 8388608.0;
constexpr double kScale32 = 2147483648.0;

}  // namespace

double ReadScaledSample(const uint8_t* p, TDCSampleFormat format)
{
    switch (format) {
    case TDCSampleFormat::Unsigned8: return (*p - 128) / kScale8;
    case TDCSampleFormat::Signed16: return LoadSample<int16_t>(p) / kScale16;
    case TDCSampleFormat::Signed24: return ReadInt24(p) / kScale24;
    case TDCSampleFormat::Signed32: return LoadSample<int32_t>(p) / kScale32;
    case TDCSampleFormat::Float32: return LoadSample<float>(p);
    case TDCSampleFormat::Unsupported: break;
    }
    return 0.0;
}

void WriteScaledSample(uint8_t* p, TDCSampleFormat format, double x)
{
    switch (format) {
    case TDCSampleFormat::Unsigned8:
        *p = static_cast<uint8_t>(Clamp8(Round(x * kScale8)) + 128);
        break;
    case TDCSampleFormat::Signed16:
        StoreSample(p, static_cast<int16_t>(Clamp16(Round(x * kScale16))));
        break;
    case TDCSampleFormat::Signed24:
        WriteInt24(p, Clamp24(Round(x * kScale24)));
        break;
    case TDCSampleFormat::Signed32:
        StoreSample(p, Clamp32(Round(x * kScale32)));
        break;
    case TDCSampleFormat::Float32:
        StoreSample(p, ClampFloat(static_cast<float>(x)));
        break;
    case TDCSampleFormat::Unsupported:
        break;
    }
}

void ReadScaledSamples(const uint8_t* bytes, TDCSampleFormat format, int32_t count, double* out)
{
    const int32_t step = BytesPerSample(format);
    for (int32_t i = 0; i < count; ++i) out[i] = ReadScaledSample(bytes + i * step, format);
}

void WriteScaledSamples(uint8_t* bytes, TDCSampleFormat format, int32_t count, const double* in)
{
    const int32_t step = BytesPerSample(format);
    for (int32_t i = 0; i < count; ++i) WriteScaledSample(bytes + i * step, format, in[i]);
}
