#include "filters/common/DisplayOrientation.h"

extern "C" {
#include <libavutil/display.h>
}

#include <array>
#include <cmath>
#include <cstring>

PictureOrientation OrientationOfMatrix(const int32_t matrix[9])
{
    PictureOrientation orientation;
    std::array<int32_t, 9> rotation{};
    std::copy(matrix, matrix + 9, rotation.begin());
    // The matrix maps a source point (p, q) to (a p + c q, b p + d q); mirroring the source first
    // negates a and b.
    orientation.mirrored = int64_t(rotation[0]) * rotation[4] - int64_t(rotation[1]) * rotation[3] < 0;
    if (orientation.mirrored) {
        rotation[0] = -rotation[0];
        rotation[1] = -rotation[1];
    }
    // FFmpeg's angle turns counterclockwise.
    const double counterclockwise = av_display_rotation_get(rotation.data());
    if (std::isnan(counterclockwise)) return {};
    const long turns = std::lround(-counterclockwise / 90);
    orientation.quarterTurns = int(((turns % 4) + 4) % 4);
    return orientation;
}

PictureOrientation StreamOrientation(const AVStream& stream)
{
    size_t size = 0;
    const uint8_t* data = av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (!data || size < 9 * sizeof(int32_t)) return {};
    int32_t matrix[9];
    std::memcpy(matrix, data, sizeof(matrix));
    return OrientationOfMatrix(matrix);
}
