// What a new user meets in the first half hour: drops on the picture, keys after a click on a
// control, the seek bar's handle, the window's language and its texts.
#include "app/settings/Settings.h"
#include "engine/DSPlayer.h"
#include "playlist/frPlaylist.h"
#include "ui/main/MainWindow.h"
#include "ui/skin/SkinnedSlider.h"
#include "ui/translations/Translations.h"
#include "tests/main_window/StartedWindow.h"
#include "tests/main_window/WindowHarness.h"
#include "video/VideoPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class EverydayTest : public StartedWindow {
protected:
    QMenu* Submenu(const char* name)
    {
        for (QAction* action : window.PopMenu()->actions())
            if (action->objectName() == name) return action->menu();
        return nullptr;
    }
    SkinnedSlider* Slider(const char* name) { return window.findChild<SkinnedSlider*>(name); }
    QString Label(const char* name) { return window.findChild<QLabel*>(name)->text(); }
    // A key as the desktop delivers it: to whatever has the window's focus.
    void Key(Qt::Key key)
    {
        QTest::keyClick(window.windowHandle(), key);
        QCoreApplication::processEvents();
    }
    bool PlaysFixture(const char* name)
    {
        return PumpUntil([&] {
            return Player().FPlayedFile == Fixture(name).toStdString() && Playing() && Player().GetPosition() > 100;
        });
    }
};

TEST_F(EverydayTest, ADropOnThePicturePlaysAsADropOnTheBarDoes)
{
    QWindow* surface = window.findChild<VideoPanel*>("TV")->Surface();
    ASSERT_TRUE(PumpUntil([&] { return surface->isExposed(); }));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(Fixture("h264_aac.mp4"))});
    const QPointF middle(surface->width() / 2.0, surface->height() / 2.0);
    QDragEnterEvent enter(middle.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &drop);
    EXPECT_TRUE(PlaysFixture("h264_aac.mp4"));
}

TEST_F(EverydayTest, KeysReachThePlayerWhateverControlWasClickedLast)
{
    OpenAndPlay("long_2h.mp4");
    for (const char* control : {"volume_gauge", "progress"}) {
        SCOPED_TRACE(control);
        QWidget* clicked = window.findChild<QWidget*>(control);
        QTest::mouseClick(clicked, Qt::LeftButton, Qt::NoModifier, QPoint(clicked->width() / 2, clicked->height() / 2));
        Key(Qt::Key_Space);
        ASSERT_TRUE(PumpUntil([&] { return Player().fState.Contains(psPaused); })) << "Space pauses";
        const int32_t paused = Player().GetPosition();
        Key(Qt::Key_Right);
        EXPECT_TRUE(PumpUntil([&] { return Player().GetPosition() == paused + 50; })) << Player().GetPosition();
        Key(Qt::Key_Space);
        ASSERT_TRUE(PumpUntil([&] { return Playing(); })) << "Space plays on";
    }
}

TEST_F(EverydayTest, TheSeekBarHandleFollowsADragAndTheEndShowsTheEnd)
{
    OpenAndPlay("long_2h.mp4");
    SkinnedSlider* bar = Slider("progress");
    const auto at = [&](int x) { return QPoint(x, bar->height() / 2); };
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, at(4));
    for (int x : {bar->width() / 4, bar->width() / 2}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at(x)), bar->mapToGlobal(QPointF(at(x))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
        EXPECT_NEAR(bar->value(), int64_t(Player().Lengths) * x / bar->width(), Player().Lengths / 100) << x;
    }
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, at(bar->width() / 2));

    window.Playlist()->ParseList({Fixture("hevc.mkv")}, true);
    ASSERT_TRUE(PlaysFixture("hevc.mkv"));
    // Played to its end, the one entry stops: the handle and the time stand at the end.
    EXPECT_TRUE(PumpUntil(
        [&] {
            return !Player().fState.Contains(psPlayed) && bar->value() == bar->maximum() && bar->maximum() > 0 &&
                   Label("TimePos") == Label("TimeAll");
        },
        15000))
        << bar->value() << " of " << bar->maximum() << ", " << Label("TimePos").toStdString();
}

