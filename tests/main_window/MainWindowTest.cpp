// The main window as a user drives it: a real window under Xvfb, the engine behind it without a
// sound server.
#include "app/settings/Settings.h"
#include "engine/DSPlayer.h"
#include "playlist/frPlaylist.h"
#include "ui/main/DesktopRemote.h"
#include "ui/main/MainWindow.h"
#include "ui/preview/HintForm.h"
#include "ui/skin/SkinnedSlider.h"
#include "ui/translations/Translations.h"
#include "tests/main_window/StartedWindow.h"
#include "tests/main_window/WindowHarness.h"
#include "tests/support/OpenedPages.h"
#include "video/VideoPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QSlider>
#include <QScreen>
#include <QEnterEvent>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Fixture built on StartedWindow; it adds a key press that lets the window react before the test
// reads the player, and two ways to reach actions of the window's popup menu by object name.
class MainWindowTest : public StartedWindow {
protected:
    // Sends a press and a release to the window itself, then pumps events so the command has taken
    // effect before the caller's next assertion reads the player's state or position.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&window, key, modifiers);
        Pump(50);
    }
    // findChild searches the popup menu's children recursively, so this finds an action by name at
    // any depth; it returns null when no child has that name.
    QAction* Item(const char* name) { return window.PopMenu()->findChild<QAction*>(name); }
    // Unlike Item, this looks only at the popup menu's own top-level actions and returns the menu
    // behind the first one whose object name matches, or null when none matches.
    QMenu* Submenu(const char* name)
    {
        for (QAction* action : window.PopMenu()->actions())
            if (action->objectName() == name) return action->menu();
        return nullptr;
    }
};

TEST_F(MainWindowTest, SpaceBeforeAnythingWasOpenedDoesNothing)
{
    // With nothing opened, Space leaves the player's state set empty, while P still toggles the
    // playlist twice, showing that key handling itself is live.
    Key(Qt::Key_Space);
    EXPECT_TRUE(Player().fState.Empty());
    Key(Qt::Key_P);
    EXPECT_TRUE(window.Playlist()->isVisible()) << "P works at any time";
    Key(Qt::Key_P);
    EXPECT_FALSE(window.Playlist()->isVisible());
}

TEST_F(MainWindowTest, KeysMoveThroughTheMedium)
{
    OpenAndPlay("h264_aac.mp4");
    Key(Qt::Key_Space);
    EXPECT_TRUE(Player().fState.Contains(psPaused));
    // Paused, each step is 50 ms exactly, never back to a key frame.
    int32_t expected = Player().GetPosition();
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left}) {
        expected += key == Qt::Key_Right ? 50 : -50;
        Key(key);
        EXPECT_EQ(Player().GetPosition(), expected);
    }
    Key(Qt::Key_Space);
    EXPECT_TRUE(Playing());

    // Down restarts a medium past its first second, else goes to the previous entry.
    Player().SetPosition(1500);
    Pump(100);
    Key(Qt::Key_Down);
    EXPECT_LT(Player().GetPosition(), 1000);
    Player().SetPosition(800);
    window.Playlist()->ParseList({Fixture("video_only.mp4")}, false);
    // The second entry is awaited rather than read at once, because the list only shows it after
    // events have been processed.
    ASSERT_TRUE(PumpUntil([&] { return window.Playlist()->Items().Count() == 2; }));
    Key(Qt::Key_Up);
    ASSERT_TRUE(PumpUntil([&] { return Player().FPlayedFile == Fixture("video_only.mp4").toStdString(); }));
    ASSERT_TRUE(PumpUntil([&] { return Playing(); }));
    Player().SetPosition(0);
    Pump(300);
    ASSERT_LT(Player().GetPosition(), 1000);
    Key(Qt::Key_Down);
    EXPECT_TRUE(PumpUntil([&] { return Player().FPlayedFile == Fixture("h264_aac.mp4").toStdString(); }));
}

TEST_F(MainWindowTest, ClicksOnTheVideoToggleAfterAQualifyingRelease)
{
    OpenAndPlay("h264_aac.mp4");
    QWindow* video = window.findChild<VideoPanel*>("TV")->Surface();
    const QPoint middle(video->width() / 2, video->height() / 2);
    // The first click only arms the toggle, the second pauses, a click two pixels above the bottom
    // edge plays again, and the next click in the middle is ignored because that last release came
    // from the bottom strip.
    QTest::mouseClick(video, Qt::LeftButton, Qt::NoModifier, middle);
    Pump(100);
    EXPECT_TRUE(Playing()) << "the first click acts on no earlier release";
    QTest::mouseClick(video, Qt::LeftButton, Qt::NoModifier, middle);
    EXPECT_TRUE(PumpUntil([&] { return Player().fState.Contains(psPaused); }));
    QTest::mouseClick(video, Qt::LeftButton, Qt::NoModifier, QPoint(middle.x(), video->height() - 2));
    EXPECT_TRUE(PumpUntil([&] { return Playing(); }));
    QTest::mouseClick(video, Qt::LeftButton, Qt::NoModifier, middle);
    Pump(100);
    EXPECT_TRUE(Playing()) << "a release in the bottom fifteenth disarms the next click";
}

