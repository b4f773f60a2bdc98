/*
 * Checks that a SkinnedSlider paints its fill from the minimum up to the thumb, is as thick as its
 * skin's thumb, and takes its skin element from its orientation. Each kBars case sets the
 * orientation, range and size of a slider. It then compares the images Painted renders at value
 * zero, at the maximum, at half, and once more while disabled. IsFilled tells the blue fill from
 * the dark groove by looking at a single pixel.
 */
#include "ui/skin/SkinnedSlider.h"

#include "SkinImages.h"
#include "ui/skin/SkinPicture.h"

#include <gtest/gtest.h>

namespace {

// The accent of the fill is blue; the empty groove is near black.
bool IsFilled(const QColor& colour) { return colour.blue() > 150 && colour.blue() > colour.red() + 60; }

// One slider setup. `element` is the skin element name expected for this orientation, and it is
// also the prefix used to look up the thumb's size.
struct Bar {
    Qt::Orientation orientation;
    QSize size;
    int maximum;
    const char* element;
};

const Bar kBars[] = {
    {Qt::Horizontal, QSize(200, 14), 100, "htrackbar"},  // seek bar and amplifier settings
    {Qt::Horizontal, QSize(60, 14), 100, "htrackbar"},   // volume
    {Qt::Vertical, QSize(22, 177), 200, "eqtrackbar"},   // equalizer band
};

class SkinnedSliderBar : public testing::TestWithParam<Bar> {};

TEST_P(SkinnedSliderBar, FillRunsFromTheMinimumToTheThumb)
{
    const Bar& bar = GetParam();
    SkinnedSlider slider(bar.orientation);
    slider.setRange(0, bar.maximum);
    slider.resize(bar.size);
    EXPECT_EQ(slider.element(), bar.element);

    // A point on the groove a quarter of the way from the maximum end.
    const bool horizontal = bar.orientation == Qt::Horizontal;
    // For the 200-by-14 bar the point is (150, 7); for the 22-by-177 equalizer bar it is (11, 44).
    // The vertical point lies near the top, so the vertical bar's maximum end is at the top.
    const QPoint nearMaximum = horizontal ? QPoint(bar.size.width() * 3 / 4, bar.size.height() / 2)
                                          : QPoint(bar.size.width() / 2, bar.size.height() / 4);

    slider.setValue(0);
    const QImage empty = Painted(slider);
    EXPECT_TRUE(HasVisiblePixel(empty));
    // At value zero the test point, near the maximum end, must still show the groove.
    EXPECT_FALSE(IsFilled(empty.pixelColor(nearMaximum)));

    slider.setValue(bar.maximum);
    const QImage full = Painted(slider);
    EXPECT_TRUE(IsFilled(full.pixelColor(nearMaximum)));
    EXPECT_NE(empty, full);

    slider.setValue(bar.maximum / 2);
    const QImage half = Painted(slider);
    EXPECT_NE(half, empty);
    EXPECT_NE(half, full);

    // Disabling has to change the picture even at the same value, so the disabled state has a look
    // of its own.
    slider.setEnabled(false);
    EXPECT_NE(Painted(slider), half);
}

TEST_P(SkinnedSliderBar, ThickAsTheThumb)
{
    const Bar& bar = GetParam();
    SkinnedSlider slider(bar.orientation);
    // The thumb's size is read from the skin under the element name plus ".thumb", e.g.
    // "htrackbar.thumb".
    const QSize thumb = SkinElementSize(QString(bar.element) + ".thumb");
    if (bar.orientation == Qt::Horizontal) {
        EXPECT_EQ(slider.sizeHint().height(), thumb.height());
        EXPECT_EQ(slider.minimumSizeHint().height(), thumb.height());
    } else {
        EXPECT_EQ(slider.sizeHint().width(), thumb.width());
        EXPECT_EQ(slider.minimumSizeHint().width(), thumb.width());
    }
}

INSTANTIATE_TEST_SUITE_P(Bars, SkinnedSliderBar, testing::ValuesIn(kBars));

TEST(SkinnedSlider, ElementFollowsTheOrientation)
{
    SkinnedSlider slider(Qt::Horizontal);
    EXPECT_EQ(slider.element(), "htrackbar");
    slider.setOrientation(Qt::Vertical);
    // Changing the orientation after construction also switches the element.
    EXPECT_EQ(slider.element(), "eqtrackbar");
}

}  // namespace
