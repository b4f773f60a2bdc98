/*
 * Computes the centred picture rectangle in the texture, the aspect to show, the bend for 4:3
 * under forced 16:9, and the 360-vertex strip that draws the texture with that bend.
 */
#include "video/Letterbox.h"

#include <cmath>
#include <numbers>

namespace {

int32_t RoundHalfEven(double value)
{
    return int32_t(std::nearbyint(value));  // the default rounding mode is to nearest, ties to even
}

}  // namespace

PictureRect LetterboxRect(int32_t textureWidth, int32_t textureHeight, double aspect)
{
    int32_t left = 0, top = 0;
    // For a 1920 x 1080 texture with aspect 4/3, 1.78 > 1.33, so left = (1920 - 1440) / 2 = 240,
    // giving [240, 1680) x [0, 1080).
    if (double(textureWidth) / textureHeight > aspect)
        left = RoundHalfEven((textureWidth - textureHeight * aspect) / 2);
    else top = RoundHalfEven((textureHeight - textureWidth / aspect) / 2);
    return {left, top, textureWidth - left, textureHeight - top};
}

double ShownAspect(TDisplayMode mode, double pictureAspect)
{
    return mode == dm16x9forced ? kWideAspect : pictureAspect;
}

double BendOf(TDisplayMode mode, int32_t frameWidth, int32_t frameHeight)
{
    if (mode != dm16x9forced || frameHeight <= 0) return 0;
    const double ratio = double(frameWidth) / frameHeight;
    // A 720 x 540 frame (ratio 1.333) gives a bend of (1.778 - 1.333) / 10, about 0.044.
    return ratio > 1.2 && ratio < 1.6 ? (kWideAspect - ratio) / 10 : 0;
}

std::array<StripVertex, kStripVertices> BuildStrip(int32_t width, int32_t height, double bend)
{
    std::array<StripVertex, kStripVertices> strip{};
    // Dividing by 179 puts the last of the 180 column pairs exactly at x = width.
    const double step = double(width) / 179;
    for (int i = 0; i < kStripVertices; ++i) {
        const double x = (i / 2) * step;
        const double y = i % 2 == 0 ? height : 0;
        const double u = x / width - bend * std::sin(i * std::numbers::pi / 180);
        strip[size_t(i)] = {float(x), float(y), float(u), float(y / height)};
    }
    return strip;
}