// A film stored on its side (portrait.mp4: upright 180x320, blue above red) makes the picture
// area a portrait one, and shows upright in it.
TEST_F(MainWindowTest, APortraitFilmGetsAPortraitPictureArea)
{
    OpenAndPlay("portrait.mp4");
    const auto* panel = window.findChild<VideoPanel*>("TV");
    // PumpUntil repeats the check, because the panel takes its new size only after the film's
    // dimensions are known.
    EXPECT_TRUE(PumpUntil([&] { return panel->height() == 427; })) << panel->width() << "x" << panel->height();
    EXPECT_TRUE(PumpUntil([&] {
        // grabWindow(0) captures the whole screen; the copy crops it to the panel's global
        // rectangle, so rows 100 and 327 are measured from the panel's top.
        const QImage shown = QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(
            QRect(panel->mapToGlobal(QPoint(0, 0)), panel->size()));
        const QColor top = shown.pixelColor(shown.width() / 2, 100), bottom = shown.pixelColor(shown.width() / 2, 327);
        // Loose thresholds rather than exact colours: the upper sample must be mostly blue and the
        // lower one mostly red, which holds only if the sideways film is shown upright.
        return top.blue() > 200 && top.red() < 60 && bottom.red() > 200 && bottom.blue() < 60;
    }));
}

TEST_F(MainWindowTest, ReleasingOnTheSeekBarSeeksThere)
{
    OpenAndPlay("h264_aac.mp4");
    auto* bar = window.findChild<SkinnedSlider*>("progress");
    ASSERT_TRUE(bar);
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() * 3 / 4, bar->height() / 2));
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() * 3 / 4, bar->height() / 2));
    // For the 5 s fixture, Lengths is 5000, so the target is 3750 and any position from 2551 to
    // 4949 passes.
    const int32_t target = Player().Lengths * 3 / 4;
    EXPECT_TRUE(PumpUntil([&] { return std::abs(Player().GetPosition() - target) < 1200; }))
        << Player().GetPosition() << " for " << target;
}

// Every kind of event passes the seek bar's and the gauge's filter (showing, hovering, keys...);
// only mouse events may be read as such, which the undefined-behaviour sanitizer checks.
TEST_F(MainWindowTest, TheSeekBarAndTheGaugeLetEventsOtherThanTheMousesPass)
{
    // Nothing is opened here, so if any of these events were read as a click or drag, psPlayed
    // would be set or the volume would move; both are checked unchanged after every event has gone
    // to both controls.
    window.show();
    const int32_t volume = Player().Volume();
    for (const char* name : {"progress", "volume_gauge"}) {
        auto* control = window.findChild<SkinnedSlider*>(name);
        ASSERT_TRUE(control) << name;
        const QPointF inside(control->width() / 2, control->height() / 2);
        QEnterEvent enter(inside, control->mapToGlobal(inside), control->mapToGlobal(inside));
        QHoverEvent hover(QEvent::HoverMove, inside, control->mapToGlobal(inside), inside);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QEvent leave(QEvent::Leave);
        // sendEvent delivers synchronously, so each event has passed the control's filter by the
        // time the loop ends.
        for (QEvent* event : std::initializer_list<QEvent*>{&enter, &hover, &key, &leave})
            QCoreApplication::sendEvent(control, event);
    }
    EXPECT_EQ(Player().Volume(), volume);
    EXPECT_FALSE(Player().fState.Contains(psPlayed));
}

