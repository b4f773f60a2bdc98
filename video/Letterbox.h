#pragma once
// Where the picture lies in the window-sized texture, and the strip that draws that texture over
// the window (with the bend that softens a 4:3 picture stretched to 16:9).
#include "video/DisplayMode.h"

#include <array>
#include <cstdint>

inline constexpr double kWideAspect = 16.0 / 9.0;

// In texture pixels, top-down: the picture fills [left, right) x [top, bottom).
struct PictureRect {
    int32_t left, top, right, bottom;
    friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

// The largest rectangle of `aspect` centred in the texture; the margins rounded half to even.
PictureRect LetterboxRect(int32_t textureWidth, int32_t textureHeight, double aspect);

// The aspect the picture is shown with: its own, or 16:9 when forced.
double ShownAspect(TDisplayMode mode, double pictureAspect);

// The horizontal bend of the strip: only when 16:9 is forced on a frame whose stored size lies
// strictly between 1.2 and 1.6, (16/9 - width/height) / 10; else 0.
double BendOf(TDisplayMode mode, int32_t frameWidth, int32_t frameHeight);

// One vertex of the strip: position in window pixels from the top left, texture coordinates
// with v running downwards.
struct StripVertex {
    float x, y, u, v;
};
inline constexpr int kStripVertices = 360;

// 180 columns of bottom/top vertex pairs across the window; u is pulled by bend x sin(i degrees).
std::array<StripVertex, kStripVertices> BuildStrip(int32_t width, int32_t height, double bend);
