#pragma once
// Frames in the layouts the presenter takes, made from pictures drawn top-down.
#include <QImage>

#include <cstdint>
#include <vector>

// RGB32: B, G, R, X with rows bottom-up.
std::vector<uint8_t> Rgb32Frame(const QImage& picture);
// RGB24: B, G, R with rows bottom-up, each padded to 4 bytes.
std::vector<uint8_t> Rgb24Frame(const QImage& picture);
// NV12 of one flat colour per half: `top` over the upper half, `bottom` over the lower (Y, Cb, Cr).
struct Ycc {
    uint8_t y, cb, cr;
};
std::vector<uint8_t> Nv12Frame(int width, int height, Ycc top, Ycc bottom);
// The same as YV12: the luma plane, then V and U planes of half width and height.
std::vector<uint8_t> Yv12Frame(int width, int height, Ycc top, Ycc bottom);
// The same as 10-bit codes in 16-bit samples, planes Y, U, V (the codes four times the 8-bit ones).
std::vector<uint8_t> Yuv420p10Frame(int width, int height, Ycc top, Ycc bottom);
// A picture of one colour.
QImage Picture(int width, int height, QColor colour);
