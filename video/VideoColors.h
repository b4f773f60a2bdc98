#pragma once
// The colour description of YUV frames, as the decoder's output type states it.
#include <cstdint>

struct VideoColors {
    enum class Matrix : uint8_t { Unknown, BT601, BT709 };
    Matrix matrix = Matrix::Unknown;  // Unknown: BT.709 for HD (720 lines or more), else BT.601
    bool fullRange = false;           // 0-255 luma, else 16-235

    // From VIDEOINFOHEADER2::dwControlFlags; no colour information gives the defaults.
    static VideoColors FromControlFlags(uint32_t controlFlags);
    // The matrix to use for a picture of `height` lines.
    Matrix MatrixFor(int32_t height) const;

    friend bool operator==(const VideoColors&, const VideoColors&) = default;
};
