/*
 * Builds the decoder's DirectShow video output types from a PictureShape and reads the layout back
 * out of such a type. MatrixOf and DisplayAspect derive the colour matrix and the reduced display
 * aspect that MakeVideoOutputType writes into a VIDEOINFOHEADER2, together with size, frame time,
 * interlace flags, colour range, matrix and packed orientation. LayoutOfType goes the other way,
 * recovering format, width and height. It refuses a type whose major type, format block, subtype,
 * size or bit count do not fit, so a type made here parses back to the same format and size.
 */
#include "filters/video/PictureShape.h"

#include "filters/video/InterlaceFlags.h"

#include <algorithm>
#include <climits>

YuvMatrix MatrixOf(AVColorSpace declared, int32_t height)
{
    switch (declared) {
    case AVCOL_SPC_BT709:
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL: return YuvMatrix::BT709;
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M:
    case AVCOL_SPC_SMPTE240M:
    case AVCOL_SPC_FCC: return YuvMatrix::BT601;
    // An undeclared or unlisted colour space is chosen by height alone: 1080 or 720 lines give
    // BT.709, while 576 or 480 give BT.601.
    default: return height >= 720 ? YuvMatrix::BT709 : YuvMatrix::BT601;
    }
}

AVRational DisplayAspect(const PictureShape& shape)
{
    // Either part of the SAR being zero or negative counts as square pixels, so the aspect is then
    // just width to height.
    const bool square = shape.sar.num <= 0 || shape.sar.den <= 0;
    // The products are 64-bit so that width times a large SAR numerator cannot overflow. For
    // 720x576 with SAR 16:15 this gives 11520:8640, which reduces to 4:3.
    const int64_t x = int64_t(shape.width) * (square ? 1 : shape.sar.num);
    const int64_t y = int64_t(shape.height) * (square ? 1 : shape.sar.den);
    AVRational aspect{1, 1};
    // A zero or negative size leaves 1:1. av_reduce keeps both parts within INT_MAX.
    if (x > 0 && y > 0) av_reduce(&aspect.num, &aspect.den, x, y, INT_MAX);
    return aspect;
}

AM_MEDIA_TYPE MakeVideoOutputType(const PictureShape& shape, OutputPixelFormat format)
{
    const OutputPixelFormatInfo& info = InfoOf(format);
    const bool rgb = !IsYuv(format);

    VIDEOINFOHEADER2 vih{};
    vih.rcSource = RECT{0, 0, shape.width, shape.height};
    vih.rcTarget = vih.rcSource;
    vih.AvgTimePerFrame = shape.frameTime;
    if (shape.interlaced)
        vih.dwInterlaceFlags = AMINTERLACE_IsInterlaced | AMINTERLACE_FieldPatBothRegular |
                               AMINTERLACE_DisplayModeBobOrWeave | (shape.topFieldFirst ? AMINTERLACE_Field1First : 0);
    const AVRational aspect = DisplayAspect(shape);
    vih.dwPictAspectRatioX = uint32_t(aspect.num);
    vih.dwPictAspectRatioY = uint32_t(aspect.den);
    // RGB and YUV outputs have separate range settings, so the flag follows the output format.
    const bool full = rgb ? shape.rgbFullRange : shape.fullRange;
    // The range and matrix are packed into their bit fields of dwControlFlags, next to the flags
    // that mark the colour info as present.
    vih.dwControlFlags = AMCONTROL_USED | AMCONTROL_COLORINFO_PRESENT |
                         (full ? kColorRangeFull : kColorRangeLimited) << kColorRangeShift |
                         (shape.matrix == YuvMatrix::BT709 ? kColorMatrixBT709 : kColorMatrixBT601)
                             << kColorMatrixShift;
    // The stream's orientation travels in dwReserved2 as its packed value.
    vih.dwReserved2 = shape.orientation.Packed();
    BITMAPINFOHEADER& bmi = vih.bmiHeader;
    bmi.biSize = sizeof(BITMAPINFOHEADER);
    // YUV outputs get the even-rounded width as their row stride, while rcSource keeps the true
    // width.
    bmi.biWidth = rgb ? shape.width : EvenWidth(shape.width);
    bmi.biHeight = shape.height;
    bmi.biPlanes = 1;
    bmi.biBitCount = info.bitCount;
    bmi.biCompression = info.compression;
    bmi.biSizeImage = uint32_t(ImageSize(format, shape.width, shape.height));
    // The bitrate is set only when the frame time is known. It is bits per image times images per
    // second, capped at UINT32_MAX. For example, 1,000,000 bytes every 400,000 units (25 per
    // second) gives 200,000,000.
    if (shape.frameTime > 0)
        vih.dwBitRate =
            uint32_t(std::min<int64_t>(UINT32_MAX, int64_t(bmi.biSizeImage) * 8 * kUnitsPerSecond / shape.frameTime));

    AM_MEDIA_TYPE type;
    type.majortype = MEDIATYPE_Video;
    type.subtype = info.subtype;
    // Uncompressed pictures of one size each, so lSampleSize equals biSizeImage.
    type.bFixedSizeSamples = true;
    type.bTemporalCompression = false;
    type.lSampleSize = bmi.biSizeImage;
    type.SetFormat(FORMAT_VideoInfo2, vih);
    return type;
}

std::optional<OutputLayout> LayoutOfType(const AM_MEDIA_TYPE& type)
{
    if (type.majortype != MEDIATYPE_Video || type.formattype != FORMAT_VideoInfo2) return std::nullopt;
    const auto format = OutputPixelFormatOfSubtype(type.subtype);
    const VIDEOINFOHEADER2* vih = type.FormatAs<VIDEOINFOHEADER2>();
    if (!format || !vih) return std::nullopt;
    const RECT& source = vih->rcSource;
    int32_t width = source.right - source.left;
    // An empty source rectangle falls back to biWidth, which for YUV may be the padded stride
    // rather than the picture width.
    if (width <= 0) width = vih->bmiHeader.biWidth;
    const int32_t height = vih->bmiHeader.biHeight;  // only bottom-up RGB and top-down YUV are made
    // Both dimensions must lie in 1 to 16384. A negative biHeight (a top-down RGB type from
    // elsewhere) is refused here.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return std::nullopt;
    // A type whose bit count disagrees with the subtype's table entry is not one
    // MakeVideoOutputType makes.
    if (vih->bmiHeader.biBitCount != InfoOf(*format).bitCount) return std::nullopt;
    return OutputLayout{*format, width, height};
}
