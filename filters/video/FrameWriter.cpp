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

}  // namespace

bool FrameWriter::Write(const AVFrame& frame, const Target& target, uint8_t* buffer)
{
    const OutputLayout& layout = target.layout;
    const int32_t stride = RowStride(layout.format, layout.width);
    const bool sameSize = frame.width == layout.width && frame.height == layout.height;

    const size_t lumaBytes = size_t(stride) * size_t(layout.height);
    const int chromaHeight = (layout.height + 1) / 2;
    if (layout.format == OutputPixelFormat::NV12) {
        uint8_t* planes[4] = {buffer, buffer + lumaBytes, nullptr, nullptr};
        const int strides[4] = {stride, stride, 0, 0};
        if (sameSize && frame.format == AV_PIX_FMT_NV12) {
            av_image_copy_plane(planes[0], stride, frame.data[0], frame.linesize[0], layout.width, layout.height);
            av_image_copy_plane(planes[1], stride, frame.data[1], frame.linesize[1], (layout.width + 1) & ~1,
                                chromaHeight);
            return true;
        }
        return Scale(frame, target, planes, strides);
    }
    if (layout.format == OutputPixelFormat::YV12 || layout.format == OutputPixelFormat::YUV420P10) {
        // In swscale's order (Y, U, V); a YV12 buffer holds V before U.
        const bool tenBits = layout.format == OutputPixelFormat::YUV420P10;
        const int chromaStride = stride / 2;
        uint8_t* first = buffer + lumaBytes;
        uint8_t* second = first + size_t(chromaStride) * size_t(chromaHeight);
        uint8_t* planes[4] = {buffer, tenBits ? first : second, tenBits ? second : first, nullptr};
        const int strides[4] = {stride, chromaStride, chromaStride, 0};
        const AVPixelFormat own = tenBits ? AV_PIX_FMT_YUV420P10LE : AV_PIX_FMT_YUV420P;
        if (sameSize && WithoutRangeAlias(frame.format) == own) {
            const int sampleBytes = tenBits ? 2 : 1;
            av_image_copy_plane(planes[0], stride, frame.data[0], frame.linesize[0], layout.width * sampleBytes,
                                layout.height);
            for (int i = 1; i <= 2; ++i)
                av_image_copy_plane(planes[i], chromaStride, frame.data[i], frame.linesize[i],
                                    (layout.width + 1) / 2 * sampleBytes, chromaHeight);
            return true;
        }
        return Scale(frame, target, planes, strides);
    }

    // Bottom-up: the first buffer row is the picture's last.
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
    SwsContext* context =
        sws_getCachedContext(context_.release(), frame.width, frame.height, WithoutRangeAlias(frame.format), layout.width,
                             layout.height, InfoOf(layout.format).avFormat, sameSize ? SWS_BILINEAR : SWS_BICUBIC,
                             nullptr, nullptr, nullptr);
    context_.reset(context);
    if (!context) {
        setup_ = {};
        return false;
    }

    const Setup setup{frame.width, frame.height, frame.format, layout.width, layout.height, layout.format,
                      target.matrix, IsFullRange(frame)};
    if (setup != setup_) {
        const bool fullRange = setup.sourceFullRange;
        const int* coefficients = sws_getCoefficients(target.matrix == YuvMatrix::BT709 ? SWS_CS_ITU709 : SWS_CS_ITU601);
        const bool yuvOut = IsYuv(layout.format);
        // YUV keeps the picture's range; RGB comes out full and is squeezed afterwards if asked.
        sws_setColorspaceDetails(context, coefficients, fullRange, coefficients, yuvOut ? fullRange : 1, 0, 1 << 16,
                                 1 << 16);
        setup_ = setup;
    }
    return sws_scale(context, frame.data, frame.linesize, 0, frame.height, planes, strides) > 0;
}
