#include "filters/video/FrameWriter.h"

extern "C" {
#include <libavutil/imgutils.h>
}

#include <array>

namespace {

bool IsFullRange(const AVFrame& frame)
{
    switch (frame.format) {
    case AV_PIX_FMT_YUVJ420P:
    case AV_PIX_FMT_YUVJ422P:
    case AV_PIX_FMT_YUVJ444P:
    case AV_PIX_FMT_YUVJ440P:
    case AV_PIX_FMT_YUVJ411P: return true;
    default: return frame.color_range == AVCOL_RANGE_JPEG;
    }
}

// The J formats only say "full range"; swscale wants the range said separately.
AVPixelFormat WithoutRangeAlias(int format)
{
    switch (format) {
    case AV_PIX_FMT_YUVJ420P: return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P: return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P: return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P: return AV_PIX_FMT_YUV440P;
    case AV_PIX_FMT_YUVJ411P: return AV_PIX_FMT_YUV411P;
    default: return AVPixelFormat(format);
    }
}

// swscale only makes full-range RGB; limited RGB is that squeezed to 16-235 in place.
void SqueezeToLimitedRange(uint8_t* data, size_t size)
{
    static const auto table = [] {
        std::array<uint8_t, 256> t{};
        for (int v = 0; v < 256; ++v) t[size_t(v)] = uint8_t(16 + (v * 219 + 127) / 255);
        return t;
    }();
    for (size_t i = 0; i < size; ++i) data[i] = table[data[i]];
}

// Where the layout's planes lie in `buffer`, in swscale's (and SamplePlanes') order: Y, then Cb
// and Cr, or NV12's CbCr. A YV12 buffer holds Cr before Cb.
int LayoutPlanes(const OutputLayout& layout, uint8_t* buffer, uint8_t* planes[4], int strides[4])
{
    const int32_t stride = RowStride(layout.format, layout.width);
    uint8_t* chroma = buffer + size_t(stride) * size_t(layout.height);
    planes[0] = buffer;
    strides[0] = stride;
    planes[3] = nullptr;
    strides[3] = 0;
    if (layout.format == OutputPixelFormat::NV12) {
        planes[1] = chroma;
        strides[1] = stride;
        planes[2] = nullptr;
        strides[2] = 0;
        return 2;
    }
    const int chromaStride = stride / 2;
    uint8_t* second = chroma + size_t(chromaStride) * size_t((layout.height + 1) / 2);
    const bool cbFirst = layout.format == OutputPixelFormat::YUV420P10;
    planes[1] = cbFirst ? chroma : second;
    planes[2] = cbFirst ? second : chroma;
    strides[1] = strides[2] = chromaStride;
    return 3;
}

// The bytes a row of plane `plane` holds in the layout, and its rows.
int32_t RowBytes(const OutputLayout& layout, int plane)
{
    const int32_t sampleBytes = layout.format == OutputPixelFormat::YUV420P10 ? 2 : 1;
    if (plane == 0) return layout.width * sampleBytes;
    if (layout.format == OutputPixelFormat::NV12) return EvenWidth(layout.width);
    return (layout.width + 1) / 2 * sampleBytes;
}

int32_t Rows(const OutputLayout& layout, int plane) { return plane == 0 ? layout.height : (layout.height + 1) / 2; }

}  // namespace

std::optional<SamplePlanes> PlanesInLayout(const AVFrame& frame, const OutputLayout& layout)
{
    // A YUV layout holds its software format's planes as they are (RGB ones lie bottom-up).
    if (!IsYuv(layout.format) || WithoutRangeAlias(frame.format) != InfoOf(layout.format).avFormat ||
        frame.width != layout.width || frame.height != layout.height)
        return std::nullopt;
    // The layout is read whole chroma pairs wide: an odd width's rows need the sample beyond.
    const OutputLayout even{layout.format, EvenWidth(layout.width), layout.height};
    SamplePlanes planes;
    planes.width = even.width;
    planes.height = layout.height;
    const int count = layout.format == OutputPixelFormat::NV12 ? 2 : 3;
    for (int i = 0; i < count; ++i) {
        if (!frame.data[i] || frame.linesize[i] < RowBytes(even, i)) return std::nullopt;
        planes.data[i] = frame.data[i];
        planes.strides[i] = frame.linesize[i];
    }
    return planes;
}

void CopyPlanes(const SamplePlanes& planes, const OutputLayout& layout, uint8_t* buffer)
{
    uint8_t* to[4];
    int strides[4];
    const int count = LayoutPlanes(layout, buffer, to, strides);
    for (int i = 0; i < count; ++i)
        av_image_copy_plane(to[i], strides[i], planes.data[i], planes.strides[i], RowBytes(layout, i), Rows(layout, i));
}

bool FrameWriter::Write(const AVFrame& frame, const Target& target, uint8_t* buffer)
{
    const OutputLayout& layout = target.layout;
    if (const auto planes = PlanesInLayout(frame, layout)) {
        CopyPlanes(*planes, layout, buffer);
        return true;
    }
    if (IsYuv(layout.format)) {
        uint8_t* planes[4];
        int strides[4];
        LayoutPlanes(layout, buffer, planes, strides);
        return Scale(frame, target, planes, strides);
    }

    // Bottom-up: the first buffer row is the picture's last.
    const int32_t stride = RowStride(layout.format, layout.width);
    uint8_t* planes[4] = {buffer + size_t(stride) * size_t(layout.height - 1), nullptr, nullptr, nullptr};
    const int strides[4] = {-stride, 0, 0, 0};
    if (!Scale(frame, target, planes, strides)) return false;
    if (!target.rgbFullRange) SqueezeToLimitedRange(buffer, size_t(stride) * size_t(layout.height));
    return true;
}

bool FrameWriter::Scale(const AVFrame& frame, const Target& target, uint8_t* const planes[], const int strides[])
{
    const OutputLayout& layout = target.layout;
    const bool sameSize = frame.width == layout.width && frame.height == layout.height;
    SwsContext* context = sws_getCachedContext(
        context_.release(), frame.width, frame.height, WithoutRangeAlias(frame.format), layout.width, layout.height,
        InfoOf(layout.format).avFormat, sameSize ? SWS_BILINEAR : SWS_BICUBIC, nullptr, nullptr, nullptr);
    context_.reset(context);
    if (!context) {
        setup_ = {};
        return false;
    }

    const Setup setup{frame.width,   frame.height,  frame.format,  layout.width,
                      layout.height, layout.format, target.matrix, IsFullRange(frame)};
    if (setup != setup_) {
        const bool fullRange = setup.sourceFullRange;
        const int* coefficients =
            sws_getCoefficients(target.matrix == YuvMatrix::BT709 ? SWS_CS_ITU709 : SWS_CS_ITU601);
        const bool yuvOut = IsYuv(layout.format);
        // YUV keeps the picture's range; RGB comes out full and is squeezed afterwards if asked.
        sws_setColorspaceDetails(context, coefficients, fullRange, coefficients, yuvOut ? fullRange : 1, 0, 1 << 16,
                                 1 << 16);
        setup_ = setup;
    }
    return sws_scale(context, frame.data, frame.linesize, 0, frame.height, planes, strides) > 0;
}
