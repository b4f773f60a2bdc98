// The main window's display modes on a private Xvfb split into RandR monitors: full screen, TV
// output onto another monitor, and the dark-output path through a fake display backend.
#include "engine/DSPlayer.h"
#include "playlist/frPlaylist.h"
#include "tests/main_window/WindowHarness.h"
#include "tests/screens/FakeDisplays.h"
#include "tests/screens/VirtualMonitors.h"
#include "ui/main/MainWindow.h"
#include "ui/skin/SkinnedButton.h"
#include "ui/translations/Translations.h"
#include "video/VideoPanel.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

// Each test starts with English strings, one virtual monitor and a started main window placed at
// 700×420 at (100, 120). TearDown sets Russian again.
class DisplayModesTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetActiveLanguage(kEnglish);
        ASSERT_TRUE(UseMonitors(MonitorsInARow(1)));
        // The fake goes into the window's unique_ptr here, so the fixture must never delete it.
        // The test keeps the raw pointer only to call Announce.
        window = std::make_unique<TfrmMain>(ORBISK_FILTERS_DIR, std::unique_ptr<DisplayBackend>(fake));
        ASSERT_TRUE(window->Start());
        Place(QRect(100, 120, 700, 420));
    }
    void TearDown() override { SetActiveLanguage(kRussian); }

    // The window's normal bounds.
    void Place(QRect bounds)
    {
        // placed is what ExpectNormal compares against, so a test that moves the window must go
        // through Place.
        placed = bounds;
        window->setGeometry(bounds);
        // Waits, with events pumped, until the window is both visible and exactly at the new
        // bounds.
        ASSERT_TRUE(PumpUntil([&] { return window->isVisible() && window->geometry() == bounds; }));
    }
    SkinnedButton* Button(const char* name) { return window->findChild<SkinnedButton*>(name); }
    // Two monitors, once the window has heard of them (a queued notice after Qt's own list): the
    // TV button is usable then.
    bool UseTwoMonitors()
    {
        return UseMonitors(MonitorsInARow(2)) && PumpUntil([&] { return Button("tv_button")->isEnabled(); });
    }
    // The strip is looked up by name each time because in full screen it becomes a window of its
    // own.
    QWidget* Strip() { return window->findChild<QWidget*>("panel"); }
    VideoPanel* Video() { return window->findChild<VideoPanel*>("TV"); }
    // The TV window is a separate top-level named "TFScreen". This returns nullptr while no such
    // top-level exists.
    QWidget* TvScreen()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == "TFScreen") return top;
        return nullptr;
    }
    void Key(Qt::Key key)
    {
        // The key goes to the main window, then events are pumped so its effects are handled
        // before the next check.
        QTest::keyClick(window.get(), key);
        Pump(50);
    }
    // Checks every trait of the normal mode: the output state, the bounds last given to Place, the
    // strip docked inside the window, and neither the frameless nor the stay-on-top flag. `how`
    // labels each failure.
    void ExpectNormal(const char* how)
    {
        EXPECT_EQ(window->Out(), doNormal) << how;
        // Only the geometry is waited for. On a timeout the message prints the actual position and
        // size.
        EXPECT_TRUE(PumpUntil([&] { return window->geometry() == placed; }))
            << how << ": " << window->geometry().x() << "," << window->geometry().y() << " "
            << window->geometry().width() << "x" << window->geometry().height();
        EXPECT_EQ(Strip()->parentWidget(), window.get()) << how;
        EXPECT_FALSE(Strip()->isWindow()) << how;
        EXPECT_FALSE(window->windowFlags() & Qt::FramelessWindowHint) << how;
        EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint) << how;
    }
    // Share of the surface's pixels that are not black.
    static double Lit(QWindow* surface) { return Lit(surface->screen()->grabWindow(surface->winId()).toImage()); }
    // Whether the screen shows `widget` where it is: its picture matches the screen's there.
    static bool ShownOnScreen(QWidget* widget)
    {
        // Both pictures are converted to RGB32, so pixel() compares like with like.
        const QImage own = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect area(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        // Screen window id 0 grabs the desktop at the widget's global rectangle, whichever window
        // covers it there.
        const QImage seen = QGuiApplication::primaryScreen()
                                ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
        // A size mismatch, for example when the area runs off the screen, or an empty grab counts
        // as not shown.
        if (own.size() != seen.size() || own.isNull()) return false;
        int same = 0, all = 0;
        for (int y = 0; y < own.height(); y += 2)
            for (int x = 0; x < own.width(); x += 2, ++all) {
                const QRgb a = own.pixel(x, y), b = seen.pixel(x, y);
                // Every other pixel of every other row is sampled. A pixel matches when the summed
                // RGB difference is under 24: (200,10,10) against (190,15,12) differs by 17.
                if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) < 24)
                    ++same;
            }
        // More than 90 percent must match. With 1000 samples, same must exceed 900.
        return all && same > all * 9 / 10;
    }
    // Pixels (every other one of every other row) of the surface that are red.
    static int Red(QWindow* surface)
    {
        const QImage image = surface->screen()->grabWindow(surface->winId()).toImage();
        int red = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2) {
                const QRgb c = image.pixel(x, y);
                // A sample counts as red when red is above 180 and green and blue are both below
                // 90. The bool adds 1 or 0.
                red += qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90;
            }
        return red;
    }
    static double Lit(const QImage& image)
    {
        if (image.isNull()) return 0;
        int lit = 0, all = 0;
        // One pixel in each 4×4 block is sampled, and a gray level above 40 counts as lit. A
        // 1920×1080 frame gives 480×270 = 129600 samples.
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4, ++all)
                if (qGray(image.pixel(x, y)) > 40) ++lit;
        // A null image or no samples gives 0 instead of dividing by zero.
        return all ? double(lit) / all : 0;
    }

    // Shared with the fake, so AnAttachedOutputIsDetachedWhenTheWindowGoes can still read detached
    // after window.reset() has destroyed the fake.
    std::shared_ptr<FakeDisplayRecord> record = std::make_shared<FakeDisplayRecord>();
    FakeDisplays* fake = new FakeDisplays(record);  // owned by the window
    std::unique_ptr<TfrmMain> window;
    // The bounds from the last Place call, which ExpectNormal uses as its reference.
    QRect placed;
};

