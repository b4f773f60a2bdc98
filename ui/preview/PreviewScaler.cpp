#include "ui/preview/PreviewScaler.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

extern "C" {
#include <libswscale/swscale.h>
}

namespace {

// Beyond any video frame; a size past it is a corrupt format block, not a picture.
constexpr int64_t kMaxFrameSide = 16384;
// What FFmpeg's readers may read past the end of their input (its AV_INPUT_BUFFER_PADDING_SIZE).
constexpr size_t kReadPadding = 64;

}  // namespace

PreviewScaler::~PreviewScaler() { sws_freeContext(context_); }

int PreviewScaler::PictureHeight(double aspect)
{
    if (!(aspect > 0) || !std::isfinite(aspect)) return 0;
    const double height = std::trunc(kWidth / aspect);
    return height < 1 ? 1 : height > kMaxHeight ? kMaxHeight : int(height);
}

QImage PreviewScaler::Scale(const uint8_t* data, int32_t length, int32_t width, int32_t height, double aspect,
                            PictureOrientation orientation)
{
    // Scaled as stored, to the size that is 180 wide once turned.
    const bool transposed = orientation.Transposed();
    const int uprightHeight = PictureHeight(transposed ? 1 / aspect : aspect);
    const int outWidth = transposed ? uprightHeight : kWidth;
    const int outHeight = transposed ? kWidth : uprightHeight;
    const int64_t rows = std::abs(int64_t(height));
    if (!data || width <= 0 || rows == 0 || uprightHeight == 0 || width > kMaxFrameSide || rows > kMaxFrameSide)
        return {};
    const int64_t stride = (int64_t(width) * 3 + 3) & ~int64_t(3);
    if (length < 0 || int64_t(length) < stride * rows) return {};

    // Lanczos with four lobes. Into planar RGB with full chroma, swscale filters the colours as
    // they are, never through YUV: the exact path and, here, the fastest (half the time of RGB24).
    double lobes[2] = {4, SWS_PARAM_DEFAULT};
    context_ = sws_getCachedContext(context_, width, int(rows), AV_PIX_FMT_BGR24, outWidth, outHeight, AV_PIX_FMT_GBRP,
                                    SWS_LANCZOS | SWS_FULL_CHR_H_INT | SWS_FULL_CHR_H_INP, nullptr, nullptr, lobes);
    if (!context_) return {};
    const size_t planeSize = size_t(outWidth) * size_t(outHeight);
    std::vector<uint8_t> planes(3 * planeSize);
    uint8_t* const g = planes.data();
    uint8_t* const b = g + planeSize;
    uint8_t* const r = b + planeSize;

    // swscale's vector readers run up to a vector past a row's end: within the frame that is the
    // next row, but past the row that ends the buffer it may be an unmapped page. That row is
    // scaled from a padded copy, as a slice of its own.
    const bool bottomUp = height > 0;
    std::vector<uint8_t> lastInMemory(size_t(stride) + kReadPadding);
    std::copy_n(data + stride * (rows - 1), stride, lastInMemory.begin());
    const int stepBetweenRows = int(bottomUp ? -stride : stride);
    uint8_t* target[4] = {g, b, r, nullptr};
    const int targetStrides[4] = {outWidth, outWidth, outWidth, 0};
    const auto slice = [&](const uint8_t* first, int y, int count) {
        const uint8_t* source[4] = {first, nullptr, nullptr, nullptr};
        const int sourceStrides[4] = {stepBetweenRows, 0, 0, 0};
        return count > 0 ? sws_scale(context_, source, sourceStrides, y, count, target, targetStrides) : 0;
    };
    // Slices go top to bottom; the padded row is the picture's top one when rows are bottom-up.
    const uint8_t* secondRow = bottomUp && rows > 1 ? data + stride * (rows - 2) : data;
    const int lines = bottomUp ? slice(lastInMemory.data(), 0, 1) + slice(secondRow, 1, int(rows) - 1)
                               : slice(data, 0, int(rows) - 1) + slice(lastInMemory.data(), int(rows) - 1, 1);
    if (lines != outHeight) return {};

    QImage picture(outWidth, outHeight, QImage::Format_RGB888);
    if (picture.isNull()) return {};
    for (int y = 0; y < outHeight; ++y) {
        uint8_t* line = picture.scanLine(y);
        const size_t row = size_t(y) * size_t(outWidth);
        for (size_t x = 0; x < size_t(outWidth); ++x) {
            line[3 * x] = r[row + x];
            line[3 * x + 1] = g[row + x];
            line[3 * x + 2] = b[row + x];
        }
    }
    if (orientation == PictureOrientation{}) return picture;
    return picture.mirrored(orientation.mirrored, false)
        .transformed(QTransform().rotate(90 * orientation.quarterTurns));
}
