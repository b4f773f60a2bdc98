/*
 * Maps a stream's bit depth and float flag to a format, and gives each format's width in bytes.
 * Unsupported has width 0, so callers must reject it before stepping through a buffer.
 */
#pragma once
// The PCM sample formats an effect can meet, told apart by the stream's bit depth and float flag.
#include <cstdint>

enum class TDCSampleFormat : uint8_t { Unsigned8, Signed16, Signed24, Signed32, Float32, Unsupported };

constexpr TDCSampleFormat SampleFormatOf(int32_t bits, bool isFloat)
{
    switch (bits) {
    case 8: return isFloat ? TDCSampleFormat::Unsupported : TDCSampleFormat::Unsigned8;
    case 16: return isFloat ? TDCSampleFormat::Unsupported : TDCSampleFormat::Signed16;
    case 24: return isFloat ? TDCSampleFormat::Unsupported : TDCSampleFormat::Signed24;
    // 32 bits is the only depth at which the float flag selects a format; 8, 16 or 24 bits with
    // the flag set are Unsupported.
    case 32: return isFloat ? TDCSampleFormat::Float32 : TDCSampleFormat::Signed32;
    default: return TDCSampleFormat::Unsupported;
    }
}

constexpr int32_t BytesPerSample(TDCSampleFormat format)
{
    switch (format) {
    case TDCSampleFormat::Unsigned8: return 1;
    case TDCSampleFormat::Signed16: return 2;
    case TDCSampleFormat::Signed24: return 3;
    case TDCSampleFormat::Signed32:
    case TDCSampleFormat::Float32: return 4;
    case TDCSampleFormat::Unsupported: break;
    }
    return 0;
}
