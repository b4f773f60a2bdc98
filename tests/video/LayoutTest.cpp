// What needs no window: the letterbox, the bend and strip, the colour description, the timer.
#include "platform/dshow/MediaType.h"
#include "video/Letterbox.h"
#include "video/RepaintTimer.h"
#include "video/VideoColors.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace {

// The picture keeps its aspect and is centred, and the far edge mirrors the near one: for 1000 by
// 1000, the bottom edge is 1000 - 219 = 781.
TEST(LetterboxTest, CentresThePictureRoundingHalfToEven)
{
    const struct {
        int32_t width, height;
        double aspect;
        PictureRect expected;
    } cases[] = {
        {1000, 1000, 16.0 / 9.0, {0, 219, 1000, 781}},  // 218.75 rounds to 219
        {1600, 900, 4.0 / 3.0, {200, 0, 1400, 900}},
        {1920, 1080, 16.0 / 9.0, {0, 0, 1920, 1080}},
        {400, 400, 16.0 / 9.0, {0, 88, 400, 312}},  // 87.5 rounds to the even 88
        {402, 400, 16.0 / 9.0, {0, 87, 402, 313}},  // 86.94
        {101, 100, 1.0, {0, 0, 101, 100}},          // 0.5 rounds to the even 0 (aspect in width)
        {103, 100, 1.0, {2, 0, 101, 100}},          // 1.5 rounds to the even 2
    };
    for (const auto& c : cases)
        EXPECT_EQ(LetterboxRect(c.width, c.height, c.aspect), c.expected) << c.width << "x" << c.height;
    // Forced 16:9 shows 16:9 whatever the frame's aspect; partial crop keeps the aspect it is
    // given.
    EXPECT_DOUBLE_EQ(ShownAspect(dm16x9forced, 4.0 / 3.0), 16.0 / 9.0);
    EXPECT_DOUBLE_EQ(ShownAspect(dmPartialCrop, 4.0 / 3.0), 4.0 / 3.0);
}

TEST(LetterboxTest, BendsOnlyForcedNearFourThirdsFrames)
{
    const struct {
        TDisplayMode mode;
        int32_t width, height;
        double bend;
    } cases[] = {
        {dm16x9forced, 720, 576, (16.0 / 9.0 - 1.25) / 10},
        {dm16x9forced, 640, 480, (16.0 / 9.0 - 4.0 / 3.0) / 10},
        {dm16x9forced, 1920, 1080, 0},
        {dm16x9forced, 600, 500, 0},  // 1.2 exactly: outside
        {dm16x9forced, 800, 500, 0},  // 1.6 exactly: outside
        {dmKeepAspectRatio, 720, 576, 0},
        {dmFIll, 640, 480, 0},
    };
    // The bend is a tenth of the gap between 16:9 and the frame's width over height. It applies
    // only in forced 16:9 mode with a ratio strictly between 1.2 and 1.6: 720 by 576 is 1.25,
    // giving (1.778 - 1.25) / 10, about 0.053.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(BendOf(c.mode, c.width, c.height), c.bend) << c.width;
}

TEST(LetterboxTest, StripCoversTheWindowInColumnPairs)
{
    // With no bend, the strip maps the window onto the texture unchanged: u is x over the width
    // and v is y over the height.
    const auto flat = BuildStrip(1000, 500, 0);
    EXPECT_FLOAT_EQ(flat[0].x, 0);
    EXPECT_FLOAT_EQ(flat[0].y, 500);  // bottom first
    EXPECT_FLOAT_EQ(flat[1].y, 0);
    EXPECT_FLOAT_EQ(flat[359].x, 1000);  // the last column at the right edge
    for (const StripVertex& v : flat) {
        EXPECT_FLOAT_EQ(v.u, v.x / 1000);
        EXPECT_FLOAT_EQ(v.v, v.y / 500);
    }
    const double bend = 0.05;
    const auto bent = BuildStrip(1000, 500, bend);
    // The bend shifts u by the bend times the sine of the vertex index taken in degrees: vertex 90
    // by the full bend, vertices 0 and 180 by none.
    for (int i : {0, 90, 180, 271}) {
        const StripVertex& v = bent[size_t(i)];
        EXPECT_NEAR(v.u, v.x / 1000 - bend * std::sin(i * M_PI / 180), 1e-6) << i;
    }
}

TEST(VideoColorsTest, ReadsTheDecodersColourDescription)
{
    // Builds control flags with both marker bits set and the range and matrix in their fields.
    const auto flags = [](uint32_t range, uint32_t matrix) {
        return AMCONTROL_USED | AMCONTROL_COLORINFO_PRESENT | range << kColorRangeShift | matrix << kColorMatrixShift;
    };
    using M = VideoColors::Matrix;
    const struct {
        uint32_t flags;
        VideoColors expected;
    } cases[] = {
        {0, {M::Unknown, false}},
        {flags(kColorRangeLimited, kColorMatrixBT709), {M::BT709, false}},
        {flags(kColorRangeFull, kColorMatrixBT601), {M::BT601, true}},
        {flags(0, 0), {M::Unknown, false}},
        // Without the present flag the bits mean nothing.
        {flags(kColorRangeFull, kColorMatrixBT709) & ~AMCONTROL_COLORINFO_PRESENT, {M::Unknown, false}},
    };
    // Without the present bit, or with zero fields, the result stays unknown and limited.
    for (const auto& c : cases) EXPECT_EQ(VideoColors::FromControlFlags(c.flags), c.expected) << c.flags;
    // With no matrix known, 720 rows or more choose BT.709 and fewer choose BT.601; a known matrix
    // wins over the height.
    EXPECT_EQ(VideoColors{}.MatrixFor(720), M::BT709);
    EXPECT_EQ(VideoColors{}.MatrixFor(719), M::BT601);
    EXPECT_EQ((VideoColors{M::BT601, false}.MatrixFor(1080)), M::BT601);
}

TEST(RepaintTimerTest, TicksUntilDestroyed)
{
    std::atomic<int> ticks{0};
    {
        // A 5 ms period; the loop waits for three ticks before the timer is destroyed.
        RepaintTimer timer(std::chrono::milliseconds(5), [&] { ++ticks; });
        while (ticks < 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const int stopped = ticks;
    // Thirty milliseconds is six periods, so a timer still running after destruction would have
    // ticked.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(ticks, stopped);
}

}  // namespace
