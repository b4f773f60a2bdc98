// The main window as a client of a headless weston, the screen read back from the compositor: the
// picture reaches the screen in a window and in full screen, full screen is entered and left by
// the compositor's rules, and a resize while paused draws the picture again.
#include "engine/DSPlayer.h"
#include "playlist/frPlaylist.h"
#include "tests/main_window/WindowHarness.h"
#include "tests/wayland/ScreenReading.h"
#include "ui/main/MainWindow.h"
#include "ui/skin/SkinnedButton.h"
#include "video/VideoPanel.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr char kVideo[] = "h264_1080p30.mp4";  // 16:9, as the screen
// Shares of an area the test video's colours cover when its picture is shown there.
constexpr double kShown = 0.5;
constexpr double kFilled = 0.6;

class WaylandWindowTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(QGuiApplication::platformName(), "wayland"); }

    TDSPlayer& Player() { return *window.Player(); }
    bool Playing() { return Player().fState.Contains(psPlayed) && !Player().fState.Contains(psPaused); }
    void Play()
    {
        window.Playlist()->ParseList({Fixture(kVideo)}, true);
        ASSERT_TRUE(PumpUntil([&] { return Playing() && Player().GetPosition() > 300; }, 15000));
    }
    QSize Screen() const { return QGuiApplication::primaryScreen()->size(); }
    int VideoArea() const
    {
        const QSize video = window.findChild<VideoPanel*>("TV")->size();
        return video.width() * video.height();
    }
    // Until the screen shows at least `share` of `area` pixels in the video's colours.
    bool ScreenShows(double share, const std::function<int()>& area)
    {
        int seen = 0;
        const bool shown = PumpUntil(
            [&] {
                seen = ColouredPixels(ReadScreen());
                return seen >= share * area();
            },
            10000);
        if (!shown) ADD_FAILURE() << "coloured pixels on screen: " << seen << ", expected " << share * area();
        return shown;
    }
    bool PictureInWindow()
    {
        return ScreenShows(kShown, [&] { return VideoArea(); });
    }
    bool PictureFillsScreen()
    {
        return ScreenShows(kFilled, [&] { return Screen().width() * Screen().height(); });
    }
    void Key(Qt::Key key)
    {
        QTest::keyClick(&window, key);
        Pump(50);
    }

    TfrmMain window{ORBISK_FILTERS_DIR};
};

TEST_F(WaylandWindowTest, PlaysInAWindowWithThePictureOnScreen)
{
    ASSERT_TRUE(window.Start());
    Play();
    EXPECT_TRUE(PictureInWindow());
    EXPECT_LT(ColouredPixels(ReadScreen()), kFilled * Screen().width() * Screen().height()) << "not full screen";
}

// The player's own start-up order: the window shown, then the command line's switch before the
// compositor has answered.
TEST_F(WaylandWindowTest, AFullScreenStartFillsTheScreenWithThePicture)
{
    ASSERT_TRUE(window.Start());
    ASSERT_TRUE(window.HandleCommandLine(QStringList{"orbisk", "-FULLSCREEN", Fixture(kVideo)}));
    EXPECT_EQ(window.Out(), doFullScreen);
    EXPECT_TRUE(PumpUntil([&] { return window.size() == Screen(); }));
    ASSERT_TRUE(PumpUntil([&] { return Playing(); }, 15000));
    EXPECT_TRUE(PictureFillsScreen());

    // A later start with the switch, handed over to this one, which is then brought to the front.
    ASSERT_TRUE(window.HandleCommandLine(QStringList{"orbisk", "-FULLSCREEN"}));
    window.BringToFront();
    Pump(500);
    EXPECT_EQ(window.Out(), doFullScreen);
    EXPECT_TRUE(window.isFullScreen());
    EXPECT_EQ(window.size(), Screen());
    EXPECT_TRUE(PictureFillsScreen());
}

TEST_F(WaylandWindowTest, EnterTakesTheWindowIntoAndOutOfFullScreenRestoringItsSize)
{
    ASSERT_TRUE(window.Start());
    Play();
    ASSERT_TRUE(PictureInWindow());
    const QSize normal = window.size();
    ASSERT_NE(normal, Screen());
    for (int round = 1; round <= 2; ++round) {
        Key(Qt::Key_Return);
        EXPECT_EQ(window.Out(), doFullScreen) << "round " << round;
        EXPECT_TRUE(PumpUntil([&] { return window.size() == Screen(); })) << "round " << round;
        EXPECT_TRUE(PictureFillsScreen()) << "round " << round;

        Key(Qt::Key_Return);
        EXPECT_EQ(window.Out(), doNormal) << "round " << round;
        EXPECT_TRUE(PumpUntil([&] { return window.size() == normal; }))
            << "round " << round << ": " << window.width() << "x" << window.height();
        EXPECT_TRUE(PictureInWindow()) << "round " << round;
    }
}

TEST_F(WaylandWindowTest, AResizeWhilePausedDrawsThePictureAtTheNewSize)
{
    ASSERT_TRUE(window.Start());
    Play();
    Player().Pause();
    ASSERT_TRUE(PumpUntil([&] { return Player().fState.Contains(psPaused); }));
    for (const QSize size : {QSize(560, 380), QSize(1180, 640)}) {
        window.resize(size);
        EXPECT_TRUE(PumpUntil([&] { return window.size() == size; })) << size.width() << "x" << size.height();
        EXPECT_TRUE(PictureInWindow()) << size.width() << "x" << size.height();
    }
}

// Hiding the window destroys the video's surface at once on Wayland, while frames keep coming:
// nothing is drawn into it until it is shown again, and then the picture is back.
TEST_F(WaylandWindowTest, AHiddenWindowIsNotDrawnIntoAndShowsThePictureAgain)
{
    ASSERT_TRUE(window.Start());
    Play();
    ASSERT_TRUE(PictureInWindow());
    VideoSurface* surface = window.findChild<VideoPanel*>("TV")->Surface();
    for (int round = 1; round <= 5; ++round) {
        window.hide();
        EXPECT_FALSE(surface->Exposed()) << "round " << round;
        Pump(300);
        window.show();
        Pump(300);
    }
    EXPECT_TRUE(Playing());
    EXPECT_TRUE(PictureInWindow());
}

// Qt lists one monitor: no other one to show the video on.
TEST_F(WaylandWindowTest, TheTvButtonIsOffWithOneMonitor)
{
    ASSERT_TRUE(window.Start());
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    EXPECT_FALSE(window.findChild<SkinnedButton*>("tv_button")->isEnabled());
}

}  // namespace
