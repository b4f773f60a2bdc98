#pragma once
// The orientation a stream's display matrix asks for, to the nearest quarter turn.
#include "platform/dshow/PictureOrientation.h"

#include <cstdint>

extern "C" {
#include <libavformat/avformat.h>
}

// From FFmpeg's 3x3 display matrix (16.16 fixed point): a negative determinant is a mirror,
// taken out first; what remains is a rotation. A matrix with no rotation in it (all zero) is upright.
PictureOrientation OrientationOfMatrix(const int32_t matrix[9]);

// The orientation of a stream: its AV_PKT_DATA_DISPLAYMATRIX side data, upright without.
PictureOrientation StreamOrientation(const AVStream& stream);
