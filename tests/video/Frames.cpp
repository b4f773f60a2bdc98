/*
 * Builds raw video frames for the presenter tests. The RGB helpers flip a top-down QImage into
 * bottom-up rows. The YUV helpers paint one flat colour over each half and build each layout from
 * the one before: YV12 rewrites the NV12 chroma area, and the 10-bit frame widens the YV12
 * samples.
 */
#include "tests/video/Frames.h"

#include <cstring>

std::vector<uint8_t> Rgb32Frame(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const int rowBytes = image.width() * 4;
    // RGB32 rows take four bytes per pixel, with no padding.
    std::vector<uint8_t> frame(size_t(rowBytes) * size_t(image.height()));
    // Row r of the frame takes picture row height - 1 - r, so the bottom row comes first.
    for (int r = 0; r < image.height(); ++r)
        std::memcpy(&frame[size_t(r) * size_t(rowBytes)], image.constScanLine(image.height() - 1 - r),
                    size_t(rowBytes));
    return frame;
}

std::vector<uint8_t> Rgb24Frame(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_BGR888);
    // Rows are rounded up to a multiple of four bytes: width 5 gives 15 bytes, padded to 16. The
    // padding keeps the zeros the vector starts with.
    const int rowBytes = (image.width() * 3 + 3) & ~3;
    std::vector<uint8_t> frame(size_t(rowBytes) * size_t(image.height()));
    for (int r = 0; r < image.height(); ++r)
        std::memcpy(&frame[size_t(r) * size_t(rowBytes)], image.constScanLine(image.height() - 1 - r),
                    size_t(image.width()) * 3);
    return frame;
}

std::vector<uint8_t> Nv12Frame(int width, int height, Ycc top, Ycc bottom)
{
    // The luma plane of width * height bytes is followed by (height + 1) / 2 rows of interleaved
    // chroma, each width bytes wide; 4 by 3 makes 12 + 8 = 20 bytes.
    std::vector<uint8_t> frame(size_t(width) * size_t(height + (height + 1) / 2));
    for (int y = 0; y < height; ++y)
        std::memset(&frame[size_t(y) * size_t(width)], y < height / 2 ? top.y : bottom.y, size_t(width));
    uint8_t* chroma = &frame[size_t(width) * size_t(height)];
    for (int y = 0; y < (height + 1) / 2; ++y) {
        // Each chroma row covers two luma rows, so chroma rows below height / 4 match the upper
        // half; height 8 gives chroma rows 0 and 1 for luma rows 0 to 3.
        const Ycc& c = y < height / 4 ? top : bottom;
        for (int x = 0; x < width / 2; ++x) {
            // Cb and Cr alternate, with one pair for every two pixels.
            chroma[size_t(y) * size_t(width) + size_t(2 * x)] = c.cb;
            chroma[size_t(y) * size_t(width) + size_t(2 * x + 1)] = c.cr;
        }
    }
    return frame;
}

std::vector<uint8_t> Yv12Frame(int width, int height, Ycc top, Ycc bottom)
{
    // The NV12 buffer already has the right size and luma; only its chroma area is rewritten.
    std::vector<uint8_t> frame = Nv12Frame(width, height, top, bottom);
    const int chromaWidth = width / 2, chromaHeight = (height + 1) / 2;
    uint8_t* v = &frame[size_t(width) * size_t(height)];
    // V comes first, then U, each a plane of width / 2 by (height + 1) / 2 bytes.
    uint8_t* u = v + size_t(chromaWidth) * size_t(chromaHeight);
    for (int y = 0; y < chromaHeight; ++y) {
        const Ycc& c = y < height / 4 ? top : bottom;
        std::memset(v + size_t(y) * size_t(chromaWidth), c.cr, size_t(chromaWidth));
        std::memset(u + size_t(y) * size_t(chromaWidth), c.cb, size_t(chromaWidth));
    }
    return frame;
}

std::vector<uint8_t> Yuv420p10Frame(int width, int height, Ycc top, Ycc bottom)
{
    // YV12's samples at four times the code, two bytes each, with the chroma planes swapped back.
    const std::vector<uint8_t> yv12 = Yv12Frame(width, height, top, bottom);
    const size_t luma = size_t(width) * size_t(height), chroma = size_t(width / 2) * size_t((height + 1) / 2);
    std::vector<uint16_t> codes;
    codes.reserve(yv12.size());
    // The 8-bit code 235 becomes 940. Luma comes first, then U taken from the second YV12 chroma
    // plane, then V taken from the first.
    for (size_t i = 0; i < luma; ++i) codes.push_back(uint16_t(yv12[i] * 4));
    for (size_t i = 0; i < chroma; ++i) codes.push_back(uint16_t(yv12[luma + chroma + i] * 4));
    for (size_t i = 0; i < chroma; ++i) codes.push_back(uint16_t(yv12[luma + i] * 4));
    std::vector<uint8_t> frame(codes.size() * 2);
    // The samples are copied in the machine's byte order.
    std::memcpy(frame.data(), codes.data(), frame.size());
    return frame;
}

QImage Picture(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}
