#include "playlist/PlaylistParser.h"

#include "tests/playlist/QtPrinters.h"
#include "tests/playlist/WaitForParser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void Touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// Every call of the receiver, each checked to run on the test's (the GUI) thread.
struct Recorder {
    QStringList files;
    int stopAfter = -1;  // answer false at this call
    TNewFileEvent Receiver()
    {
        return [this](const QString& fname) {
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
            files.append(fname);
            return files.size() != stopAfter;
        };
    }
};

class PlaylistParser : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Path(const QString& relative) const { return dir.filePath(relative); }

    QTemporaryDir dir;
};

TEST_F(PlaylistParser, StartsOnlyWithPathsAndReceiver)
{
    Recorder recorder;
    EXPECT_EQ(TPlaylistParser::Create({}, recorder.Receiver()), nullptr);
    EXPECT_EQ(TPlaylistParser::Create({Path("x.mp3")}, nullptr), nullptr);
}

// Hidden files, a file link and a folder link back up the tree; everything not a folder goes
// to the receiver, the link cycle is walked once, a missing path is skipped, paths in order.
TEST_F(PlaylistParser, WalksFoldersAndFilesInOrder)
{
    QDir root(dir.path());
    ASSERT_TRUE(root.mkpath("top/sub/.hidden"));
    ASSERT_TRUE(root.mkpath("outside"));
    for (const char* name : {"top/a.mp3", "top/.b.mkv", "top/notes.txt", "top/sub/c.avi",
                             "top/sub/.hidden/d.flac", "outside/e.ogg", "outside/f.wav"})
        Touch(Path(name));
    ASSERT_TRUE(QFile::link(Path("outside/e.ogg"), Path("top/link.ogg")));
    ASSERT_TRUE(QFile::link(Path("top"), Path("top/sub/up")));

    Recorder recorder;
    WaitForParser(TPlaylistParser::Create(
        {Path("outside/f.wav"), Path("missing.mp3"), Path("top"), Path("outside/e.ogg")}, recorder.Receiver()));

    const QStringList walked{Path("top/a.mp3"), Path("top/.b.mkv"), Path("top/notes.txt"), Path("top/sub/c.avi"),
                             Path("top/sub/.hidden/d.flac"), Path("top/link.ogg")};
    ASSERT_EQ(recorder.files.size(), walked.size() + 2);
    EXPECT_EQ(recorder.files.first(), Path("outside/f.wav"));
    EXPECT_EQ(recorder.files.last(), Path("outside/e.ogg"));
    QStringList middle = recorder.files.mid(1, walked.size());
    middle.sort();
    QStringList expected = walked;
    expected.sort();
    EXPECT_EQ(middle, expected);
}

TEST_F(PlaylistParser, EntersFolders512LevelsDeep)
{
    QString folder = Path("top");
    QStringList expected;
    for (int level = 0; level <= 600; ++level) {
        ASSERT_TRUE(QDir().mkpath(folder));
        Touch(folder + "/f.mp3");
        if (level <= TPlaylistParser::kMaxDepth)
            expected.append(folder + "/f.mp3");
        folder += "/d";
    }
    Recorder recorder;
    WaitForParser(TPlaylistParser::Create({Path("top")}, recorder.Receiver()));
    recorder.files.sort();
    expected.sort();
    EXPECT_EQ(recorder.files.size(), 513);
    EXPECT_EQ(recorder.files, expected);
}

// A receiver answering false (a playlist it could not read) ends the batch there.
TEST_F(PlaylistParser, StopsWhenTheReceiverFails)
{
    const QStringList paths{Path("1.mp3"), Path("2.m3u"), Path("3.mp3")};
    for (const QString& path : paths)
        Touch(path);
    Recorder recorder;
    recorder.stopAfter = 2;
    WaitForParser(TPlaylistParser::Create(paths, recorder.Receiver()));
    EXPECT_EQ(recorder.files, paths.mid(0, 2));
}

TEST_F(PlaylistParser, DetachedParserHandsNothingMore)
{
    const QStringList paths{Path("1.mp3"), Path("2.mp3"), Path("3.mp3")};
    for (const QString& path : paths)
        Touch(path);
    QStringList files;
    TPlaylistParser* parser = nullptr;
    parser = TPlaylistParser::Create(paths, [&](const QString& fname) {
        files.append(fname);
        parser->Detach();
        return true;
    });
    WaitForParser(parser);
    EXPECT_EQ(files, paths.mid(0, 1));
}

}  // namespace