TEST_F(MainWindowTest, DraggingOverTheSeekBarShowsTheTimeAndThePictureThere)
{
    OpenAndPlay("long_2h.mp4");
    auto* bar = window.findChild<SkinnedSlider*>("progress");
    ASSERT_TRUE(bar);
    // The middle of the bar is exactly the middle of the film only on an even width.
    if (bar->width() % 2) window.resize(window.width() + 1, window.height());
    ASSERT_TRUE(PumpUntil([&] { return bar->width() % 2 == 0; }));
    // The move carries LeftButton in its held buttons and NoButton as its own button, which is how
    // Qt describes a drag, and it is sent straight to the bar.
    const auto drag = [&](int x) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 2), bar->mapToGlobal(QPointF(x, 2)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
    };
    THintForm* popup = nullptr;
    // The hint popup is found among all top-level widgets; if several matched, the last one found
    // would be used.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* hint = dynamic_cast<THintForm*>(widget)) popup = hint;
    ASSERT_TRUE(popup);

    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(4, 2));
    drag(bar->width() / 2);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->Caption(), "1:00:00");
    // The popup is centred horizontally on the pointer's x, compared in global coordinates.
    EXPECT_EQ(popup->x() + popup->width() / 2, bar->mapToGlobal(QPoint(bar->width() / 2, 0)).x());
    // The 16:9 picture, 180 x 101, comes above the caption.
    EXPECT_TRUE(PumpUntil([&] { return popup->height() == 101 + THintForm::kCaptionHeight; }));
    EXPECT_EQ(popup->width(), THintForm::kPictureWidth);

    drag(bar->width() + 50);  // beyond the bar: the end, not past it
    EXPECT_EQ(popup->Caption(), "2:00:00");
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, 2));
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(MainWindowTest, HelpItemsOpenTheVendorsPages)
{
    // Collects the pages asked for while it lives; only their paths are compared, not their hosts.
    OpenedPages opened;
    Item("N6")->trigger();
    Item("mnSupport")->trigger();
    ASSERT_EQ(opened.pages.size(), 2);
    EXPECT_EQ(opened.pages[0].path(), "/help/");
    EXPECT_EQ(opened.pages[1].path(), "/support/");
}

TEST_F(MainWindowTest, TrackMenusFollowTheOpenedMedium)
{
    QMenu* subtitles = Submenu("N2");
    ASSERT_TRUE(subtitles);
    ASSERT_EQ(subtitles->actions().size(), 1) << "at start: only the item for no subtitles";
    OpenAndPlay("tracks.mkv");
    QMenu* audio = Submenu("N1");
    ASSERT_EQ(audio->actions().size(), 2);
    // The track the splitter carries is marked, and only that one (which one: AudioTrackMenuTest).
    for (int item : {0, 1}) {
        // Each action's "tag" property holds the index of its stream in Player().Streams, so its
        // check mark is compared with that stream's active flag.
        const int32_t entry = audio->actions()[item]->property("tag").toInt();
        EXPECT_EQ(audio->actions()[item]->isChecked(), Player().Streams[size_t(entry)].active) << item;
    }
    EXPECT_NE(audio->actions()[0]->isChecked(), audio->actions()[1]->isChecked());
    const auto items = subtitles->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), "Без субтитров");
    // The no-subtitles item carries tag 999 and stays checked, since no subtitle track was chosen.
    EXPECT_EQ(items[0]->property("tag").toInt(), 999);
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_EQ(Submenu("N21")->actions().size(), 1);
}

TEST_F(MainWindowTest, EnglishChangesEveryTextAtOnceAndIsStored)
{
    EXPECT_EQ(Item("N18")->text(), "Открыть файл");
    Item("N22")->trigger();
    EXPECT_EQ(Item("N18")->text(), "Open file");
    // The expected tooltip holds a literal backslash, written escaped in the C++ string.
    EXPECT_EQ(window.findChild<QAbstractButton*>("play_button")->toolTip(), "Play\\Pause");
    EXPECT_TRUE(Item("N22")->isChecked());

    // A second window started with language 1 active must come up in English; switching it back
    // through mnLang1 must also change the first window's texts.
    TfrmMain restarted{ORBISK_FILTERS_DIR};
    SetActiveLanguage(1);
    ASSERT_TRUE(restarted.Start());
    EXPECT_EQ(restarted.PopMenu()->findChild<QAction*>("N18")->text(), "Open file");
    restarted.PopMenu()->findChild<QAction*>("mnLang1")->trigger();
    EXPECT_EQ(Item("N18")->text(), "Открыть файл") << "every open window follows";
}

TEST_F(MainWindowTest, AResumePointIsUsedBelow92PercentAndTakenEither)
{
    const QString file = Fixture("h264_aac.mp4");
    // 4800 is 96 % of 5000, at or above 92 %, so playback begins near the start, and
    // TakeResumePoint then returning 0 shows the point was consumed anyway.
    SaveResumePoint(file.toStdString(), 4800);  // 96 % of 5 s: not used, but taken
    OpenAndPlay("h264_aac.mp4");
    EXPECT_LT(Player().GetPosition(), 2000);
    EXPECT_EQ(TakeResumePoint(file.toStdString()), 0);

    Player().Stop();
    // 3300 is 66 % of 5000, below 92 %, so it is used, and the window from 3300 to 4299 shows
    // playback went on from that exact time.
    SaveResumePoint(file.toStdString(), 3300);  // between the key frames at 3 and 4 s
    window.Playlist()->ParseList({file}, true);
    // An opened medium counts as playing before the resume point is applied.
    ASSERT_TRUE(PumpUntil([&] { return Playing() && Player().GetPosition() > 0; }));
    EXPECT_GE(Player().GetPosition(), 3300) << "plays on from the resume point itself, not its key frame";
    EXPECT_LT(Player().GetPosition(), 3300 + 1000);
}

