#pragma once
// Turns one decoded frame into a preview picture: upright, 180 pixels wide and Trunc(180 / aspect)
// high (the upright picture's aspect), resampled with a Lanczos filter of four lobes.
//
// The frame is what the decoder delivers as RGB24 and a 24-bit bitmap holds: B, G, R per pixel,
// rows padded to 4 bytes, bottom-up for a positive height (top-down for a negative one).
#include "platform/dshow/PictureOrientation.h"

#include <QImage>

#include <cstdint>

struct SwsContext;

class PreviewScaler {
public:
    static constexpr int kWidth = 180;
    // Pictures are never taller than this, whatever aspect a stream claims.
    static constexpr int kMaxHeight = 4 * kWidth;

    PreviewScaler() = default;
    ~PreviewScaler();
    PreviewScaler(const PreviewScaler&) = delete;
    PreviewScaler& operator=(const PreviewScaler&) = delete;

    // Trunc(180 / aspect), within 1 .. kMaxHeight; 0 for an aspect that is not a positive number.
    static int PictureHeight(double aspect);

    // `length` bytes at `data`; `aspect` is the stored picture's, `orientation` turns it upright. A
    // null image when the frame is shorter than its size says, or the size or aspect is unusable.
    // Reads nothing beyond `length`.
    QImage Scale(const uint8_t* data, int32_t length, int32_t width, int32_t height, double aspect,
                 PictureOrientation orientation = {});

private:
    SwsContext* context_ = nullptr;  // kept between frames of the same size
};