// Runs four enter/leave pairs in turn on one window. Each case starts in normal mode because the
// case before it ended with ExpectNormal.
TEST_F(DisplayModesTest, FullScreenComesAndGoesAndRestoresBoundsAndPlaylist)
{
    QWindow* surface = Video()->Surface();
    const auto doubleClick = [&] {
        QTest::mouseDClick(surface, Qt::LeftButton, Qt::NoModifier,
                           QPoint(surface->width() / 2, surface->height() / 2));
        Pump(50);
    };
    const auto button = [&] {
        Button("FullScr_button")->click();
        Pump(50);
    };
    const auto commandLine = [&] {
        window->HandleCommandLine(QStringList{"orbisk", "-FULLSCREEN"});
        Pump(50);
    };
    const struct {
        const char* how;
        std::function<void()> enter, leave;
        // The playlist's visibility before entering, which leaving must bring back.
        bool playlistShown;
        bool enterAgain;  // entering once more keeps full screen
    } cases[] = {
        {"Enter, Enter", [&] { Key(Qt::Key_Return); }, [&] { Key(Qt::Key_Return); }, false, false},
        {"button, Escape", button, [&] { Key(Qt::Key_Escape); }, true, false},
        {"double click, double click", doubleClick, doubleClick, true, false},
        {"-FULLSCREEN, keypad Enter", commandLine, [&] { Key(Qt::Key_Enter); }, false, true},
    };
    // With the one monitor from SetUp, full screen must match the first screen exactly.
    const QRect monitor = QGuiApplication::screens().first()->geometry();
    for (const auto& c : cases) {
        window->Playlist()->setVisible(c.playlistShown);
        c.enter();
        EXPECT_EQ(window->Out(), doFullScreen) << c.how;
        EXPECT_TRUE(PumpUntil([&] { return window->geometry() == monitor; })) << c.how;
        EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint) << c.how;
        EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint) << c.how;
        EXPECT_FALSE(window->Playlist()->isVisible()) << c.how;
        // The button's skin element reads "minimize" in full screen and "fullScrn" again after
        // leaving.
        EXPECT_EQ(Button("FullScr_button")->element(), "minimize") << c.how;
        // The strip floats over the video: three quarters wide, centred, 50 pixels above the bottom.
        EXPECT_TRUE(Strip()->isWindow() && Strip()->isVisible()) << c.how;
        const QSize video = Video()->size();
        EXPECT_TRUE(PumpUntil([&] {
            // The strip's global position is mapped into video coordinates. For a 1920×1080 video:
            // x = 240, y = 1080 − 55 − 50 = 975, width = 480 × 3 = 1440, height 55. width / 4 * 3
            // is integer math, so a 1922 width also gives 1440.
            return QRect(Video()->mapFromGlobal(Strip()->geometry().topLeft()), Strip()->size()) ==
                   QRect(video.width() / 8, video.height() - 55 - 50, video.width() / 4 * 3, 55);
        })) << c.how;
        // Only the -FULLSCREEN case enters twice, checking that a second request keeps full screen
        // instead of toggling it.
        if (c.enterAgain) {
            c.enter();
            EXPECT_EQ(window->Out(), doFullScreen) << c.how << " again";
        }

        c.leave();
        ExpectNormal(c.how);
        EXPECT_EQ(window->Playlist()->isVisible(), c.playlistShown) << c.how;
        EXPECT_EQ(Button("FullScr_button")->element(), "fullScrn") << c.how;
        // Docked means the strip's last row is the window's last row. QRect's bottom() is
        // inclusive, hence height − 1.
        EXPECT_EQ(Strip()->geometry().bottom(), window->height() - 1) << c.how << ": docked at the bottom again";
    }
}

