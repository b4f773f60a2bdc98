/*
 * Makes and compares the test pictures. The factories build images top-down with rows of width
 * pixels. Rgba8BottomUp and FromBottomUp turn rows to and from OpenGL's bottom-up order for
 * uploads and read-backs. ExpectNear compares two images channel by channel within kTolerance.
 */
#include "Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

const Rgba& Image::Clamped(int x, int y) const { return At(std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1)); }

Image Image::Row(const std::vector<Rgba>& colours) { return {int(colours.size()), 1, colours}; }

Image Image::Filled(int width, int height, Rgba colour)
{
    // Sizes are multiplied as size_t, so large dimensions do not overflow int.
    return {width, height, std::vector<Rgba>(size_t(width) * size_t(height), colour)};
}

Image Image::Made(int width, int height, const std::function<Rgba(int, int)>& pixel)
{
    // The image starts filled with default Rgba values, with alpha 1, and then every position is
    // overwritten.
    Image image = Filled(width, height, {});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.At(x, y) = pixel(x, y);
    return image;
}

Image Image::Map(const std::function<Rgba(const Rgba&)>& change) const
{
    Image changed = *this;
    // The copy already has the right size, so the transform writes into it in place.
    std::transform(pixels.begin(), pixels.end(), changed.pixels.begin(), change);
    return changed;
}

std::vector<uint8_t> Image::Rgba8BottomUp() const
{
    std::vector<uint8_t> bytes;
    // The loop starts at the last row, so the first bytes out are the picture's bottom row, which
    // is what glTexImage2D reads first.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const Rgba& p = At(x, y);
            // Rounding to the nearest code means any value made by Code gets back its exact byte.
            for (float v : {p.r, p.g, p.b, p.a}) bytes.push_back(uint8_t(std::lround(v * 255)));
        }
    }
    return bytes;
}

Image Image::FromBottomUp(int width, int height, const std::vector<Rgba>& rows)
{
    // The rows are flipped. With height 2 and width 2, pixel (x, 0) reads rows[2 + x], which is
    // the second row drawn.
    return Made(width, height, [&](int x, int y) { return rows[size_t(height - 1 - y) * size_t(width) + size_t(x)]; });
}

Rgba Code(int r, int g, int b, int a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

void ExpectNear(const Image& actual, const Image& expected, const std::string& what, Channels channels)
{
    // ASSERT returns from this helper only. A size mismatch, such as an empty image from a failed
    // build, skips the pixel loop.
    ASSERT_EQ(actual.pixels.size(), expected.pixels.size()) << what;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            const Rgba& a = actual.At(x, y);
            const Rgba& e = expected.At(x, y);
            const float pairs[4][2] = {{a.r, e.r}, {a.g, e.g}, {a.b, e.b}, {a.a, e.a}};
            for (int c = 0; c < (channels == Channels::Rgba ? 4 : 3); ++c) {
                EXPECT_NEAR(pairs[c][0], pairs[c][1], kTolerance)
                    << what << ": pixel (" << x << ", " << y << ") channel "
                    << "rgba"[c];
            }
        }
    }
}
