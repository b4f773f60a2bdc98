/*
 * Works out the software scaler's expected output pixel by pixel. Equal sizes copy each row's
 * width x 3 bytes. Other sizes use 16.16 fixed-point bilinear filtering: the step is the rounded
 * MulDiv(sourceSize - 1, 65536, destinationSize), the four neighbours are clamped to the last
 * column and row, and the weights sum to 65536 before the low 16 bits are dropped. Only width x 3
 * bytes are written per row, so the destination's row padding keeps its bytes.
 */
#include "ReferenceScaler.h"

#include <algorithm>
#include <cmath>

namespace {

// llround rounds halves away from zero, as MulDiv does; the products here stay well within the
// exact range of a double.
int64_t MulDiv(int64_t a, int64_t b, int64_t c)
{
    return std::llround(static_cast<double>(a) * static_cast<double>(b) / static_cast<double>(c));
}

void CopyPixels(const TestPicture& source, TestPicture& destination)
{
    for (int32_t y = 0; y < source.height; ++y) {
        std::copy_n(source.Pixel(0, y), source.width * 3, destination.Pixel(0, y));
    }
}

void Interpolate(const TestPicture& source, TestPicture& destination)
{
    // Going from 2 to 3 pixels, MulDiv(1, 65536, 3) = 21845.33, which rounds to 21845.
    const int64_t xstep = MulDiv(source.width - 1, 65536, destination.width);
    const int64_t ystep = MulDiv(source.height - 1, 65536, destination.height);
    for (int32_t j = 0; j < destination.height; ++j) {
        const int64_t yacc = j * ystep;
        // A step that was rounded up can carry the position past the last source row or column.
        // Going from 7 to 262144 columns, the step is 1.5, rounded to 2, so i = 262143 reaches
        // 524286 >> 16 = 7 and is clamped to 6.
        const int32_t sy = std::min<int32_t>(static_cast<int32_t>(yacc >> 16), source.height - 1);
        const int32_t sy1 = std::min(sy + 1, source.height - 1);
        const int64_t fy = yacc & 0xFFFF;
        // This splits the row weights between the upper and lower source rows: wa + wb = 65536.
        const int64_t wa = 65536 - fy;
        const int64_t wb = fy;
        for (int32_t i = 0; i < destination.width; ++i) {
            const int64_t xacc = i * xstep;
            const int32_t sx = std::min<int32_t>(static_cast<int32_t>(xacc >> 16), source.width - 1);
            const int32_t sx1 = std::min(sx + 1, source.width - 1);
            const int64_t fx = xacc & 0xFFFF;
            // Only the right-hand share of each row weight is rounded, and the left gets the
            // remainder. This keeps all four weights summing to exactly 65536. With fx = fy =
            // 21845, wa = 43691 and the right share is 43691 * 21845 / 65536 = 14562.6, rounded to
            // 14563.
            const int64_t rightInRowA = MulDiv(fx, wa, 65536);
            const int64_t rightInRowB = MulDiv(fx, wb, 65536);
            for (int c = 0; c < 3; ++c) {
                const int64_t sum =
                    source.Pixel(sx, sy)[c] * (wa - rightInRowA) + source.Pixel(sx1, sy)[c] * rightInRowA +
                    source.Pixel(sx, sy1)[c] * (wb - rightInRowB) + source.Pixel(sx1, sy1)[c] * rightInRowB;
                // The shift truncates, so a weighted sum of at most 255 x 65536 stays within
                // 0..255.
                destination.Pixel(i, j)[c] = static_cast<uint8_t>(sum >> 16);
            }
        }
    }
}

}  // namespace

void ReferenceScale(const TestPicture& source, TestPicture& destination)
{
    if (source.width == destination.width && source.height == destination.height) {
        CopyPixels(source, destination);
    } else {
        Interpolate(source, destination);
    }
}