// In full screen, the strip and the pointer stay while the pointer moves and hide after about
// three seconds of rest. A move inside the same 4-pixel cell does not wake them.
TEST_F(DisplayModesTest, TheStripAndPointerRestAfterThreeSecondsAndReturnOnMovement)
{
    Key(Qt::Key_Return);
    ASSERT_EQ(window->Out(), doFullScreen);
    QWindow* surface = Video()->Surface();
    QElapsedTimer rest;
    QTest::mouseMove(surface, QPoint(200, 200));
    // The timer starts right after the move, so elapsed() measures the rest. The lower bound of
    // 2900 shows the strip was not hidden early.
    rest.start();
    Pump(200);
    EXPECT_TRUE(Strip()->isVisible());
    EXPECT_TRUE(PumpUntil([&] { return ShownOnScreen(Strip()); })) << "seen over the video";
    ASSERT_TRUE(PumpUntil([&] { return !Strip()->isVisible(); }, 5000));
    EXPECT_GE(rest.elapsed(), 2900) << "hidden only after the rest";
    EXPECT_EQ(surface->cursor().shape(), Qt::BlankCursor);

    QTest::mouseMove(surface, QPoint(201, 202));  // within the same 4-pixel cell
    Pump(200);
    EXPECT_FALSE(Strip()->isVisible()) << "a tremble does not bring them back";
    // (240, 260) lies in cell (60, 65), far from (200, 200)'s cell (50, 50), so it counts as a
    // move.
    QTest::mouseMove(surface, QPoint(240, 260));
    EXPECT_TRUE(PumpUntil([&] { return Strip()->isVisible(); }));
    EXPECT_NE(surface->cursor().shape(), Qt::BlankCursor);

    Key(Qt::Key_Escape);
    EXPECT_EQ(window->Out(), doNormal);
    // Leaving full screen gives back a visible cursor, even though the pointer did not move.
    EXPECT_NE(surface->cursor().shape(), Qt::BlankCursor);
}

