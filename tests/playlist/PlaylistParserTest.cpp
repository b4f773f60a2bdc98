#include "playlist/PlaylistParser.h"

#include "playlist/NaturalOrder.h"

#include "tests/playlist/QtPrinters.h"
#include "tests/playlist/WaitForParser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

void Touch(const QString& path, const QByteArray& bytes = {})
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Every call of the receiver, each checked to run on the test's (the GUI) thread.
struct Recorder {
    QStringList files;
    QStringList titles;
    int stopAfter = -1;  // answer false at this call
    TNewFileEvent Receiver()
    {
        return [this](const QString& fname, const QString& title) {
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
            files.append(fname);
            titles.append(title);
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

// Hidden files, a file link and a folder link back up the tree; the media files go to the
// receiver, the link cycle is walked once, a missing path is skipped, paths in order. Named files
// go over whatever their extension.
TEST_F(PlaylistParser, WalksFoldersAndFilesInOrder)
{
    QDir root(dir.path());
    ASSERT_TRUE(root.mkpath("top/sub/.hidden"));
    ASSERT_TRUE(root.mkpath("outside"));
    for (const char* name : {"top/a.mp3", "top/.b.mkv", "top/notes.txt", "top/sub/c.avi", "top/sub/noext",
                             "top/sub/.hidden/d.flac", "outside/e.ogg", "outside/f.unlisted"})
        Touch(Path(name));
    ASSERT_TRUE(QFile::link(Path("outside/e.ogg"), Path("top/link.ogg")));
    ASSERT_TRUE(QFile::link(Path("top"), Path("top/sub/up")));

    Recorder recorder;
    WaitForParser(TPlaylistParser::Create(
        {Path("outside/f.unlisted"), Path("missing.mp3"), Path("top"), Path("outside/e.ogg")}, recorder.Receiver()));

    EXPECT_EQ(recorder.files,
              (QStringList{Path("outside/f.unlisted"), Path("top/sub/.hidden/d.flac"), Path("top/sub/c.avi"),
                           Path("top/.b.mkv"), Path("top/a.mp3"), Path("top/link.ogg"), Path("outside/e.ogg")}));
}

// A folder plays as a file manager lists it, whatever order the file system keeps: its folders
// first, then its files, numbers compared as numbers and letters without regard to case.
TEST_F(PlaylistParser, WalksAFolderInNaturalOrder)
{
    QDir root(dir.path());
    for (const char* folder : {"show/Season 10", "show/season 2", "show/Season 1"}) ASSERT_TRUE(root.mkpath(folder));
    const char* created[] = {
        "show/film5.mkv",        "show/film1.mkv",        "show/film2.mkv",       "show/film7.mkv",
        "show/film3.mkv",        "show/film10.mkv",       "show/B.mkv",           "show/a.mkv",
        "show/Season 10/e1.mkv", "show/season 2/e10.mkv", "show/season 2/e9.mkv", "show/Season 1/e1.mkv"};
    for (const char* name : created) Touch(Path(name));

    Recorder recorder;
    WaitForParser(TPlaylistParser::Create({Path("show")}, recorder.Receiver()));

    QStringList expected;
    for (const char* name : {"Season 1/e1.mkv", "season 2/e9.mkv", "season 2/e10.mkv", "Season 10/e1.mkv", "a.mkv",
                             "B.mkv", "film1.mkv", "film2.mkv", "film3.mkv", "film5.mkv", "film7.mkv", "film10.mkv"})
        expected.append(Path(QStringLiteral("show/") + name));
    EXPECT_EQ(recorder.files, expected);
}

struct NameOrder {
    const char* before;
    const char* after;
};

TEST(NaturalOrder, ComparesNumbersAsNumbersAndLettersWithoutCase)
{
    const NameOrder cases[] = {
        {"film2", "film10"},
        {"film9.mkv", "film10.mkv"},
        {"a.mkv", "B.mkv"},
        {"A.mkv", "b.mkv"},
        {"ep 2 part 3", "ep 2 part 12"},
        {"film", "film1"},
        {"film1", "film1a"},
        {"1", "a"},
        {"track 007", "track 8"},
        {"track 7", "track 007"},  // same number: fewer leading zeros first
        {"99999999999999999999", "100000000000000000000"},
        {"Émile", "émile2"},
        {"B.mkv", "b.mkv"},  // equal but for case: still one order
    };
    for (const NameOrder& c : cases) {
        const QString before = QString::fromUtf8(c.before), after = QString::fromUtf8(c.after);
        EXPECT_TRUE(NaturalLess(before, after)) << c.before << " < " << c.after;
        EXPECT_FALSE(NaturalLess(after, before)) << c.after << " < " << c.before;
    }
    EXPECT_FALSE(NaturalLess("film2", "film2"));
}

TEST_F(PlaylistParser, EntersFolders512LevelsDeep)
{
    QString folder = Path("top");
    QStringList expected;
    for (int level = 0; level <= 600; ++level) {
        ASSERT_TRUE(QDir().mkpath(folder));
        Touch(folder + "/f.mp3");
        if (level <= TPlaylistParser::kMaxDepth) expected.append(folder + "/f.mp3");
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
    const QStringList paths{Path("1.mp3"), Path("2.mp3"), Path("3.mp3")};
    for (const QString& path : paths) Touch(path);
    Recorder recorder;
    recorder.stopAfter = 2;
    WaitForParser(TPlaylistParser::Create(paths, recorder.Receiver()));
    EXPECT_EQ(recorder.files, paths.mid(0, 2));
}

// Addresses and file URIs as named; a playlist is read on the parser's thread and its entries go
// over in its place, with their titles; a playlist that cannot be read ends the batch.
TEST_F(PlaylistParser, NamesStreamsAndPlaylists)
{
    Touch(Path("a.mp3"));
    Touch(Path("b c.mkv"));
    Touch(Path("list.m3u"), "#EXTM3U\n#EXTINF:7,Song A\na.mp3\nhttp://host/s.webm\nmissing.ogg\n/dev/null\n");
    ASSERT_EQ(mkfifo(QFile::encodeName(Path("fifo.m3u")).constData(), 0600), 0);

    Recorder recorder;
    WaitForParser(TPlaylistParser::Create({"https://host/live/x.m3u8", "file://" + Path("b%20c.mkv"), Path("list.m3u"),
                                           Path("fifo.m3u"), Path("list.m3u"), Path("a.mp3")},
                                          recorder.Receiver()));
    EXPECT_EQ(recorder.files, (QStringList{"https://host/live/x.m3u8", Path("b c.mkv"), Path("a.mp3"),
                                           "http://host/s.webm", Path("missing.ogg"), Path("a.mp3"),
                                           "http://host/s.webm", Path("missing.ogg"), Path("a.mp3")}));
    EXPECT_EQ(recorder.titles, (QStringList{"", "", "Song A", "", "", "Song A", "", "", ""}));

    QFile big(Path("big.m3u"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(64 * 1024 * 1024));
    big.close();
    Recorder ended;
    WaitForParser(TPlaylistParser::Create({Path("a.mp3"), Path("big.m3u"), Path("b c.mkv")}, ended.Receiver()));
    EXPECT_EQ(ended.files, QStringList{Path("a.mp3")});
}

// A local .m3u8 is read as a playlist (handed on, one naming itself would be read without end
// by the engine's HLS reader) unless it declares HLS segments; nested playlists are read, each
// once per named path, so self-naming and cycles end, and no deeper than kMaxPlaylistDepth.
TEST_F(PlaylistParser, NestedPlaylistsAreReadOnceAndNotTooDeep)
{
    Touch(Path("a.mp3"));
    Touch(Path("self.m3u8"), "#EXTM3U\nself.m3u8\na.mp3\n");
    Touch(Path("one.m3u"), "two.m3u8\nb.mp3\n");
    Touch(Path("two.m3u8"),
          "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\none.m3u\n#EXT-X-STREAM-INF:BANDWIDTH=2\nvideo.m3u8\n");
    Touch(Path("video.m3u8"), "#EXTM3U\n#EXT-X-TARGETDURATION:4\n#EXTINF:4,\nvideo.m3u8\n#EXT-X-ENDLIST\n");
    constexpr int kChain = 20;
    QStringList deepest;
    for (int i = 0; i < kChain; ++i) {
        Touch(Path(QStringLiteral("deep%1.m3u").arg(i)),
              QStringLiteral("deep%1.m3u\n/d%2.mp3\n").arg(i + 1).arg(i).toUtf8());
        if (i < TPlaylistParser::kMaxPlaylistDepth) deepest.prepend(QStringLiteral("/d%1.mp3").arg(i));
    }

    Recorder recorder;
    WaitForParser(TPlaylistParser::Create({Path("self.m3u8"), Path("one.m3u"), Path("deep0.m3u"), Path("self.m3u8")},
                                          recorder.Receiver()));
    const QStringList expected =
        QStringList{Path("a.mp3"), Path("video.m3u8"), Path("b.mp3")} + deepest + QStringList{Path("a.mp3")};
    EXPECT_EQ(recorder.files, expected);
}

TEST_F(PlaylistParser, DetachedParserHandsNothingMore)
{
    const QStringList paths{Path("1.mp3"), Path("2.mp3"), Path("3.mp3")};
    for (const QString& path : paths) Touch(path);
    QStringList files;
    TPlaylistParser* parser = nullptr;
    parser = TPlaylistParser::Create(paths, [&](const QString& fname, const QString&) {
        files.append(fname);
        parser->Detach();
        return true;
    });
    WaitForParser(parser);
    EXPECT_EQ(files, paths.mid(0, 1));
}

}  // namespace
