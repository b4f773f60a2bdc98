/*
 * Reads the colour range and matrix from a stream's control flags, and picks a matrix by picture
 * height when the flags name none.
 */
#include "video/VideoColors.h"

#include "platform/dshow/MediaType.h"

VideoColors VideoColors::FromControlFlags(uint32_t controlFlags)
{
    VideoColors colors;
    if (!(controlFlags & AMCONTROL_COLORINFO_PRESENT)) return colors;
    // Both fields are three bits wide; any matrix value other than BT.709 or BT.601 leaves
    // Matrix::Unknown.
    const uint32_t range = (controlFlags >> kColorRangeShift) & 0x7;
    const uint32_t matrix = (controlFlags >> kColorMatrixShift) & 0x7;
    colors.fullRange = range == kColorRangeFull;
    if (matrix == kColorMatrixBT709) colors.matrix = Matrix::BT709;
    else if (matrix == kColorMatrixBT601) colors.matrix = Matrix::BT601;
    return colors;
}

VideoColors::Matrix VideoColors::MatrixFor(int32_t height) const
{
    if (matrix != Matrix::Unknown) return matrix;
    // For example, 720 lines gives BT.709 and 576 gives BT.601.
    return height >= 720 ? Matrix::BT709 : Matrix::BT601;
}
