#pragma once
// The three picture layouts the video decoder delivers and how they lie in a sample buffer.
//
// NV12: the luma plane, then the half-height plane of interleaved U/V; rows top-down, each
//       `stride` bytes = the width rounded up to even (odd widths keep whole chroma pairs).
// RGB32: B, G, R, X per pixel, rows bottom-up, stride = width * 4.
// RGB24: B, G, R per pixel, rows bottom-up, stride = width * 3 rounded up to 4 bytes.
#include "platform/com/Guid.h"

extern "C" {
#include <libavutil/pixfmt.h>
}

#include <cstdint>
#include <optional>
#include <span>

enum class OutputPixelFormat { NV12, RGB32, RGB24 };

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

int32_t RowStride(OutputPixelFormat format, int32_t width);
int32_t ImageSize(OutputPixelFormat format, int32_t width, int32_t height);
