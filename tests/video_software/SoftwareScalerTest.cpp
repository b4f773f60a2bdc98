/*
 * Holds ScaleBgr24 to ReferenceScale byte for byte over fixed sizes, random sizes and random row
 * padding. Further tests cover a centre pixel worked by hand, same-size copies across different
 * strides, sizes that must draw nothing, and Bgr24Stride's rounding. Each destination starts
 * filled with kUntouched. A write into row padding, or any write at all where nothing should be
 * drawn, therefore shows as a changed byte.
 */
#include "ReferenceScaler.h"
#include "TestPicture.h"
#include "video/software/SoftwareScaler.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>

namespace {

constexpr uint8_t kUntouched = 0xA5;

Bgr24Image ImageOf(TestPicture& picture)
{
    // The view is built from the picture's own byte pointer, so the scaler writes straight into
    // the picture.
    return {picture.bytes.data(), picture.width, picture.height, picture.stride};
}

void Scale(const TestPicture& source, TestPicture& destination)
{
    ScaleBgr24(source.bytes.data(), source.width, source.height, source.stride, ImageOf(destination));
}

// The scaler and the reference both fill a copy of `untouched`: equal bytes mean equal pixels and
// the row padding left alone.
void ExpectSameAsReference(const TestPicture& source, const TestPicture& untouched)
{
    // Both sides start from the same copy, so padding bytes compare equal only if neither side
    // wrote them.
    TestPicture scaled = untouched;
    Scale(source, scaled);
    TestPicture expected = untouched;
    ReferenceScale(source, expected);
    ASSERT_EQ(scaled.bytes, expected.bytes);
}

struct Sizes {
    int32_t sourceWidth;
    int32_t sourceHeight;
    int32_t sourcePadding;  // bytes after each source row beyond width x 3
    int32_t destinationWidth;
    int32_t destinationHeight;
};

std::ostream& operator<<(std::ostream& out, const Sizes& s)
{
    return out << s.sourceWidth << "x" << s.sourceHeight << " (+" << s.sourcePadding << ") to " << s.destinationWidth
               << "x" << s.destinationHeight;
}

class ScaleAgainstReference : public testing::TestWithParam<Sizes> {};

TEST_P(ScaleAgainstReference, RandomPixelsMatchByteForByte)
{
    const Sizes s = GetParam();
    // The seed is fixed at 7, so a failure can be reproduced.
    const TestPicture source = RandomPicture(s.sourceWidth, s.sourceHeight, s.sourceWidth * 3 + s.sourcePadding, 7);
    ExpectSameAsReference(
        source, FilledPicture(s.destinationWidth, s.destinationHeight, Bgr24Stride(s.destinationWidth), kUntouched));
}

// A 1-pixel source gives a step of 0, so every output pixel reads (0, 0). A 1-pixel destination
// takes only the first source pixel.
INSTANTIATE_TEST_SUITE_P(Sizes, ScaleAgainstReference,
                         testing::Values(Sizes{2, 2, 2, 3, 3}, Sizes{4, 3, 0, 7, 5}, Sizes{1, 1, 1, 5, 4},
                                         Sizes{5, 4, 1, 1, 1}, Sizes{1, 7, 0, 9, 1}, Sizes{3, 1, 3, 1, 3},
                                         Sizes{9, 6, 5, 4, 3}, Sizes{640, 480, 0, 641, 480},
                                         Sizes{720, 576, 0, 1280, 720}, Sizes{1920, 1080, 0, 1280, 720},
                                         // Steps rounded up so far that the last ones pass the last
                                         // source column or row.
                                         Sizes{7, 1, 1, 262144, 1}, Sizes{1, 7, 1, 1, 262144}));

TEST(ScaleBgr24, RandomSizesMatchReference)
{
    // The generator seed is fixed at 3, and each round's number also seeds its picture, so every
    // round can be repeated.
    std::mt19937 random(3);
    std::uniform_int_distribution<int32_t> size(1, 40);
    for (int round = 0; round < 300; ++round) {
        // The values of a braced list are taken left to right, so the sizes come in the same order
        // on every run. The padding is 0 to 3.
        const Sizes s{size(random), size(random), size(random) % 4, size(random), size(random)};
        SCOPED_TRACE(testing::Message() << s);
        const TestPicture source =
            RandomPicture(s.sourceWidth, s.sourceHeight, s.sourceWidth * 3 + s.sourcePadding, round);
        ExpectSameAsReference(source, FilledPicture(s.destinationWidth, s.destinationHeight,
                                                    Bgr24Stride(s.destinationWidth), kUntouched));
    }
}

// Anchors the reference itself: 2x2 to 3x3, the centre pixel. xstep = ystep = 21845, so
// fx = fy = 21845: row a weighs 43691 (left 29128, right 14563), row b 21845 (left 14563,
// right 7282). Blue is 255 only at a's right, green at b's left, red at b's right.
TEST(ScaleBgr24, CentreOfTwoByTwoToThreeByThreeWorkedByHand)
{
    // A stride of 6 is exactly 2 x 3, so the 2x2 source has no padding, and all of its bytes start
    // at 0.
    TestPicture source = FilledPicture(2, 2, 6, 0);
    source.Pixel(1, 0)[0] = 255;
    source.Pixel(0, 1)[1] = 255;
    source.Pixel(1, 1)[2] = 255;
    TestPicture scaled = FilledPicture(3, 3, Bgr24Stride(3), 0);
    Scale(source, scaled);
    const uint8_t* centre = scaled.Pixel(1, 1);
    // Blue is 255 only in row a's right neighbour: 255 * 14563 >> 16 = 56. Green, in row b's left
    // neighbour, weighs the same. Red gets 255 * 7282 >> 16 = 28.
    EXPECT_EQ(centre[0], 255 * 14563 >> 16);
    EXPECT_EQ(centre[1], 255 * 14563 >> 16);
    EXPECT_EQ(centre[2], 255 * 7282 >> 16);
}

struct Strides {
    int32_t width;
    int32_t height;
    int32_t sourceStride;
    int32_t destinationStride;
};

class SameSize : public testing::TestWithParam<Strides> {};

TEST_P(SameSize, RowsCopiedAcrossStridesPaddingLeftAlone)
{
    const Strides s = GetParam();
    const TestPicture source = RandomPicture(s.width, s.height, s.sourceStride, 11);
    // The destination stride differs from the source stride in each case, so the copy must move
    // row by row and skip the padding.
    TestPicture copy = FilledPicture(s.width, s.height, s.destinationStride, kUntouched);
    Scale(source, copy);
    const int32_t rowBytes = s.width * 3;
    for (int32_t y = 0; y < s.height; ++y) {
        const std::vector<uint8_t> copied(copy.Pixel(0, y), copy.Pixel(0, y) + rowBytes);
        ASSERT_EQ(copied, std::vector<uint8_t>(source.Pixel(0, y), source.Pixel(0, y) + rowBytes)) << "row " << y;
        // The last row is allocated without padding.
        const int32_t padding = y + 1 < s.height ? s.destinationStride - rowBytes : 0;
        for (int32_t i = 0; i < padding; ++i) {
            ASSERT_EQ(copy.Pixel(0, y)[rowBytes + i], kUntouched) << "row " << y << " padding " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Strides, SameSize,
                         testing::Values(Strides{5, 3, 22, 16}, Strides{4, 4, 12, 20}, Strides{1, 1, 3, 4},
                                         Strides{7, 2, 21, 24}));

struct EmptySizes {
    int32_t sourceWidth;
    int32_t sourceHeight;
    int32_t destinationWidth;
    int32_t destinationHeight;
};

class NothingDrawn : public testing::TestWithParam<EmptySizes> {};

TEST_P(NothingDrawn, DestinationUnchanged)
{
    const EmptySizes s = GetParam();
    // The source has 3 rows of 9 bytes, and only the first three bytes are non-zero.
    uint8_t source[3 * 3 * 3] = {1, 2, 3};
    uint8_t window[3 * 4 * 4];
    std::fill(std::begin(window), std::end(window), kUntouched);
    // The window holds 4 rows of 12 bytes. That is enough for the largest destination, so a write
    // anywhere in range would show.
    ScaleBgr24(source, s.sourceWidth, s.sourceHeight, 9, {window, s.destinationWidth, s.destinationHeight, 12});
    for (const uint8_t b : window) {
        ASSERT_EQ(b, kUntouched);
    }
}

// Each case has a zero or negative width or height on one side.
INSTANTIATE_TEST_SUITE_P(Sizes, NothingDrawn,
                         testing::Values(EmptySizes{0, 3, 4, 4}, EmptySizes{3, 0, 4, 4}, EmptySizes{-3, 3, 4, 4},
                                         EmptySizes{3, 3, 0, 4}, EmptySizes{3, 3, 4, 0}, EmptySizes{3, 3, 4, -1},
                                         EmptySizes{0, 0, 0, 0}));

TEST(Bgr24Stride, WidthTimesThreeRoundedUpToFour)
{
    const struct {
        int32_t width;
        int32_t stride;
    } cases[] = {{1, 4}, {2, 8}, {3, 12}, {4, 12}, {5, 16}, {1279, 3840}, {1280, 3840}, {0, 0}, {-2, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Bgr24Stride(c.width), c.stride) << "width " << c.width;
    }
}

}  // namespace