// A later start's "-INSTALL" reaches the running player, which may show the association window
// but plays on: only its own command line's "-INSTALL" ends the process.
TEST_F(EverydayTest, AForwardedInstallKeepsThePlayerPlaying)
{
    OpenAndPlay("long_2h.mp4");
    QTimer closer;  // the association window, shown when a type is not the player's, is modal
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    closer.start(50);
    window.HandleCommandLine(QStringList{"/usr/bin/orbisk", "-INSTALL"});
    const int64_t from = Player().GetPosition();
    // Well past the moment the own run ends (300 ms).
    EXPECT_TRUE(PumpUntil([&] { return Playing() && Player().GetPosition() > from + 1500; }, 15000))
        << Player().GetPosition() << " ms, from " << from;
}

// A medium that cannot be opened leaves the window stopped, at nothing: the strip neither moves
// nor keeps the last film's place.
TEST_F(EverydayTest, AFailedOpenLeavesTheStripAtZeroAndStill)
{
    OpenAndPlay("long_2h.mp4");
    ASSERT_TRUE(PumpUntil([&] { return Player().GetPosition() > 1500 && Label("TimePos") != "0:00:00"; }));
    bool errorShown = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == "TEForm" && top->isVisible()) {
                errorShown = true;
                top->close();
            }
    });
    closer.start(50);
    window.Playlist()->ParseList({Fixture("not_media.mkv")}, true);
    ASSERT_TRUE(PumpUntil([&] { return errorShown; }));
    SkinnedSlider* bar = Slider("progress");
    for (int check = 0; check < 2; ++check) {
        EXPECT_EQ(bar->value(), 0);
        EXPECT_EQ(Label("TimePos"), "0:00:00");
        EXPECT_EQ(Label("TimeAll"), "0:00:00");
        Pump(1000);  // and so it stays
    }
}

TEST_F(EverydayTest, SwitchingToEnglishLeavesNoRussianInTheTrackMenus)
{
    OpenAndPlay("tracks.mkv");
    window.PopMenu()->findChild<QAction*>("N22")->trigger();
    QMenu* subtitles = Submenu("N2");
    ASSERT_TRUE(subtitles && !subtitles->actions().isEmpty());
    EXPECT_EQ(subtitles->actions()[0]->text(), "No subtitles");
    EXPECT_EQ(subtitles->actions().size(), 3) << "the tracks are listed again, not lost";
    window.PopMenu()->findChild<QAction*>("mnLang1")->trigger();
    EXPECT_EQ(subtitles->actions()[0]->text(), "Без субтитров");
}

// The first start speaks the desktop's language; the user's choice, once stored, always wins.
TEST(WindowLanguageTest, WithoutAStoredChoiceTheDesktopsLanguageChooses)
{
    const struct {
        int32_t stored;
        const char* lang;
        const char* openFile;
    } cases[] = {
        {0, "de_DE.UTF-8", "Open file"},
        {0, "ru_RU.UTF-8", "Открыть файл"},
        {kEnglish, "ru_RU.UTF-8", "Open file"},
        {kRussian, "en_US.UTF-8", "Открыть файл"},
    };
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) qunsetenv(name);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + ", stored " + std::to_string(c.stored));
        WriteSetting("Language", c.stored, SettingsKey::Video);
        qputenv("LANG", c.lang);
        TfrmMain window{ORBISK_FILTERS_DIR};
        ASSERT_TRUE(window.Start());
        EXPECT_EQ(window.PopMenu()->findChild<QAction*>("N18")->text(), QString::fromUtf8(c.openFile));
        const bool english = ActiveLanguage() == kEnglish;
        EXPECT_TRUE(window.PopMenu()->findChild<QAction*>(english ? "N22" : "mnLang1")->isChecked());
        int32_t stored = -1;
        ReadSetting("Language", SettingsKey::Video, stored);
        EXPECT_EQ(stored, c.stored) << "the desktop's language is not stored as a choice";
    }
    WriteSetting("Language", kRussian, SettingsKey::Video);
}

}  // namespace
