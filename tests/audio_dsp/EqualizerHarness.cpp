/*
 * Converts interleaved test signals between stored sample values and raw bytes for 8-, 16-, 24-
 * and 32-bit integer and float formats. It also maps stored values to and from the scale that the
 * reference filter works in, and feeds a byte buffer to the equalizer in chunks of chosen frame
 * counts. A test calls Encode, runs ProcessInBuffers and calls Decode, then compares the result
 * with a reference built from ChannelOf, EqualizerInput, convolution, EqualizerOutput and
 * SetChannel.
 */
#include "EqualizerHarness.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Float formats are declared with bits 32, which gives 4 bytes per sample.
int BytesOf(const StreamFormat& format) { return format.bits / 8; }

ComPtr<TDCEqualizer> MakeEqualizer()
{
    ComPtr<TDCEqualizer> eq = MakeCom<TDCEqualizer>();
    eq->set_FFTSize(fts2048);
    eq->set_Enabled(kDCTrue);
    return eq;
}

void SetAmplitudes(IDCEqualizer& eq, uint32_t channel, const std::vector<int>& amplitudes)
{
    for (size_t i = 0; i < amplitudes.size(); ++i) eq.set_Band(channel, static_cast<uint32_t>(i), amplitudes[i]);
}

std::vector<uint8_t> Encode(const std::vector<double>& stored, const StreamFormat& format)
{
    const int bytes = BytesOf(format);
    std::vector<uint8_t> out(stored.size() * bytes);
    for (size_t i = 0; i < stored.size(); ++i) {
        uint8_t* p = out.data() + i * bytes;
        if (format.isFloat) {
            const auto f = static_cast<float>(stored[i]);
            std::memcpy(p, &f, 4);
        } else {
            // Going through int64_t and then uint32_t turns negative values into two's complement,
            // whose low bytes are written little-endian; -1 in 16-bit gives bytes FF FF.
            const auto v = static_cast<uint32_t>(static_cast<int64_t>(stored[i]));
            for (int b = 0; b < bytes; ++b) p[b] = static_cast<uint8_t>(v >> (8 * b));
        }
    }
    return out;
}

std::vector<double> Decode(const std::vector<uint8_t>& bytes, const StreamFormat& format)
{
    const int width = BytesOf(format);
    std::vector<double> out(bytes.size() / width);
    for (size_t i = 0; i < out.size(); ++i) {
        const uint8_t* p = bytes.data() + i * width;
        if (format.isFloat) {
            float f;
            std::memcpy(&f, p, 4);
            out[i] = f;
        } else if (format.bits == 8) {
            // 8-bit samples stay unsigned, 0 to 255, as Encode was given them.
            out[i] = p[0];
        } else {
            uint32_t v = 0;
            for (int b = 0; b < width; ++b) v |= uint32_t{p[b]} << (8 * b);
            const int shift = 32 - format.bits;
            // Sign-extends from format.bits. For 24-bit bytes FF FF FF, v is 0xFFFFFF; shifted
            // left by 8 it is -256 as int32_t, and the arithmetic shift right by 8 gives -1.
            out[i] = static_cast<int32_t>(v << shift) >> shift;
        }
    }
    return out;
}

double EqualizerInput(double stored, const StreamFormat& format)
{
    if (format.isFloat) return stored;
    // 8-bit samples are centred on 128, and 32-bit samples are divided by 32768, so full scale
    // 2147483647 becomes about 65536.
    if (format.bits == 8) return stored - 128;
    if (format.bits == 32) return stored / 32768;
    return stored;
}

double EqualizerOutput(double filtered, const StreamFormat& format)
{
    // Floats are rounded to single precision, as the bytes will store them.
    if (format.isFloat) return static_cast<float>(filtered);
    const double rounded = std::nearbyint(filtered);
    switch (format.bits) {
    case 8: return std::clamp(rounded, -128.0, 127.0) + 128;
    case 16: return std::clamp(rounded, -32768.0, 32767.0);
    case 24: return std::clamp(rounded, -8388608.0, 8388607.0);
    // 32-bit output is scaled back by 32768, so any value that is not clamped is a multiple of
    // 32768. The lower clamp is -2147483647, not -2147483648.
    default: return std::clamp(rounded * 32768, -2147483647.0, 2147483647.0);
    }
}

void ProcessInBuffers(TDCEqualizer& eq, std::vector<uint8_t>& bytes, const StreamFormat& format, int channels,
                      const std::vector<int>& frames)
{
    const size_t frameBytes = static_cast<size_t>(BytesOf(format)) * channels;
    size_t offset = 0;
    for (size_t i = 0; offset < bytes.size(); ++i) {
        // The index stops at the last entry, so that size repeats, and the final chunk is cut to
        // the bytes left. For 6000 frames with {4410, 1000} the chunks are 4410, 1000 and 590
        // frames. frames must not be empty.
        const size_t want = static_cast<size_t>(frames[std::min(i, frames.size() - 1)]) * frameBytes;
        const size_t size = std::min(want, bytes.size() - offset);
        eq.Process(bytes.data() + offset, static_cast<int32_t>(size), format.isFloat, channels, format.bits);
        offset += size;
    }
}

std::vector<double> ChannelOf(const std::vector<double>& interleaved, int channels, int channel)
{
    std::vector<double> out;
    out.reserve(interleaved.size() / channels + 1);
    // Starts at the channel's own offset and steps one whole frame at a time; channel must be
    // below channels.
    for (size_t i = channel; i < interleaved.size(); i += channels) out.push_back(interleaved[i]);
    return out;
}

void SetChannel(std::vector<double>& interleaved, int channels, int channel, const std::vector<double>& values)
{
    for (size_t f = 0; f < values.size(); ++f) interleaved[f * channels + channel] = values[f];
}
