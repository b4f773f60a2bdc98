// The on-screen message's look: its size follows the window's height within bounds, its font has
// Cyrillic, its white text lies on a dark box in the top left corner, and a text too long for the
// window is cut to fit.
#include "video/MessagePicture.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

TEST(MessagePicture, TextSizeFollowsTheWindowsHeightWithinBounds)
{
    // Heights at or below 180 give the lower bound 14 and heights from 2160 up give the upper
    // bound 72; between them the size grows with the height, e.g. 1080 gives 43.
    const struct {
        int height, size;
    } cases[] = {{0, 14}, {180, 14}, {540, 22}, {1080, 43}, {1440, 58}, {2160, 72}, {100000, 72}};
    for (const auto& c : cases) EXPECT_EQ(MessageTextSize(c.height), c.size) << c.height;
}

TEST(MessagePicture, FontHasCyrillic)
{
    const QFontMetrics metrics(MessageFont(20));
    // Three Cyrillic letters of both cases and a Latin one; a failure names the missing code
    // point.
    for (char32_t letter : {U'Ж', U'ё', U'Щ', U'A'}) EXPECT_TRUE(metrics.inFontUcs4(letter)) << uint32_t(letter);
}

TEST(MessagePicture, WhiteTextOnADarkBoxAtTheTopLeft)
{
    const MessagePicture picture = DrawMessagePicture("Громкость 40 %", QSize(1920, 1080));
    ASSERT_FALSE(picture.image.isNull());
    EXPECT_EQ(picture.at, QPoint(28, 28));
    // 43 is MessageTextSize(1080), so the box holds at least one line of full-size text.
    EXPECT_GE(picture.image.height(), 43);
    EXPECT_LT(picture.image.height(), 80);
    int white = 0, dark = 0;
    for (int y = 0; y < picture.image.height(); ++y)
        for (int x = 0; x < picture.image.width(); ++x) {
            const QRgb pixel = picture.image.pixel(x, y);
            // White counts only fully opaque near-white pixels, while dark also counts partly
            // transparent ones (alpha from 150), as the box may be translucent.
            white += qGray(pixel) > 240 && qAlpha(pixel) == 255;
            dark += qGray(pixel) < 20 && qAlpha(pixel) >= 150;
        }
    EXPECT_GT(white, 200);
    EXPECT_GT(dark, white) << "the box and the outline";
}

TEST(MessagePicture, LongTextIsCutToTheWindowAndNothingFitsNoWindow)
{
    // Far wider than any window, with a second line that the single-line check at the end requires
    // to be dropped.
    const QString longText = QString("Audio: ") + QString(5000, QChar(u'Ш')) + "\n(second line)";
    const struct {
        QString text;
        QSize window;
        bool drawn;
    } cases[] = {{longText, QSize(640, 360), true},
                 {longText, QSize(1920, 1080), true},
                 {"", QSize(640, 360), false},
                 {"Mute", QSize(10, 360), false},
                 {"Mute", QSize(640, 8), false}};
    for (const auto& c : cases) {
        const MessagePicture picture = DrawMessagePicture(c.text, c.window);
        EXPECT_EQ(!picture.image.isNull(), c.drawn) << c.window.width() << "x" << c.window.height();
        if (!c.drawn) continue;
        // The right margin is at least the left margin `at.x()`.
        EXPECT_LE(picture.at.x() + picture.image.width(), c.window.width() - picture.at.x());
        EXPECT_LT(picture.image.height(), 2 * MessageTextSize(c.window.height())) << "one line";
    }
}

}  // namespace
