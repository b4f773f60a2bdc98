#include "video/software/SoftwareScaler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kOne = 65536;  // 1.0 in 16.16 fixed point

// a * b / c rounded to nearest, halves away from zero. The operands are never negative here;
// unsigned, a division by the constant 65536 becomes a shift.
constexpr uint64_t MulDivRounded(uint64_t a, uint64_t b, uint64_t c) { return (2 * a * b + c) / (2 * c); }

template <typename Byte>
Byte* RowAt(Byte* bits, int32_t row, int32_t stride)
{
    return bits + static_cast<std::ptrdiff_t>(row) * stride;
}

void CopyRows(const uint8_t* source, int32_t sourceStride, const Bgr24Image& destination)
{
    const std::size_t rowBytes = static_cast<std::size_t>(destination.width) * 3;
    for (int32_t row = 0; row < destination.height; ++row) {
        std::memcpy(RowAt(destination.bits, row, destination.stride), RowAt(source, row, sourceStride), rowBytes);
    }
}

// Where one destination column samples the source: byte offsets of its two neighbours and the
// weight of the right one.
struct SourceColumn {
    std::size_t left;
    std::size_t right;
    uint32_t fraction;
};

// The steps past the last source column or row (rounding of the step on huge upscales) stay
// on it, and so does the neighbour of the last one: nothing outside the frame is read.
int32_t LastSampleAtMost(uint64_t accumulator, int32_t sourceSize)
{
    return static_cast<int32_t>(std::min<uint64_t>(accumulator >> 16, static_cast<uint64_t>(sourceSize - 1)));
}

// Every destination row samples the same columns, so they are worked out once per frame.
std::vector<SourceColumn> SampledColumns(int32_t sourceWidth, int32_t destinationWidth)
{
    const uint64_t step = MulDivRounded(sourceWidth - 1, kOne, destinationWidth);
    std::vector<SourceColumn> columns(static_cast<std::size_t>(destinationWidth));
    uint64_t accumulator = 0;
    for (SourceColumn& column : columns) {
        const int32_t left = LastSampleAtMost(accumulator, sourceWidth);
        const int32_t right = std::min(left + 1, sourceWidth - 1);
        column = {static_cast<std::size_t>(left) * 3, static_cast<std::size_t>(right) * 3,
                  static_cast<uint32_t>(accumulator & 0xFFFF)};
        accumulator += step;
    }
    return columns;
}

// One destination row from source rows a (weight 1 - fy) and b (weight fy).
void BlendRow(const uint8_t* rowA, const uint8_t* rowB, uint32_t fy, const std::vector<SourceColumn>& columns,
              uint8_t* out)
{
    const uint32_t weightA = kOne - fy;
    const uint32_t weightB = fy;
    for (const SourceColumn& column : columns) {
        const auto rightA = static_cast<uint32_t>(MulDivRounded(column.fraction, weightA, kOne));
        const auto rightB = static_cast<uint32_t>(MulDivRounded(column.fraction, weightB, kOne));
        const uint32_t leftA = weightA - rightA;
        const uint32_t leftB = weightB - rightB;
        const uint8_t* leftOfA = rowA + column.left;
        const uint8_t* rightOfA = rowA + column.right;
        const uint8_t* leftOfB = rowB + column.left;
        const uint8_t* rightOfB = rowB + column.right;
        // The sum is at most 255 x 65536: no overflow in 32 bits.
        const auto blend = [&](std::size_t colour) {
            return static_cast<uint8_t>((leftOfA[colour] * leftA + rightOfA[colour] * rightA + leftOfB[colour] * leftB +
                                         rightOfB[colour] * rightB) >>
                                        16);
        };
        // Spelled out: as a loop over three the compiler leaves it rolled, a third slower per frame.
        out[0] = blend(0);
        out[1] = blend(1);
        out[2] = blend(2);
        out += 3;
    }
}

void ScaleBilinear(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, int32_t sourceStride,
                   const Bgr24Image& destination)
{
    const std::vector<SourceColumn> columns = SampledColumns(sourceWidth, destination.width);
    const uint64_t step = MulDivRounded(sourceHeight - 1, kOne, destination.height);
    uint64_t accumulator = 0;
    for (int32_t row = 0; row < destination.height; ++row) {
        const int32_t rowA = LastSampleAtMost(accumulator, sourceHeight);
        const int32_t rowB = std::min(rowA + 1, sourceHeight - 1);
        BlendRow(RowAt(source, rowA, sourceStride), RowAt(source, rowB, sourceStride),
                 static_cast<uint32_t>(accumulator & 0xFFFF), columns,
                 RowAt(destination.bits, row, destination.stride));
        accumulator += step;
    }
}

}  // namespace

void ScaleBgr24(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, int32_t sourceStride,
                const Bgr24Image& destination)
{
    if (sourceWidth < 1 || sourceHeight < 1 || destination.width < 1 || destination.height < 1) {
        return;
    }
    if (sourceWidth == destination.width && sourceHeight == destination.height) {
        CopyRows(source, sourceStride, destination);
    } else {
        ScaleBilinear(source, sourceWidth, sourceHeight, sourceStride, destination);
    }
}

int32_t Bgr24Stride(int32_t width) { return width < 1 ? 0 : (width * 3 + 3) & ~3; }
