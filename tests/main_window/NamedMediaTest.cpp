// What the user names plays: stream addresses from every way in, files whatever their extension,
// playlists mixing both; a dead address shows the error window and the list goes on.
#include "app/commandline/CommandLine.h"
#include "engine/DSPlayer.h"
#include "playlist/frPlaylist.h"
#include "ui/main/DesktopRemote.h"
#include "ui/main/MainWindow.h"
#include "ui/translations/Translations.h"
#include "tests/main_window/WindowHarness.h"
#include "tests/support/RangeHttpServer.h"
#include "tests/support/LateFifoWriter.h"
#include "tests/support/StallingServer.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class NamedMediaTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetActiveLanguage(1);
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(window.Start());
    }
    TDSPlayer& Player() { return *window.Player(); }
    const TPlayListItems& Entries() { return window.Playlist()->Items(); }
    bool Plays(const QString& location)
    {
        return PumpUntil(
            [&] {
                return Player().FPlayedFile == location.toStdString() && Player().fState.Contains(psPlayed) &&
                       !Player().fState.Contains(psPaused) && Player().GetPosition() > 100;
            },
            15000);
    }
    QString Copy(const char* fixture, const QString& name)
    {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(QFile::copy(Fixture(fixture), path)) << name.toStdString();
        return path;
    }

    // An M3U file in the test's folder listing `entries`.
    QString WriteList(const QString& name, const QStringList& entries)
    {
        QFile list(folder.filePath(name));
        EXPECT_TRUE(list.open(QIODevice::WriteOnly));
        list.write(("#EXTM3U\n" + entries.join(u'\n') + "\n").toUtf8());
        return list.fileName();
    }

    // Closes the error window whenever it shows; counts its showings.
    class ErrorWindowWatch {
    public:
        ErrorWindowWatch()
        {
            QObject::connect(&timer_, &QTimer::timeout, [this] {
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    if (top->objectName() == "TEForm" && top->isVisible()) {
                        ++shown;
                        texts.append(top->findChild<QLabel*>("lbls")->text());
                        top->findChild<QAbstractButton*>("btn_ok")->click();
                    }
                }
            });
            timer_.start(50);
        }
        int shown = 0;
        QStringList texts;

    private:
        QTimer timer_;
    };

    QTemporaryDir folder;
    TfrmMain window{ORBISK_FILTERS_DIR};
};

TEST_F(NamedMediaTest, AnAddressOnTheCommandLinePlaysTitledByItsLastPart)
{
    RangeHttpServer server(Fixture("vp9_opus.webm").toStdString());
    const QString url = QString::fromStdString(server.Url("/films/Clip%20One.webm"));
    ASSERT_TRUE(window.HandleCommandLine(QStringList{"orbisk", url}));
    ASSERT_TRUE(Plays(url));
    ASSERT_EQ(Entries().Count(), 1);
    EXPECT_EQ(Entries().Item(0).name, "Clip One.webm");
    EXPECT_EQ(Entries().Item(0).ext, "webm");
    EXPECT_GT(Entries().Item(0).duration, 3.5 / 86400) << "the stream's length, from the engine";
}

// A later start in another folder: its relative path and its address reach this one as meant.
TEST_F(NamedMediaTest, AForwardedStartPlaysItsRelativePathAndItsAddress)
{
    RangeHttpServer server(Fixture("h264_aac.mp4").toStdString());
    const QString url = QString::fromStdString(server.Url("/clip.mp4"));
    const QString fixtures = QFileInfo(Fixture("audio.ogg")).absolutePath();
    ASSERT_NE(QDir::currentPath(), fixtures);
    ASSERT_TRUE(window.HandleCommandLine(ForwardedArguments({"orbisk", "audio.ogg"}, QDir(fixtures))));
    EXPECT_TRUE(Plays(fixtures + "/audio.ogg"));
    ASSERT_TRUE(window.HandleCommandLine(ForwardedArguments({"orbisk", url}, QDir(fixtures))));
    EXPECT_TRUE(Plays(url));
}

