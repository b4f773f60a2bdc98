// The main window's volume controls with a sound server: the wheel over the video and the strip
// (docked, or floating in full screen), the volume gauge, and mute stored as the lowest volume.
#include "app/settings/Settings.h"
#include "engine/DSPlayer.h"
#include "playlist/frPlaylist.h"
#include "tests/main_window/WindowHarness.h"
#include "ui/main/MainWindow.h"
#include "ui/skin/SkinnedSlider.h"
#include "video/VideoPanel.h"

#include <QAbstractButton>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Builds a vertical wheel event at a point in the widget's own coordinates, with its global
// position worked out from it, and delivers it at once with sendEvent.
void Wheel(QWidget* window, QPoint at, int delta)
{
    QWheelEvent event(at, window->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window, &event);
}

TEST(MainWindowSoundTest, WheelGaugeAndMute)
{
    auto window = std::make_unique<TfrmMain>(ORBISK_FILTERS_DIR);
    ASSERT_TRUE(window->Start());
    TDSPlayer& player = *window->Player();
    // Volume changes are only checked against a real sound output.
    ASSERT_TRUE(player.HasSoundOutput()) << "is the test sound server running?";
    player.SetVolume(50);

    const QRect video = window->findChild<VideoPanel*>("TV")->geometry();
    // One notch of 120 lowers 50 to 45, so each notch moves the volume by 5.
    Wheel(window.get(), video.center(), -120);
    EXPECT_EQ(player.Volume(), 45) << "down over the video";
    Wheel(window.get(), video.center(), 120);
    // Two notches up take 45 to 55.
    Wheel(window.get(), video.center(), 120);
    EXPECT_EQ(player.Volume(), 55) << "up over the video";
    window->Playlist()->show();
    Wheel(window.get(), window->Playlist()->geometry().center(), 120);
    EXPECT_EQ(player.Volume(), 55) << "the playlist is neither video nor strip";
    window->Playlist()->hide();
    // The first ToFullScreen call floats the strip as its own window; the second call below docks
    // it again.
    window->ToFullScreen();
    QWidget* strip = window->findChild<QWidget*>("panel");
    ASSERT_TRUE(strip->isWindow()) << "floating over the video";
    // The event goes to the floating strip itself, so its position is in the strip's coordinates.
    Wheel(strip, QPoint(strip->width() / 2, strip->height() / 2), 120);
    EXPECT_EQ(player.Volume(), 60) << "up over the floating strip";
    window->ToFullScreen();
    Wheel(window.get(), window->findChild<QWidget*>("panel")->geometry().center(), -120);
    EXPECT_EQ(player.Volume(), 55) << "down over the docked strip";

    auto* gauge = window->findChild<SkinnedSlider*>("volume_gauge");
    // Clicking at three tenths of the width sets the volume to that fraction of 100, rounded. With
    // a 200-pixel gauge the click is at x 60, giving 30.
    QTest::mouseClick(gauge, Qt::LeftButton, Qt::NoModifier, QPoint(gauge->width() * 3 / 10, gauge->height() / 2));
    EXPECT_EQ(player.Volume(), int(std::lround(double(gauge->width() * 3 / 10) / gauge->width() * 100)));
    // The gauge is updated later through the event loop, so the test waits for it to match.
    EXPECT_TRUE(PumpUntil([&] { return gauge->value() == player.Volume(); })) << "the gauge follows the engine";

    window->findChild<QAbstractButton*>("volume_button")->click();
    EXPECT_TRUE(player.Mute());
    // The setting is read only after the window has been destroyed.
    window.reset();
    int32_t stored = 0;
    ReadSetting("Volume", SettingsKey::Audio, stored);
    // While muted, the stored volume is 1 rather than the 30 set by the click.
    EXPECT_EQ(stored, 1) << "a muted player stores the lowest volume";
}

}  // namespace
