// The user's keys file on the real window: a rebound key runs its new command, a bad line is
// skipped, and the lines after it still count.
#include "playlist/frPlaylist.h"
#include "tests/main_window/WindowHarness.h"
#include "ui/commands/KeyBindings.h"
#include "ui/main/MainWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The file for one window's start; the tests after this one start with the defaults again.
class KeysFile {
public:
    explicit KeysFile(const QByteArray& text)
    {
        QDir().mkpath(QFileInfo(path_).path());
        QFile file(path_);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    ~KeysFile() { QFile::remove(path_); }

private:
    const QString path_ = KeyBindings::UserFilePath();
};

TEST(KeysFileTest, ARebindingCountsABadLineIsSkippedAndTheLinesAfterItStillCount)
{
    const KeysFile keys("Space playlist\nSpace no-such-command\nCtrl+Right playlist\n");
    TfrmMain window{ORBISK_FILTERS_DIR};
    ASSERT_TRUE(window.Start());
    window.move(0, 0);
    ASSERT_FALSE(window.Playlist()->isVisible());
    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_TRUE(PumpUntil([&] { return window.Playlist()->isVisible(); })) << "Space shows the playlist now";
    QTest::keyClick(&window, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_TRUE(PumpUntil([&] { return !window.Playlist()->isVisible(); })) << "the line after the bad one counts";
    QTest::keyClick(&window, Qt::Key_P);
    EXPECT_TRUE(PumpUntil([&] { return window.Playlist()->isVisible(); })) << "the default keys stay";
    window.close();
}

}  // namespace
