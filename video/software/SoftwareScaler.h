#pragma once
// The software path's scaler: bottom-up 24-bit BGR to bottom-up 24-bit BGR of another size.
// Same size: rows copied. Otherwise bilinear interpolation in 16.16 fixed point (steps
// MulDiv(source - 1, 65536, destination)), exactly as the software drawing has always scaled.
#include <cstdint>

struct Bgr24Image {
    uint8_t* bits;  // first row = bottom row
    int32_t width;
    int32_t height;
    int32_t stride;  // bytes from one row to the next; negative walks a top-down image bottom-up
};

// Rows `stride` bytes apart in both. Widths/heights below 1 draw nothing.
void ScaleBgr24(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, int32_t sourceStride,
                const Bgr24Image& destination);

// Bytes per row of a 24-bit bitmap `width` pixels wide: width x 3 rounded up to 4.
int32_t Bgr24Stride(int32_t width);
