// The orientation of a film's display matrix, from the matrix to the splitter's media type.
#include "Fixtures.h"
#include "filters/common/CodecFormat.h"
#include "filters/common/DisplayOrientation.h"
#include "filters/splitter/Demuxer.h"
#include "filters/splitter/StreamDescription.h"

extern "C" {
#include <libavutil/display.h>
}

#include <gtest/gtest.h>

#include <array>

namespace {

struct Point {
    double x, y;  // from the picture's centre, y downwards
};

// Where the matrix puts a point of the stored picture: (a p + c q, b p + d q).
Point ByMatrix(const std::array<int32_t, 9>& m, Point p)
{
    const auto f = [&](int i) { return m[size_t(i)] / 65536.0; };
    return {f(0) * p.x + f(3) * p.y, f(1) * p.x + f(4) * p.y};
}

// The same by the orientation: mirrored, then turned clockwise.
Point ByOrientation(const PictureOrientation& o, Point p)
{
    if (o.mirrored) p.x = -p.x;
    for (int i = 0; i < o.quarterTurns; ++i) p = {-p.y, p.x};
    return p;
}

TEST(DisplayOrientation, EveryQuarterTurnAndMirrorMovesTheCornersAsTheMatrixDoes)
{
    for (const double angle : {0.0, 90.0, 180.0, 270.0, -90.0})
        for (const bool flip : {false, true}) {
            SCOPED_TRACE(testing::Message() << angle << (flip ? " mirrored" : ""));
            std::array<int32_t, 9> m{};
            av_display_rotation_set(m.data(), angle);
            if (flip) av_display_matrix_flip(m.data(), 1, 0);
            const PictureOrientation o = OrientationOfMatrix(m.data());
            EXPECT_EQ(o.mirrored, flip);
            for (const Point corner : {Point{-1, -1}, Point{1, -1}, Point{1, 1}, Point{-1, 1}}) {
                const Point want = ByMatrix(m, corner), got = ByOrientation(o, corner);
                EXPECT_NEAR(got.x, want.x, 0.01);
                EXPECT_NEAR(got.y, want.y, 0.01);
            }
        }
    const std::array<int32_t, 9> empty{};
    EXPECT_EQ(OrientationOfMatrix(empty.data()), PictureOrientation{});
}

TEST(DisplayOrientation, PacksIntoTheReservedFieldAndRefusesForeignBits)
{
    for (int turns = 0; turns < 4; ++turns)
        for (const bool mirrored : {false, true}) {
            const PictureOrientation o{turns, mirrored};
            EXPECT_EQ(PictureOrientation::Unpacked(o.Packed()), o);
        }
    EXPECT_EQ(PictureOrientation::Unpacked(0), PictureOrientation{});
    EXPECT_EQ(PictureOrientation::Unpacked(0x80000001), PictureOrientation{});
}

TEST(DisplayOrientation, ThePortraitFilmsTurnReachesTheVideoMediaType)
{
    struct Case {
        const char* fixture;
        PictureOrientation orientation;
    };
    // portrait.mp4 turns a quarter counterclockwise: three clockwise.
    for (const Case& c : {Case{"portrait.mp4", {3, false}}, Case{"h264_aac.mp4", {}}}) {
        SCOPED_TRACE(c.fixture);
        Demuxer demuxer;
        ASSERT_EQ(demuxer.Open(FixturePath(c.fixture)), S_OK);
        const StreamRecord record = DescribeStream(demuxer.Stream(0), true);
        ASSERT_EQ(record.facts.type, AVMEDIA_TYPE_VIDEO);
        EXPECT_EQ(OrientationOfCodecType(record.mediaType), c.orientation);
    }
}

}  // namespace
