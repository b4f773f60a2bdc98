/*
 * Checks the skin picture calls: every listed element exists, has a size and draws something at
 * pixel ratios 1 and 2; unknown names and empty sizes give nothing. Further tests check
 * stretching, the reuse of cached pictures and the layout of the playlist row strips.
 */
#include "ui/skin/SkinPicture.h"

#include "SkinImages.h"

#include <gtest/gtest.h>

namespace {

struct Render {
    QString element;
    qreal ratio;
};

// Each element at ratios 1 and 2; the 37 names give 74 cases.
std::vector<Render> EveryElementAtOneAndTwo()
{
    std::vector<Render> renders;
    for (const QString& element : AllSkinElements())
        for (const qreal ratio : {1.0, 2.0}) renders.push_back({element, ratio});
    return renders;
}

class SkinElementRender : public testing::TestWithParam<Render> {};

TEST_P(SkinElementRender, ExistsAndDrawsAtItsOwnSize)
{
    const auto& [element, ratio] = GetParam();
    ASSERT_TRUE(HasSkinElement(element));
    const QSize size = SkinElementSize(element);
    ASSERT_FALSE(size.isEmpty());

    const QPixmap picture = SkinPicture(element, size, ratio);
    ASSERT_FALSE(picture.isNull());
    // Device pixels are the logical size times the ratio, e.g. 2 doubles both sides.
    EXPECT_EQ(picture.size(), size * ratio);
    EXPECT_EQ(picture.devicePixelRatio(), ratio);
    EXPECT_TRUE(HasVisiblePixel(picture.toImage()));
}

INSTANTIATE_TEST_SUITE_P(Elements, SkinElementRender, testing::ValuesIn(EveryElementAtOneAndTwo()),
                         [](const auto& info) {
                             QString name = info.param.element;
                             // Test names may not hold dots, so "htrackbar.fill" at ratio 2
                             // becomes "htrackbar_fill_2x".
                             name.replace(u'.', u'_');
                             return (name + (info.param.ratio > 1 ? "_2x" : "_1x")).toStdString();
                         });

TEST(SkinPicture, UnknownNamesHaveNoPicture)
{
    // Names are matched exactly: no file extension, no path and no other case are accepted.
    for (const char* name : {"", "nothing", "play.svg", "../skin/play", "PLAY"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(HasSkinElement(name));
        EXPECT_TRUE(SkinElementSize(name).isEmpty());
        EXPECT_TRUE(SkinPicture(name, QSize(16, 16), 1).isNull());
    }
}

TEST(SkinPicture, EmptySizeHasNoPicture)
{
    EXPECT_TRUE(SkinPicture("play", QSize(), 1).isNull());
    EXPECT_TRUE(SkinPicture("play", QSize(0, 10), 1).isNull());
    // A ratio of 0 gives no picture even at a usable size.
    EXPECT_TRUE(SkinPicture("play", QSize(10, 10), 0).isNull());
}

TEST(SkinPicture, StretchesToTheSizeAsked)
{
    const QPixmap bottom = SkinPicture("Bottom", QSize(500, 43), 2);
    // 500 x 43 at ratio 2 gives 1000 x 86 device pixels, whatever the element's own size.
    EXPECT_EQ(bottom.size(), QSize(1000, 86));
}

TEST(SkinPicture, RepeatedRendersComeFromTheCache)
{
    const QPixmap first = SkinPicture("next", QSize(32, 32), 1);
    const QPixmap second = SkinPicture("next", QSize(32, 32), 1);
    // An equal cache key means the same pixmap data came back; another ratio must give another
    // picture.
    EXPECT_EQ(first.cacheKey(), second.cacheKey());
    EXPECT_NE(first.cacheKey(), SkinPicture("next", QSize(32, 32), 2).cacheKey());
}

// Playlist rows cut three 36-pixel strips at y 0, 38 and 76, with light 2-pixel lines between.
TEST(SkinPicture, PlaylistRowStrips)
{
    ASSERT_EQ(SkinElementSize("Bitmap_panels"), QSize(240, 129));
    const QImage rows = SkinPicture("Bitmap_panels", QSize(240, 129), 1).toImage();
    const auto lightness = [&](int y) { return rows.pixelColor(120, y).lightness(); };
    // Sampled 18 pixels into each strip at the middle column: 0 + 18, 38 + 18 and 76 + 18.
    const int current = lightness(18), even = lightness(38 + 18), odd = lightness(76 + 18);
    EXPECT_LT(current, even);
    EXPECT_LT(current, odd);
    EXPECT_NE(even, odd);
    // Two rows after each 36-pixel strip: 36 and 37, 74 and 75, 112 and 113.
    for (const int line : {36, 37, 74, 75, 112, 113}) {
        SCOPED_TRACE(line);
        EXPECT_GT(lightness(line), std::max({current, even, odd}));
    }
}

}  // namespace
