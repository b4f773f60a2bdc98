// The popup's sizes and placement, and the preview as the main window drives it, under Xvfb.
#include "engine/DSPlayer.h"
#include "ui/main/TimeText.h"
#include "ui/preview/BMPOut.h"
#include "ui/preview/SeekPreview.h"
#include "tests/preview/PreviewFixtures.h"

#include <gtest/gtest.h>

namespace {

// A solid picture 180 wide, the width the scaler produces, so the popup is sized as it would be
// for a real frame.
QImage Picture(int height)
{
    QImage picture(180, height, QImage::Format_RGB888);
    picture.fill(Qt::darkCyan);
    return picture;
}

// The popup's bottom centre.
QPoint Anchor(const QWidget& popup)
{
    // Uses the window geometry, so the point is in the same coordinates that were passed to Show.
    const QRect g = popup.geometry();
    return {g.x() + g.width() / 2, g.y() + g.height()};
}

TEST(HintForm, TimeOnlyThenPictureSizeWithTheBottomCentreAtThePoint)
{
    THintForm popup;
    popup.Show(400, 300, false, "0:01:02");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    // With no picture the popup is 100 by 20, and its bottom centre sits on the point: 400 - 50 =
    // 350 and 300 - 20 = 280.
    EXPECT_EQ(popup.geometry(), QRect(350, 280, 100, 20));
    EXPECT_EQ(popup.Caption(), "0:01:02");
    EXPECT_TRUE(popup.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_NEAR(popup.windowOpacity(), 220.0 / 255, 0.01);

    popup.setImg(Picture(101));
    // A 180 by 101 picture gives 182 by 121: one pixel of border on each side plus 20 for the
    // caption.
    EXPECT_EQ(popup.size(), QSize(182, 121));
    EXPECT_EQ(Anchor(popup), QPoint(400, 300));

    popup.Show(600, 310, false, "0:02:00");  // visible: the size stays, the point moves
    // Showing again while visible keeps the picture size and only moves the popup: left is 600 -
    // 91, top is 310 - 121.
    EXPECT_EQ(popup.geometry(), QRect(600 - 91, 310 - 121, 182, 121));
    popup.setImg(Picture(135));  // another aspect: grows, same bottom centre
    // A 135-line picture grows the height to 155, and the bottom centre stays at 600, 310.
    EXPECT_EQ(popup.geometry(), QRect(600 - 91, 310 - 155, 182, 155));
    popup.setImg(QImage());  // none: nothing happens
    EXPECT_EQ(popup.size(), QSize(182, 155));

    popup.hide();
    // After hide, Show starts over at the time-only size.
    popup.Show(400, 300, false, "0:00:00");  // hidden: back to the time only
    EXPECT_EQ(popup.geometry(), QRect(350, 280, 100, 20));
}

TEST(HintForm, PictureSitsAboveTheCaptionInsideTheBorder)
{
    THintForm popup;
    popup.Show(400, 300, false, "1:00:00");
    popup.setImg(Picture(101));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    const auto* caption = popup.findChild<QWidget*>("lbl_caption");
    const auto* box = popup.findChild<QWidget*>("pb");
    ASSERT_TRUE(caption && box);
    // The lines add up to the height: 1 of border, a box of 99 from y 1, the caption of 20 from y
    // 100, then 1 of border, for 121 in all.
    EXPECT_EQ(caption->geometry(), QRect(1, 100, 180, 20));
    EXPECT_EQ(box->geometry(), QRect(1, 1, 180, 99));
    const QImage shot = popup.grab().toImage();
    EXPECT_EQ(shot.pixelColor(90, 50), QColor(Qt::darkCyan));
    // Column 0 is the border, outside the box.
    EXPECT_EQ(shot.pixelColor(0, 50), QColor(Qt::black)) << "the border";
}

class SeekPreviewTest : public testing::Test {
protected:
    static constexpr int kBarWidth = 1000;
    // The main window's drag over a seek bar of kBarWidth pixels at x, for a medium of `length`.
    void Drag(int x, int32_t length, bool hasVideo)
    {
        // Maps the bar pixel to a time in 64 bits, because 7200000 * 500 does not fit in 32 bits;
        // x 500 of 1000 gives 3600000.
        const int32_t position = int32_t(int64_t(length) * x / kBarWidth);
        // The last argument is false for a medium without video or without a length, as the main
        // window would pass it.
        preview.DragMoved(QPoint(100 + x, 500), TimeText(TDSPlayer::PosToTime(position)), position,
                          hasVideo && length > 0);
    }
    bool GetsPicture(int ms = 5000)
    {
        // A popup taller than the caption alone means that a picture was placed in it.
        return PumpUntil([&] { return preview.Popup().height() > THintForm::kCaptionHeight; }, ms);
    }

    SeekPreview preview{kFiltersDir};
};

TEST_F(SeekPreviewTest, TheMiddleOfATwoHourFilmShowsOneHourAndA16by9Picture)
{
    constexpr int32_t kTwoHours = 7200000;
    preview.MediumOpened(Fixture("long_2h.mp4"), kTwoHours, true);
    // Waits for the grabber's first picture so that the drag does not race the opening.
    ASSERT_TRUE(PumpUntil([&] { return preview.Grabber()->fBitmap().serial > 0; }));
    Drag(kBarWidth / 2, kTwoHours, true);
    EXPECT_EQ(preview.Popup().Caption(), "1:00:00");
    // Right after the drag only the time shows; the picture arrives later through the event loop.
    EXPECT_EQ(preview.Popup().size(), QSize(100, 20));
    ASSERT_TRUE(GetsPicture());
    EXPECT_EQ(preview.Popup().size(), QSize(182, 121));
    EXPECT_EQ(Anchor(preview.Popup()), QPoint(100 + kBarWidth / 2, 500));
    EXPECT_EQ(preview.Grabber()->fBitmap().position, kTwoHours / 2);

    preview.ThumbReleased();
    EXPECT_FALSE(preview.Popup().isVisible());
}

TEST_F(SeekPreviewTest, AnAudioOnlyMediumShowsTheTimeOnly)
{
    preview.MediumOpened(Fixture("audio.mp3"), 2000, false);
    EXPECT_EQ(preview.Grabber(), nullptr);
    Drag(500, 2000, false);
    EXPECT_EQ(preview.Popup().Caption(), "0:00:01");
    // No picture within 500 ms counts as no picture at all.
    EXPECT_FALSE(GetsPicture(500));
    EXPECT_EQ(preview.Popup().size(), QSize(100, 20));
}

TEST_F(SeekPreviewTest, AMediumWithoutALengthGetsNoGrabber)
{
    preview.MediumOpened(Fixture("video_only.mp4"), 0, true);
    EXPECT_EQ(preview.Grabber(), nullptr);
    Drag(500, 0, true);
    EXPECT_FALSE(GetsPicture(500));
}

TEST_F(SeekPreviewTest, AfterStopNoPicturesUntilTheNextMediumIsOpened)
{
    constexpr int32_t kLength = 5000;
    preview.MediumOpened(Fixture("video_only.mp4"), kLength, true);
    Drag(300, kLength, true);
    ASSERT_TRUE(GetsPicture());
    EXPECT_EQ(preview.Popup().height(), 155) << "4:3";
    preview.ThumbReleased();

    preview.EngineStopped();
    EXPECT_EQ(preview.Grabber(), nullptr);
    Drag(600, kLength, true);
    // After Stop the drag still shows the popup with the time, but no grabber is left to fill it.
    EXPECT_TRUE(preview.Popup().isVisible());
    EXPECT_FALSE(GetsPicture(700)) << "the time only after Stop";
    preview.ThumbReleased();

    preview.MediumOpened(Fixture("video_only.mp4"), kLength, true);
    Drag(600, kLength, true);
    EXPECT_TRUE(GetsPicture());
}

TEST_F(SeekPreviewTest, OpeningTheNextMediumReplacesTheGrabber)
{
    preview.MediumOpened(Fixture("video_only.mp4"), 5000, true);
    // The second call must replace the first grabber: 121 lines is the 16:9 height, where the
    // first medium gave 155.
    preview.MediumOpened(Fixture("long_2h.mp4"), 7200000, true);
    Drag(500, 7200000, true);
    ASSERT_TRUE(GetsPicture());
    EXPECT_EQ(preview.Popup().height(), 121) << "the new medium's picture";
}

}  // namespace