// The desktop's remote control (MPRIS) seeks through the same path as the window.
TEST_F(MainWindowTest, DesktopSeeksLandOnTheirTarget)
{
    OpenAndPlay("h264_aac.mp4");
    Key(Qt::Key_Space);
    ASSERT_TRUE(Player().fState.Contains(psPaused));
    DesktopRemote remote(window);
    // The remote takes microseconds, as MPRIS does: 3 300 000 lands on 3300, and a relative seek
    // of −1 150 000 from there lands on 2150; while paused, both are exact.
    remote.SetPosition(3'300'000);
    EXPECT_EQ(Player().GetPosition(), 3300);
    remote.Seek(-1'150'000);
    EXPECT_EQ(Player().GetPosition(), 2150);
}

TEST_F(MainWindowTest, ClosingWhileAVideoPlaysStoresItsPosition)
{
    OpenAndPlay("h264_aac.mp4");
    Player().SetPosition(2000);
    Pump(200);
    window.close();
    const int64_t stored = TakeResumePoint(Fixture("h264_aac.mp4").toStdString());
    // The bounds from 1000 to 4000 leave room for playback to go on during the pump before
    // closing.
    EXPECT_GE(stored, 1000);
    EXPECT_LE(stored, 4000);
}

TEST(MainWindowEqualizerTest, StoredBandsReachTheEngineAndTheWindowAtStartUp)
{
    // Band 3 is stored before the window starts; 100 is written back at the end so that 150 does
    // not carry into later starts.
    WriteSetting("EQ3", 150, SettingsKey::Audio);
    TfrmMain window{ORBISK_FILTERS_DIR};
    ASSERT_TRUE(window.Start());
    EXPECT_EQ(window.Player()->getEQBand(3), 150);
    window.findChild<QAbstractButton*>("equalizer_button")->click();
    QWidget* equalizer = nullptr;
    // The equalizer is found as a top-level widget named TDSP_Form, and a second click on the same
    // button must hide it.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "TDSP_Form") equalizer = top;
    ASSERT_TRUE(equalizer && equalizer->isVisible());
    EXPECT_EQ(equalizer->findChild<QSlider*>("pb_3")->value(), 150);
    window.findChild<QAbstractButton*>("equalizer_button")->click();
    EXPECT_FALSE(equalizer->isVisible());
    // With the window hidden the amplification button still switches the amplifier.
    const bool amplified = window.Player()->AMPEnable();
    window.findChild<QAbstractButton*>("AMP_button")->click();
    EXPECT_NE(window.Player()->AMPEnable(), amplified);
    WriteSetting("EQ3", 100, SettingsKey::Audio);
    window.close();
}

// Without a sound server (not up yet at login, or broken) the engine has no volume: the user's
// stored one stays for the next start that has sound.
TEST(MainWindowVolumeTest, AStartWithoutSoundKeepsTheStoredVolume)
{
    // The window lives in its own scope, so it is closed and destroyed before the stored volume is
    // read back; the assertion that there is no sound output is what makes this the case under
    // test.
    WriteSetting("Volume", 70, SettingsKey::Audio);
    {
        TfrmMain window{ORBISK_FILTERS_DIR};
        ASSERT_TRUE(window.Start());
        ASSERT_FALSE(window.Player()->HasSoundOutput());
        window.close();
    }
    int32_t stored = 0;
    ReadSetting("Volume", SettingsKey::Audio, stored);
    EXPECT_EQ(stored, 70);
}

TEST(MainWindowPlacementTest, StoredPositionsOutsideTheRulesCentreTheWindow)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // A case is centred when its x lies outside the screen or is 0,0; otherwise x is kept and y is
    // raised to at least 20, as (200,5) shows, while (200,300) is kept as it is.
    const struct {
        int x, y;
        bool centred;
        int top;  // when not centred
    } cases[] = {{0, 0, true, 0},
                 {-100, 100, true, 0},
                 {screen.width() + 50, 10, true, 0},
                 {200, 5, false, 20},
                 {200, 300, false, 300}};
    // Each case writes both settings before a fresh window starts, so every start reads only that
    // case's position.
    for (const auto& c : cases) {
        WriteSetting("LastX", c.x, SettingsKey::Video);
        WriteSetting("LastY", c.y, SettingsKey::Video);
        TfrmMain window{ORBISK_FILTERS_DIR};
        ASSERT_TRUE(window.Start());
        if (c.centred) {
            // Only x is checked for centring: half the screen's width minus half the window's
            // width.
            EXPECT_EQ(window.x(), screen.width() / 2 - window.width() / 2) << c.x << "," << c.y;
        } else {
            EXPECT_EQ(window.x(), c.x);
            EXPECT_EQ(window.y(), c.top);
        }
        window.close();
    }
}

}  // namespace
