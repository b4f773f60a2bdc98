#pragma once
// The picture layouts the video decoder delivers and how they lie in a sample buffer.
//
// NV12: the luma plane, then the half-height plane of interleaved U/V; rows top-down, each
//       `stride` bytes = the width rounded up to even (odd widths keep whole chroma pairs).
// YV12: the luma plane as NV12's, then the V plane and the U plane, each half as wide
//       (`stride` / 2 bytes a row) and half as high; rows top-down. The decoder's own 4:2:0
//       planes copied as they are.
// YUV420P10: as YV12 with two bytes a sample (10 significant bits, little-endian, in the low
//       bits), the planes in the order Y, U, V: the decoder's own 10-bit 4:2:0 planes.
// RGB32: B, G, R, X per pixel, rows bottom-up, stride = width * 4.
// RGB24: B, G, R per pixel, rows bottom-up, stride = width * 3 rounded up to 4 bytes.
#include "platform/com/Guid.h"

extern "C" {
#include <libavutil/pixfmt.h>
}

#include <cstdint>
#include <optional>
#include <span>

enum class OutputPixelFormat { NV12, YV12, YUV420P10, RGB32, RGB24 };

struct OutputPixelFormatInfo {
    OutputPixelFormat format;
    int32_t settingIndex;  // the LAVOutPixFmts index that switches it
    GUID subtype;
    uint16_t bitCount;
    uint32_t compression;
    AVPixelFormat avFormat;
    bool bottomUp;
};

// In the order of preference.
std::span<const OutputPixelFormatInfo> OutputPixelFormats();
const OutputPixelFormatInfo& InfoOf(OutputPixelFormat format);
std::optional<OutputPixelFormat> OutputPixelFormatOfSubtype(const GUID& subtype);

// Y'CbCr rather than RGB.
bool IsYuv(OutputPixelFormat format);
// The luma plane's row stride in bytes (RGB: the only plane's).
int32_t RowStride(OutputPixelFormat format, int32_t width);
// The width a YUV format's buffer is laid out for: whole chroma pairs.
inline int32_t EvenWidth(int32_t width) { return (width + 1) & ~1; }
int32_t ImageSize(OutputPixelFormat format, int32_t width, int32_t height);
