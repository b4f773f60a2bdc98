// A song shows its cover (embedded, or a picture beside it) with its title, artist and album in
// the window's picture, at the song size rather than the last film's.
#include "tests/main_window/StartedWindow.h"
#include "ui/main/SongView.h"
#include "video/VideoPanel.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include <functional>
#include <ostream>

namespace {

using PixelTest = std::function<bool(QRgb)>;

// One song fixture, the window title it must produce, its expected title, artist and album, and a
// test matching the cover's colour on screen.
struct SongCase {
    const char* fixture;
    const char* caption;  // the window title
    SongLines lines;
    PixelTest cover;
};

// The first song carries its cover inside the file (red). The second has a picture beside it in
// its folder (blue), as the instance names below say.
const SongCase kSongs[] = {
    {"song_tagged.mp3",
     "The Testers — Morning Song",
     {"Morning Song", "The Testers", "Fixtures One"},
     [](QRgb c) { return qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90; }},
    {"song_folder/Song.flac",
     "The Folder Band — Evening Song",
     {"Evening Song", "The Folder Band", "Beside"},
     [](QRgb c) { return qBlue(c) > 180 && qRed(c) < 90 && qGreen(c) < 90; }},
};

// Lets gtest print a case by its fixture name in test output.
void PrintTo(const SongCase& c, std::ostream* out) { *out << c.fixture; }

// Grabs the whole primary screen and converts it to RGB32 so each scan line can be read as QRgb
// values. It then counts the pixels in the area, given in global coordinates and clipped to the
// grab, that pass the test.
int OnScreen(const QRect& area, const PixelTest& test)
{
    const QImage shown =
        QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    int pixels = 0;
    const QRect clipped = area & shown.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        for (int x = clipped.left(); x <= clipped.right(); ++x) pixels += test(row[x]);
    }
    return pixels;
}

class SongViewTest : public StartedWindow, public testing::WithParamInterface<SongCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cache.isValid());
        // The cache folder is pointed at the temporary directory before the window starts, so the
        // cover's copy lands where the artUrl check below expects it.
        qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
        StartedWindow::SetUp();
    }
    void TearDown() override { qunsetenv("XDG_CACHE_HOME"); }
    // The video panel's rectangle in global coordinates, matching the coordinates of the screen
    // grab.
    QRect Panel() const
    {
        const auto* panel = window.findChild<VideoPanel*>("TV");
        return {panel->mapToGlobal(QPoint(0, 0)), panel->size()};
    }

    QTemporaryDir cache;
};

TEST_P(SongViewTest, ShowsTheCoverAndTagsAtTheSongSize)
{
    const SongCase& c = GetParam();
    // A film plays first, so the panel has a film size that the song must change.
    OpenAndPlay("h264_aac.mp4");
    const QSize filmSize = Panel().size();

    window.Playlist()->ParseList({Fixture(c.fixture)}, true);
    // The title joins artist and title with a dash; the wait allows 15000 ms for the song to load.
    ASSERT_TRUE(PumpUntil([&] { return window.windowTitle() == c.caption; }, 15000))
        << window.windowTitle().toStdString();
    const SongView::Song& song = window.Song()->Current();
    EXPECT_EQ(song.lines.title, c.lines.title);
    EXPECT_EQ(song.lines.artist, c.lines.artist);
    EXPECT_EQ(song.lines.album, c.lines.album);
    EXPECT_TRUE(song.artUrl.startsWith("file://" + cache.path() + "/orbisk/cover-")) << song.artUrl.toStdString();

    EXPECT_NE(Panel().size(), filmSize) << "still the film's size";
    // The song's picture is 16:9 whatever the film's shape was, within 0.01.
    EXPECT_NEAR(double(Panel().width()) / Panel().height(), 16.0 / 9, 0.01) << "the song's picture is 16:9";
    // The cover fills a large square left of the text: a fifth of the picture at least.
    const int wanted = Panel().width() * Panel().height() / 5;
    EXPECT_TRUE(PumpUntil([&] { return OnScreen(Panel(), c.cover) > wanted; }))
        << OnScreen(Panel(), c.cover) << " of " << wanted;
    // The text beside it: white lines right of the middle.
    const QRect right(Panel().center().x(), Panel().top(), Panel().width() / 2, Panel().height());
    EXPECT_GT(OnScreen(right, [](QRgb c) { return qRed(c) > 220 && qGreen(c) > 220 && qBlue(c) > 220; }), 50);

    // Stopped, the logo; played again, the cover again.
    Player().Stop();
    // After Stop the cover must drop below the threshold; after Play it must come back above it.
    EXPECT_TRUE(PumpUntil([&] { return OnScreen(Panel(), c.cover) < wanted; }));
    Player().Play();
    EXPECT_TRUE(PumpUntil([&] { return OnScreen(Panel(), c.cover) > wanted; }));
}

INSTANTIATE_TEST_SUITE_P(Songs, SongViewTest, testing::ValuesIn(kSongs),
                         [](const testing::TestParamInfo<SongCase>& info) {
                             return std::string(info.index == 0 ? "EmbeddedCover" : "CoverBesideTheFile");
                         });

}  // namespace