TEST_F(NamedMediaTest, ADroppedAddressPlays)
{
    RangeHttpServer server(Fixture("h264_aac.mp4").toStdString());
    const QString url = QString::fromStdString(server.Url("/dropped.mp4"));
    QMimeData data;
    data.setUrls({QUrl(url)});
    QDropEvent drop(QPointF(40, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Straight to the window, as the drag manager hands a drop over at the end of a drag.
    static_cast<QObject&>(window).event(&drop);
    EXPECT_TRUE(Plays(url));
}

TEST_F(NamedMediaTest, ADeadAddressShowsTheErrorWindowAndTheNextEntryPlays)
{
    const QString dead = QStringLiteral("http://127.0.0.1:%1/gone.mp4").arg(StallingServer::ClosedPort());
    ErrorWindowWatch errors;
    window.Playlist()->ParseList({dead, Fixture("h264_aac.mp4")}, true);
    EXPECT_TRUE(Plays(Fixture("h264_aac.mp4")));
    EXPECT_TRUE(errors.shown);
}

// A playlist entry that would listen on every interface is refused at once, and the next plays.
TEST_F(NamedMediaTest, AListeningEntryIsRefusedAtOnceAndTheNextEntryPlays)
{
    ErrorWindowWatch errors;
    QElapsedTimer took;
    took.start();
    window.Playlist()->ParseList({WriteList("listen.m3u", {"srt://:41237?mode=listener", Fixture("h264_aac.mp4")})},
                                 true);
    ASSERT_TRUE(PumpUntil([&] { return errors.shown > 0; }));
    EXPECT_LT(took.elapsed(), 2000);
    EXPECT_TRUE(Plays(Fixture("h264_aac.mp4")));
}

// An entry whose file is gone shows the error window and hands over to the next one, however it
// is reached: at the end of the entry before it, or by Next while that one plays.
TEST_F(NamedMediaTest, AMissingEntryShowsTheErrorWindowAndTheNextEntryPlays)
{
    const QString list =
        WriteList("gap.m3u", {Fixture("h264_10bit.mkv"), folder.filePath("missing.mkv"), Fixture("h264_aac.mp4")});
    for (const bool byNext : {false, true}) {
        SCOPED_TRACE(byNext ? "by Next" : "at the end of the entry before");
        ErrorWindowWatch errors;
        window.Playlist()->ParseList({list}, true);
        ASSERT_TRUE(Plays(Fixture("h264_10bit.mkv")));
        if (byNext) window.Playlist()->Next();
        EXPECT_TRUE(Plays(Fixture("h264_aac.mp4")));
        EXPECT_EQ(errors.shown, 1);
    }
}

// A list none of whose entries can be played ends stopped, repeat or not: the first failure shows
// the error window, the end of the round the count.
TEST_F(NamedMediaTest, AListOfMissingFilesEndsStopped)
{
    window.Playlist()->loop = true;
    ErrorWindowWatch errors;
    window.Playlist()->ParseList({WriteList("gone.m3u", {folder.filePath("a.mkv"), folder.filePath("b.mkv")})}, true);
    ASSERT_TRUE(PumpUntil([&] { return errors.shown >= 2; }));
    Pump(1000);
    EXPECT_EQ(errors.shown, 2) << "no second round";
    EXPECT_FALSE(Player().fState.Contains(psOpened));
}

// A folder of files that only look like media: the first failure shows the error window, the
// walk past the others nothing until one message with the count at its end; a Stop ends the walk
// where it is, with the count so far.
TEST_F(NamedMediaTest, AFolderOfJunkShowsOneMessageWithTheCountAndStopEndsIt)
{
    constexpr int kJunk = 200;
    ASSERT_TRUE(QDir(folder.path()).mkdir("junk"));
    QStringList junk;
    for (int i = 0; i < kJunk; ++i) {
        QFile file(folder.filePath(QStringLiteral("junk/%1.mkv").arg(i, 3, 10, QLatin1Char('0'))));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not media\n");
        junk << file.fileName();
    }
    const auto reached = [&] { return junk.indexOf(QString::fromStdString(Player().FPlayedFile)); };
    {
        ErrorWindowWatch errors;
        window.Playlist()->ParseList({folder.filePath("junk")}, true);
        const QString count = NamedText("strEntriesNotPlayed").arg(kJunk);
        ASSERT_TRUE(PumpUntil([&] { return errors.texts.contains(count); }, 60000))
            << errors.shown << " windows, the last at entry " << reached();
        Pump(300);
        EXPECT_EQ(errors.shown, 2) << errors.texts.join(" | ").toStdString();
        EXPECT_EQ(reached(), kJunk - 1);
    }
    ErrorWindowWatch errors;
    DesktopRemote remote(window);
    window.Playlist()->ParseList({folder.filePath("junk")}, true);
    ASSERT_TRUE(PumpUntil([&] { return errors.shown == 1 && reached() >= 20; }, 60000));
    remote.Stop();
    const int stoppedAt = reached();
    Pump(1000);  // and nothing more is opened
    EXPECT_EQ(reached(), stoppedAt);
    EXPECT_EQ(errors.texts, (QStringList{errors.texts.value(0), NamedText("strEntriesNotPlayed").arg(stoppedAt + 1)}));
}

// A FIFO played (it became one after it was listed) is refused at once, not waited on.
TEST_F(NamedMediaTest, AFifoIsRefusedAtOnce)
{
    const QString fifo = folder.filePath("c.mp4");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ErrorWindowWatch errors;
    QElapsedTimer took;
    took.start();
    EXPECT_FALSE(window.OpenFile(fifo));
    EXPECT_TRUE(errors.shown);
    EXPECT_LT(took.elapsed(), 5000);
}

// A first start's relative name is a file of the current folder, whatever FFmpeg would read in it:
// "concat:fifo1" beside a FIFO "fifo1" is that file (no media), refused at once.
TEST_F(NamedMediaTest, AFirstStartsRelativeNameIsAFileEvenWhenItLooksLikeAProtocol)
{
    const QString fifo = folder.filePath("fifo1");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Ends the wait of an open that reads the FIFO, long after "at once".
    const LateFifoWriter writer(fifo.toStdString(), std::chrono::seconds(4));
    QFile named(folder.filePath("concat:fifo1"));
    ASSERT_TRUE(named.open(QIODevice::WriteOnly));
    named.write("not media\n");
    named.close();
    const QString startFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    ErrorWindowWatch errors;
    QElapsedTimer took;
    took.start();
    window.HandleCommandLine(QStringList{"orbisk", "concat:fifo1"});
    const bool shown = PumpUntil([&] { return errors.shown > 0; });
    const qint64 elapsed = took.elapsed();
    QDir::setCurrent(startFolder);
    EXPECT_TRUE(shown);
    EXPECT_LT(elapsed, 2000);
    EXPECT_EQ(Player().FPlayedFile, named.fileName().toStdString());
}

// "Open Web link" given what FFmpeg would wait on (a FIFO behind concat: or cache:, a socket
// listening on every interface) answers at once with the error window.
TEST_F(NamedMediaTest, AWebLinkOfAnotherProtocolIsRefusedAtOnce)
{
    const QString fifoPath = folder.filePath("fifo%1");
    int count = 0;
    for (const QString& form :
         {QStringLiteral("concat:%1"), QStringLiteral("cache:%1"), QStringLiteral("udp://@:41236")}) {
        const QString fifo = fifoPath.arg(++count);
        ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const LateFifoWriter writer(fifo.toStdString(), std::chrono::seconds(4));
        const QString typed = form.contains(u'%') ? form.arg(fifo) : form;
        SCOPED_TRACE(typed.toStdString());
        QTimer typist;
        QObject::connect(&typist, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<QInputDialog*>(top); dialog && dialog->isVisible()) {
                    dialog->setTextValue(typed);
                    dialog->accept();
                }
            }
        });
        typist.start(20);
        ErrorWindowWatch errors;
        QElapsedTimer took;
        took.start();
        window.PopMenu()->findChild<QAction*>("N20")->trigger();
        ASSERT_TRUE(PumpUntil([&] { return errors.shown > 0; }));
        EXPECT_LT(took.elapsed(), 2000);
    }
}

