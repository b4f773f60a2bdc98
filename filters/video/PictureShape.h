#pragma once
// What the decoder's output type tells the renderer about the pictures, and the type itself.
#include "filters/video/OutputPixelFormat.h"
#include "platform/dshow/MediaType.h"
#include "platform/dshow/PictureOrientation.h"

extern "C" {
#include <libavutil/pixfmt.h>
#include <libavutil/rational.h>
}

enum class YuvMatrix { BT601, BT709 };

struct PictureShape {
    int32_t width = 0;
    int32_t height = 0;
    AVRational sar{1, 1};          // pixel aspect; 0 or negative parts mean square
    REFERENCE_TIME frameTime = 0;  // 0 when unknown
    bool interlaced = false;
    bool topFieldFirst = true;
    YuvMatrix matrix = YuvMatrix::BT601;
    bool fullRange = false;          // of the YUV pictures (NV12 output)
    bool rgbFullRange = true;        // of the RGB output
    PictureOrientation orientation;  // the stream's; width, height and sar are of the stored picture

    friend bool operator==(const PictureShape& a, const PictureShape& b)
    {
        return a.width == b.width && a.height == b.height && av_cmp_q(a.sar, b.sar) == 0 &&
               a.frameTime == b.frameTime && a.interlaced == b.interlaced && a.topFieldFirst == b.topFieldFirst &&
               a.matrix == b.matrix && a.fullRange == b.fullRange && a.rgbFullRange == b.rgbFullRange &&
               a.orientation == b.orientation;
    }
};

// BT.709 when the stream says so, or says nothing and has at least 720 lines; BT.601 otherwise.
YuvMatrix MatrixOf(AVColorSpace declared, int32_t height);

// The display aspect, reduced: width x SAR : height.
AVRational DisplayAspect(const PictureShape& shape);

// MEDIATYPE_Video with a VIDEOINFOHEADER2 describing `shape` in `format`. For NV12, biWidth is
// the row stride (see OutputPixelFormat.h) while rcSource/rcTarget hold the picture.
AM_MEDIA_TYPE MakeVideoOutputType(const PictureShape& shape, OutputPixelFormat format);

// The layout a video output type asks for; nullopt for a type MakeVideoOutputType cannot make.
struct OutputLayout {
    OutputPixelFormat format;
    int32_t width;
    int32_t height;
};
std::optional<OutputLayout> LayoutOfType(const AM_MEDIA_TYPE& type);
