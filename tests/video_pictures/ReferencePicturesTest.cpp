#include "video/pictures/ReferencePictures.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

// No QGuiApplication anywhere here: the renderer may build its pictures before there is one.
namespace {

constexpr int32_t kSplashWidth = 1650;
constexpr int32_t kSplashLeft = (kReferenceWidth - kSplashWidth) / 2;  // 135

const uint8_t* PixelAt(std::span<const uint8_t> frame, int32_t x, int32_t bufferRow)
{
    return frame.data() + static_cast<std::size_t>(bufferRow) * kReferenceStride + static_cast<std::size_t>(x) * 4;
}

bool IsBlack(const uint8_t* pixel) { return pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0; }

// Read straight from the source tree, not through the library's resource.
QImage SplashFile() { return QImage(QStringLiteral(ORBISK_SPLASH_JPEG)).convertToFormat(QImage::Format_RGB32); }

TEST(ReferencePictures, BlackIsAFrameOfZeros)
{
    const std::span<const uint8_t> black = BlackPicture().bytes;
    ASSERT_EQ(black.size(), std::size_t{1920} * 1080 * 4);
    EXPECT_TRUE(std::all_of(black.begin(), black.end(), [](uint8_t b) { return b == 0; }));
}

// Columns 0..134 and 1785..1919 stay black; without the resource the middle would be black too.
TEST(ReferencePictures, SplashIsFrameSizedWithBlackBordersAndAPictureInTheMiddle)
{
    const ReferencePicture picture = SplashPicture();
    const std::span<const uint8_t> splash = picture.bytes;
    ASSERT_EQ(splash.size(), std::size_t{kReferenceStride} * kReferenceHeight);
    for (int32_t row = 0; row < kReferenceHeight; ++row) {
        const uint8_t* left = PixelAt(splash, 0, row);
        const uint8_t* right = PixelAt(splash, kReferenceWidth - kSplashLeft, row);
        ASSERT_TRUE(std::all_of(left, left + kSplashLeft * 4, [](uint8_t b) { return b == 0; })) << "row " << row;
        ASSERT_TRUE(std::all_of(right, right + kSplashLeft * 4, [](uint8_t b) { return b == 0; })) << "row " << row;
    }
    EXPECT_FALSE(IsBlack(PixelAt(splash, kReferenceWidth / 2, kReferenceHeight / 2)));
}

// Every renderer shows the same splash while one holds it; once nobody does, its memory is free.
TEST(ReferencePictures, SplashIsSharedWhileHeldAndMadeAgainAfterwards)
{
    std::weak_ptr<const void> first;
    {
        const ReferencePicture held = SplashPicture();
        EXPECT_EQ(SplashPicture().bytes.data(), held.bytes.data());
        first = held.holder;
    }
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(SplashPicture().bytes.size(), std::size_t{kReferenceStride} * kReferenceHeight);
}

// Without this a picture drawn upside down would compare equal.
TEST(ReferencePictures, SplashFileIsNotTheSameUpsideDown)
{
    const QImage file = SplashFile();
    ASSERT_EQ(file.size(), QSize(kSplashWidth, kReferenceHeight));
    EXPECT_NE(file, file.mirrored(false, true));
}

// Buffer row r from the start holds picture row 1079 - r.
TEST(ReferencePictures, SplashMatchesTheJpegRightSideUp)
{
    const ReferencePicture picture = SplashPicture();
    const std::span<const uint8_t> splash = picture.bytes;
    const QImage file = SplashFile();
    ASSERT_EQ(file.size(), QSize(kSplashWidth, kReferenceHeight));
    for (int32_t pictureRow = 0; pictureRow < kReferenceHeight; ++pictureRow) {
        const int32_t bufferRow = kReferenceHeight - 1 - pictureRow;
        for (int32_t x = 0; x < kSplashWidth; ++x) {
            const QRgb expected = file.pixel(x, pictureRow);
            const uint8_t* actual = PixelAt(splash, kSplashLeft + x, bufferRow);
            ASSERT_EQ(actual[0], qBlue(expected)) << "picture row " << pictureRow << " x " << x;
            ASSERT_EQ(actual[1], qGreen(expected)) << "picture row " << pictureRow << " x " << x;
            ASSERT_EQ(actual[2], qRed(expected)) << "picture row " << pictureRow << " x " << x;
        }
    }
}

}  // namespace