TEST_F(DisplayModesTest, TvOutputCoversTheOtherMonitorAndShrinksTheWindowToItsBar)
{
    const struct {
        int monitors, windowOn, target;
    } cases[] = {{2, 0, 1}, {2, 1, 0}, {3, 2, 0}, {3, 1, 0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(UseMonitors(MonitorsInARow(c.monitors)));
        const QList<QScreen*> screens = QGuiApplication::screens();
        const QRect on = screens[c.windowOn]->geometry();
        // The window goes 100 pixels inside the chosen monitor's left edge.
        Place(QRect(on.x() + 100, 120, 700, 420));
        const std::string name = std::to_string(c.windowOn) + " of " + std::to_string(c.monitors);
        // The window hears of the new monitors through a queued notice, after Qt's own list.
        ASSERT_TRUE(PumpUntil([&] { return Button("tv_button")->isEnabled(); })) << name;
        EXPECT_EQ(Button("tv_button")->toolTip(), "Show on TV");

        Button("tv_button")->click();
        EXPECT_EQ(window->Out(), doTV) << name;
        ASSERT_TRUE(TvScreen()) << name;
        EXPECT_TRUE(TvScreen()->isVisible()) << name;
        EXPECT_TRUE(PumpUntil([&] { return TvScreen()->geometry() == screens[c.target]->geometry(); })) << name;
        // In TV mode the main window shrinks to its 55-pixel bar, held there by equal minimum and
        // maximum heights.
        EXPECT_TRUE(PumpUntil([&] { return window->height() == 55; })) << name << ": " << window->height();
        EXPECT_EQ(window->minimumHeight(), 55);
        EXPECT_EQ(window->maximumHeight(), 55);
        EXPECT_EQ(Button("tv_button")->element(), "toTvOn");
        EXPECT_EQ(Button("tv_button")->toolTip(), "Return from TV");
        // Only the first case checks that a language switch (mnLang1 gives the Russian text, N22
        // gives English again) keeps the TV-state hint instead of resetting it to "Show on TV".
        if (&c == &cases[0]) {
            window->PopMenu()->findChild<QAction*>("mnLang1")->trigger();
            EXPECT_EQ(Button("tv_button")->toolTip(), "Вернуться с ТВ") << "a language switch keeps the TV hint";
            window->PopMenu()->findChild<QAction*>("N22")->trigger();
            EXPECT_EQ(Button("tv_button")->toolTip(), "Return from TV");
        }
        Key(Qt::Key_Return);
        EXPECT_EQ(window->Out(), doTV) << "no full screen during TV output";

        Button("tv_button")->click();
        EXPECT_FALSE(TvScreen()->isVisible()) << name;
        ExpectNormal(name.c_str());
        // Leaving TV output gives back the normal minimum height of 240.
        EXPECT_EQ(window->minimumHeight(), 240);
        EXPECT_EQ(Button("tv_button")->element(), "toTv");
        EXPECT_EQ(Button("tv_button")->toolTip(), "Show on TV");
    }
}

// TV output can start from full screen. Returning from it lands in normal mode, not full screen,
// and resets the full-screen button.
TEST_F(DisplayModesTest, TvOutputStartedInFullScreenReturnsToTheNormalWindow)
{
    ASSERT_TRUE(UseTwoMonitors());
    Key(Qt::Key_Return);
    ASSERT_EQ(window->Out(), doFullScreen);
    Button("tv_button")->click();
    EXPECT_EQ(window->Out(), doTV);
    // The second of two monitors in a row.
    EXPECT_TRUE(PumpUntil([&] { return TvScreen()->geometry() == QRect(1920, 0, 1920, 1080); }));
    Button("tv_button")->click();
    ExpectNormal("after full screen and TV");
    EXPECT_EQ(Button("FullScr_button")->element(), "fullScrn");
}

// Plays a real file and follows the picture into full screen, back to the window, onto the TV
// window's own VideoPanel, and back again, with playback continuing.
TEST_F(DisplayModesTest, TheVideoMovesToTheTvWindowAndBack)
{
    ASSERT_TRUE(UseTwoMonitors());
    window->Playlist()->ParseList({Fixture("h264_aac.mp4")}, true);
    // Waits for the played state and a position above 200, so frames are on the surface before
    // anything is measured.
    ASSERT_TRUE(PumpUntil(
        [&] { return window->Player()->fState.Contains(psPlayed) && window->Player()->GetPosition() > 200; }));
    QWindow* own = Video()->Surface();
    // More than 30 percent of lit samples counts as a picture in the main window. The TV window
    // check accepts 10 percent.
    ASSERT_TRUE(PumpUntil([&] { return Lit(own) > 0.3; })) << "the picture in the main window";

    Key(Qt::Key_Return);
    ASSERT_EQ(window->Out(), doFullScreen);
    // A width of 1920 confirms the surface itself grew to the monitor.
    EXPECT_TRUE(PumpUntil([&] { return own->geometry().width() == 1920 && Lit(own) > 0.3; }))
        << "the picture full screen";
    EXPECT_TRUE(PumpUntil([&] { return ShownOnScreen(Strip()); })) << "the strip over the picture";
    Key(Qt::Key_Return);
    EXPECT_TRUE(PumpUntil([&] { return Lit(own) > 0.3; })) << "the picture back in the window";

    Button("tv_button")->click();
    auto* tv = TvScreen()->findChild<VideoPanel*>();
    ASSERT_TRUE(tv);
    EXPECT_TRUE(PumpUntil([&] { return Lit(tv->Surface()) > 0.1; })) << "the picture on the TV window";
    EXPECT_TRUE(window->Player()->fState.Contains(psPlayed) && !window->Player()->fState.Contains(psPaused))
        << "still playing after the move";

    Button("tv_button")->click();
    EXPECT_TRUE(PumpUntil([&] { return Lit(own) > 0.3; })) << "the picture back in the main window";
}

// Red samples on the 1920×1080 TV window must exceed four times those in the window: 150 in the
// window needs more than 600 on the TV.
TEST_F(DisplayModesTest, SubtitlesAreDrawnInTheTvWindowAtItsSize)
{
    ASSERT_TRUE(UseTwoMonitors());
    // The default ASS track draws a red box over black from 0.5 s to 2 s and from 2.5 s to 6 s.
    window->Playlist()->ParseList({Fixture("subtitles.mkv")}, true);
    ASSERT_TRUE(PumpUntil(
        [&] { return window->Player()->fState.Contains(psPlayed) && window->Player()->GetPosition() > 200; }));
    int inWindow = 0;
    // inWindow keeps the last count, which the TV check later compares against.
    ASSERT_TRUE(PumpUntil([&] { return (inWindow = Red(Video()->Surface())) > 100; })) << "the box in the main window";

    Button("tv_button")->click();
    ASSERT_EQ(window->Out(), doTV);
    auto* tv = TvScreen()->findChild<VideoPanel*>();
    ASSERT_TRUE(tv);
    int onTv = 0;
    EXPECT_TRUE(PumpUntil([&] { return (onTv = Red(tv->Surface())) > 4 * inWindow; }))
        << "the box on the 1920 x 1080 TV window: " << onTv << " red pixels, " << inWindow << " in the window";
    Button("tv_button")->click();
}

TEST_F(DisplayModesTest, LosingTheSecondMonitorEndsTvOutput)
{
    ASSERT_TRUE(UseTwoMonitors());
    Button("tv_button")->click();
    ASSERT_EQ(window->Out(), doTV);
    // The monitor is taken away during TV output, and the window must notice by itself and return
    // to normal.
    SetMonitors(MonitorsInARow(1));
    EXPECT_TRUE(PumpUntil([&] { return window->Out() == doNormal; }));
    ExpectNormal("monitor unplugged");
    EXPECT_FALSE(TvScreen()->isVisible());
    EXPECT_EQ(window->maximumHeight(), QWIDGETSIZE_MAX) << "the bar's constraints go with TV output";
    EXPECT_EQ(Button("tv_button")->element(), "toTv");
    EXPECT_EQ(Button("tv_button")->toolTip(), "Show on TV");
    EXPECT_FALSE(Button("tv_button")->isEnabled()) << "one monitor and no dark output";
}

// Whether the button is enabled follows two sources: dark outputs announced by the backend and
// real monitors. Each notice arrives later, so every change is waited for.
TEST_F(DisplayModesTest, TheTvButtonIsUsableWithAnotherMonitorOrADarkOutput)
{
    SkinnedButton* tv = Button("tv_button");
    EXPECT_FALSE(tv->isEnabled()) << "one monitor, no dark output";
    // dark lists the output names the fake reports. Announce queues the connected notice.
    record->dark = {"HDMI-1"};
    fake->Announce(&DisplayBackend::OutputConnected);
    EXPECT_TRUE(PumpUntil([&] { return tv->isEnabled(); })) << "a dark output plugged in";
    record->dark.clear();
    fake->Announce(&DisplayBackend::OutputDisconnected);
    EXPECT_TRUE(PumpUntil([&] { return !tv->isEnabled(); })) << "unplugged again";
    SetMonitors(MonitorsInARow(2));
    EXPECT_TRUE(PumpUntil([&] { return tv->isEnabled(); })) << "a second monitor";
    SetMonitors(MonitorsInARow(1));
    EXPECT_TRUE(PumpUntil([&] { return !tv->isEnabled(); }));
}

TEST_F(DisplayModesTest, ADarkOutputIsAttachedForTvOutputAndDetachedOnReturn)
{
    record->dark = {"HDMI-1"};
    // onAttach and onDetach turn the fake's attach and detach into a second monitor appearing and
    // going away.
    record->onAttach = [](const std::string&) { SetMonitors(MonitorsInARow(2)); };
    record->onDetach = [](const std::string&) { SetMonitors(MonitorsInARow(1)); };
    fake->Announce(&DisplayBackend::OutputConnected);
    ASSERT_TRUE(PumpUntil([&] { return Button("tv_button")->isEnabled(); }));

    Button("tv_button")->click();
    // The click attaches the first dark output at once. The TV window may show only once the new
    // monitor is on the desktop.
    EXPECT_EQ(record->attached, Names{"HDMI-1"});
    EXPECT_EQ(window->Out(), doTV);
    ASSERT_TRUE(TvScreen());
    EXPECT_TRUE(TvScreen()->isVisible()) << "shown once the attached monitor is on the desktop";
    EXPECT_TRUE(PumpUntil([&] { return TvScreen()->geometry() == QRect(1920, 0, 1920, 1080); }));
    // Lets the queued ConfigurationChanged and monitor notices arrive while TV output must
    // persist.
    Pump(300);
    EXPECT_EQ(window->Out(), doTV) << "the notices of the attachment do not end TV output";

    Button("tv_button")->click();
    EXPECT_EQ(record->detached, Names{"HDMI-1"});
    // Waits until Qt lists one monitor again before the normal-mode checks.
    ASSERT_TRUE(WaitForMonitors(MonitorsInARow(1)));
    ExpectNormal("after the detached output");
    // Detach put HDMI-1 back into dark, so the button stays usable.
    EXPECT_TRUE(PumpUntil([&] { return Button("tv_button")->isEnabled(); })) << "the output is dark again";
}

TEST_F(DisplayModesTest, AnAttachedOutputIsDetachedWhenTheWindowGoes)
{
    record->dark = {"HDMI-1"};
    record->onAttach = [](const std::string&) { SetMonitors(MonitorsInARow(2)); };
    fake->Announce(&DisplayBackend::OutputConnected);
    ASSERT_TRUE(PumpUntil([&] { return Button("tv_button")->isEnabled(); }));
    Button("tv_button")->click();
    ASSERT_EQ(record->attached, Names{"HDMI-1"});
    // Destroying the window must detach the output it attached. The record outlives the fake,
    // which the window owned.
    window.reset();
    EXPECT_EQ(record->detached, Names{"HDMI-1"});
}

TEST_F(DisplayModesTest, ARefusedAttachmentLeavesTheVideoInTheWindow)
{
    record->dark = {"HDMI-1"};
    record->refuseAttach = true;
    fake->Announce(&DisplayBackend::OutputConnected);
    ASSERT_TRUE(PumpUntil([&] { return Button("tv_button")->isEnabled(); }));
    // With refuseAttach the mode still becomes TV with the 55-pixel bar, but no TV window shows.
    // The fake still logs the refused name in attached.
    Button("tv_button")->click();
    EXPECT_EQ(window->Out(), doTV);
    EXPECT_TRUE(PumpUntil([&] { return window->height() == 55; }));
    EXPECT_TRUE(!TvScreen() || !TvScreen()->isVisible());
    EXPECT_TRUE(record->detached.empty());
    ASSERT_TRUE(Button("tv_button")->isEnabled()) << "the way back";
    Button("tv_button")->click();
    ExpectNormal("after a refused attachment");
    EXPECT_TRUE(record->detached.empty()) << "nothing was attached, nothing is detached";
}

}  // namespace