// Named files are the splitter's to judge, whatever their extension; a folder walk still takes
// only the media types.
TEST_F(NamedMediaTest, NamedFilesPlayWhateverTheirExtension)
{
    for (const QString& path :
         {Fixture("theora_vorbis.ogv"), Fixture("audio.opus"), Copy("h264_aac.mp4", "clip.unlisted")}) {
        window.Playlist()->ParseList({path}, true);
        EXPECT_TRUE(Plays(path)) << path.toStdString();
    }

    ASSERT_TRUE(QDir(folder.path()).mkdir("walk"));
    const QString song = Copy("audio.opus", "walk/song.opus");
    Copy("h264_aac.mp4", "walk/clip.unlisted");
    QFile notes(folder.filePath("walk/notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not media\n");
    notes.close();
    window.Playlist()->ParseList({folder.filePath("walk")}, true);
    EXPECT_TRUE(Plays(song));
    Pump(300);
    EXPECT_EQ(window.Playlist()->Paths(), QStringList{song});
}

TEST_F(NamedMediaTest, APlaylistMixingFilesAddressesAndTitles)
{
    RangeHttpServer server(Fixture("vp9_opus.webm").toStdString());
    const QString url = QString::fromStdString(server.Url("/live/stream.webm"));
    const QString song = Copy("audio.opus", "song.opus");
    QFile list(folder.filePath("mixed.m3u"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(("#EXTM3U\r\n#EXTINF:2,A song\r\n  song.opus  \r\n#EXTINF:-1,The stream\r\n" + url + "\r\n" +
                Fixture("h264_aac.mp4") + "\r\n")
                   .toUtf8());
    list.close();

    window.Playlist()->ParseList({list.fileName()}, true);
    ASSERT_TRUE(Plays(song));
    ASSERT_TRUE(PumpUntil([&] { return Entries().Count() == 3; }));
    EXPECT_EQ(Entries().Item(0).name, "A song");
    EXPECT_EQ(Entries().Item(1).name, "The stream");
    EXPECT_EQ(Entries().Item(2).name, "h264_aac");
    window.Playlist()->Next();
    EXPECT_TRUE(Plays(url));
    window.Playlist()->Next();
    EXPECT_TRUE(Plays(Fixture("h264_aac.mp4")));
}

}  // namespace
