/*
 * Holds the table of the five output layouts, in order of preference, and the lookups and size
 * arithmetic built on it. Each entry ties a layout to its settings index, media subtype, bit
 * count, compression and libav pixel format.
 */
#include "filters/video/OutputPixelFormat.h"

#include "filters/video/LavVideoSettings.h"
#include "platform/dshow/MediaType.h"

namespace {

constexpr OutputPixelFormatInfo kFormats[] = {
    {OutputPixelFormat::NV12, LAVOutPixFmt_NV12, MEDIASUBTYPE_NV12, 12, MakeFourCC('N', 'V', '1', '2'), AV_PIX_FMT_NV12,
     false},
    {OutputPixelFormat::YV12, LAVOutPixFmt_YV12, MEDIASUBTYPE_YV12, 12, MakeFourCC('Y', 'V', '1', '2'),
     AV_PIX_FMT_YUV420P, false},
    {OutputPixelFormat::YUV420P10, LAVOutPixFmt_YUV420P10, MEDIASUBTYPE_YUV420P10, 24, MakeFourCC('Y', '3', 11, 10),
     AV_PIX_FMT_YUV420P10LE, false},
    {OutputPixelFormat::RGB32, LAVOutPixFmt_RGB32, MEDIASUBTYPE_RGB32, 32, BI_RGB, AV_PIX_FMT_BGR0, true},
    {OutputPixelFormat::RGB24, LAVOutPixFmt_RGB24, MEDIASUBTYPE_RGB24, 24, BI_RGB, AV_PIX_FMT_BGR24, true},
};

}  // namespace

std::span<const OutputPixelFormatInfo> OutputPixelFormats() { return kFormats; }

const OutputPixelFormatInfo& InfoOf(OutputPixelFormat format)
{
    for (const auto& info : kFormats)
        if (info.format == format) return info;
    // An unlisted value falls back to the first entry, NV12, rather than failing.
    return kFormats[0];
}

std::optional<OutputPixelFormat> OutputPixelFormatOfSubtype(const GUID& subtype)
{
    for (const auto& info : kFormats)
        if (info.subtype == subtype) return info.format;
    return std::nullopt;
}

bool IsYuv(OutputPixelFormat format)
{
    return format == OutputPixelFormat::NV12 || format == OutputPixelFormat::YV12 ||
           format == OutputPixelFormat::YUV420P10;
}

int32_t RowStride(OutputPixelFormat format, int32_t width)
{
    switch (format) {
    case OutputPixelFormat::NV12:
    case OutputPixelFormat::YV12: return EvenWidth(width);
    // Two bytes a sample: a 1919-wide picture gets 1920 * 2 = 3840 bytes a row.
    case OutputPixelFormat::YUV420P10: return EvenWidth(width) * 2;
    case OutputPixelFormat::RGB32: return width * 4;
    // Rounded up to 4 bytes: width 7 gives 21, padded to 24.
    case OutputPixelFormat::RGB24: return (width * 3 + 3) & ~3;
    }
    return 0;
}

int32_t ImageSize(OutputPixelFormat format, int32_t width, int32_t height)
{
    const int32_t stride = RowStride(format, width);
    // YUV adds the chroma rows, half the luma rows rounded up: NV12 at 1920x1081 takes 1920 *
    // (1081 + 541) bytes.
    return IsYuv(format) ? stride * (height + (height + 1) / 2) : stride * height;
}
