// Subtitles drawn over the video by the renderer, read back from the window: embedded ASS, SubRip,
// PGS, DVB, DVD and MP4 timed text streams, side files in several encodings and a VobSub pair, the
// choice of what is shown, seeks, pauses and window sizes. The fixtures draw on black: red is the
// ASS track and the bitmap picture, green the SubRip track, white the side files and timed text.
#include "engine/PlaybackGraph.h"
#include "platform/dshow/ControlInterfaces.h"
#include "platform/dshow/sinks/NullRenderer.h"
#include "tests/video/TestWindow.h"
#include "video/Letterbox.h"
#include "video/VidRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

std::string Fixture(const std::string& name) { return std::string(std::getenv("ORBISK_FIXTURES")) + "/" + name; }

using PixelTest = std::function<bool(QColor)>;
const PixelTest kRed = [](QColor c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; };
const PixelTest kGreen = [](QColor c) { return c.green() > 180 && c.red() < 90 && c.blue() < 90; };
const PixelTest kWhite = [](QColor c) { return c.red() > 200 && c.green() > 200 && c.blue() > 200; };
const PixelTest kLit = [](QColor c) { return qGray(c.rgb()) > 60; };

// The pixels of `region` that pass `test`.
int Count(const QImage& shown, const QRect& region, const PixelTest& test)
{
    int count = 0;
    const QRect clipped = region & shown.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x) count += test(shown.pixelColor(x, y));
    return count;
}

// The rows holding a pixel that passes `test`, as first and last row (-1, -1 for none).
std::pair<int, int> RowsOf(const QImage& shown, const PixelTest& test)
{
    int first = -1, last = -1;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (test(shown.pixelColor(x, y))) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    return {first, last};
}

class SubtitleWindowTest : public testing::Test {
protected:
    TestWindow window{480, 270};
    ComPtr<TVideoRenderer> renderer = MakeCom<TVideoRenderer>(window.Handle());
    ComPtr<ISubtitleChoice> choice = renderer.As<ISubtitleChoice>();
    ComPtr<IBaseFilter> sound;  // the audio stream's renderer, when a test needs sound in the graph
    PlaybackGraph graph;

    // Builds the medium's graph with its subtitles on "SubIn" (the splitter's stream `subtitles`
    // when given) and cues it at `ms`.
    bool Open(const std::string& fixture, int ms, int subtitles = -1)
    {
        PlaybackGraphOptions options;
        options.videoRenderer = renderer;
        options.audioRenderer = sound;
        std::string error;
        if (!PlaybackGraph::Build(ORBISK_FILTERS_DIR, Fixture(fixture), options, &graph, &error)) {
            ADD_FAILURE() << error;
            return false;
        }
        ComPtr<IPin> subtitleOut, subIn;
        if (graph.splitter->FindPin("Subtitle", subtitleOut.Put()) == S_OK) {
            renderer->FindPin("SubIn", subIn.Put());
            if (graph.graph->Connect(subtitleOut.Get(), subIn.Get()) != S_OK) return false;
        }
        if (subtitles >= 0 && !SelectStream(subtitles)) return false;
        graph.graph->SetDefaultSyncSource();
        FILTER_STATE state{};
        return SUCCEEDED(graph.Control()->Pause()) && graph.Control()->GetState(3000, &state) == S_OK && SeekTo(ms);
    }

    // Seeks the paused graph; true once the frame there has come.
    bool SeekTo(int ms)
    {
        int64_t position = int64_t(ms) * 10'000;
        FILTER_STATE state{};
        return SUCCEEDED(graph.Seeking()->SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr,
                                                       AM_SEEKING_NoPositioning)) &&
               graph.Control()->GetState(3000, &state) == S_OK;
    }

    // Selects the splitter's stream `index` (0 video, then the subtitle tracks).
    bool SelectStream(int index)
    {
        const auto select = graph.splitter.As<IAMStreamSelect>();
        FILTER_STATE state{};
        return select && select->Enable(index, AMSTREAMSELECTENABLE_ENABLE) == S_OK &&
               graph.Control()->GetState(3000, &state) == S_OK;
    }

    // Waits until the window shows at least `atLeast` pixels passing `test` in `region`, or at
    // most `atMost`.
    bool Shows(const QRect& region, const PixelTest& test, int atLeast = 50)
    {
        return WaitUntil([&] { return Count(window.Grab(), region, test) >= atLeast; });
    }
    bool ShowsNone(const QRect& region, const PixelTest& test)
    {
        return WaitUntil([&] { return Count(window.Grab(), region, test) == 0; });
    }

    QRect Picture() const
    {
        const PictureRect r = LetterboxRect(window.Grab().width(), window.Grab().height(), 4.0 / 3.0);
        return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    // The fixtures' bitmap: a 160 x 40 block at (80, 180) of the 320 x 240 canvas, scaled onto
    // the picture.
    QRect BitmapBlock() const
    {
        const QRect picture = Picture();
        const double scale = picture.width() / 320.0;
        return QRect(picture.left() + int(80 * scale), picture.top() + int(180 * scale), int(160 * scale),
                     int(40 * scale));
    }
    QRect TopHalf() const { return Picture().adjusted(0, 0, 0, -Picture().height() / 2); }
    QRect BottomHalf() const { return Picture().adjusted(0, Picture().height() / 2, 0, 0); }

    void TearDown() override
    {
        if (graph.graph) graph.Control()->Stop();
    }
};

TEST_F(SubtitleWindowTest, AssTrackShowsAtItsTimesFollowsSeeksAndHides)
{
    ASSERT_TRUE(Open("subtitles.mkv", 1000, 1));
    choice->ShowSubtitleStream();
    EXPECT_TRUE(Shows(BottomHalf(), kRed)) << "the first line, at the bottom";
    EXPECT_EQ(Count(window.Grab(), TopHalf(), kRed), 0);

    ASSERT_TRUE(SeekTo(3000));
    EXPECT_TRUE(Shows(TopHalf(), kRed)) << "the second line, at the top";
    EXPECT_TRUE(ShowsNone(BottomHalf(), kRed)) << "the first line's time has passed";

    ASSERT_TRUE(SeekTo(200));
    EXPECT_TRUE(ShowsNone(window.Grab().rect(), kRed)) << "before the first line";

    ASSERT_TRUE(SeekTo(1000));
    ASSERT_TRUE(Shows(BottomHalf(), kRed));
    choice->ShowNoSubtitles();
    EXPECT_TRUE(ShowsNone(window.Grab().rect(), kRed));
    choice->ShowSubtitleStream();
    EXPECT_TRUE(Shows(BottomHalf(), kRed));
}

TEST_F(SubtitleWindowTest, TrackSwitchChangesTheLines)
{
    ASSERT_TRUE(Open("subtitles.mkv", 1000, 1));
    choice->ShowSubtitleStream();
    ASSERT_TRUE(Shows(BottomHalf(), kRed));
    ASSERT_TRUE(SelectStream(2));
    EXPECT_TRUE(Shows(window.Grab().rect(), kGreen, 20)) << "the SubRip track";
    EXPECT_TRUE(ShowsNone(window.Grab().rect(), kRed));
}

// The long line's one packet lies clusters before 10 s, where neither a seek nor the restart of
// every stream by an audio switch reads it again: the line must come from what was read before.
TEST_F(SubtitleWindowTest, ALineSpanningTheSeekPointShowsAfterASeekAndAnAudioSwitch)
{
    sound = TNullRenderer::ForAudio();
    ASSERT_TRUE(Open("long_line.mkv", 1500));
    choice->ShowSubtitleStream();
    ASSERT_TRUE(Shows(BottomHalf(), kGreen, 20)) << "the line, from 1 s to 20 s";
    ASSERT_TRUE(SeekTo(500));
    ASSERT_TRUE(ShowsNone(window.Grab().rect(), kGreen)) << "before the line";

    ASSERT_TRUE(SeekTo(10000));
    EXPECT_TRUE(Shows(BottomHalf(), kGreen, 20)) << "after a seek into the line";

    choice->ShowNoSubtitles();
    ASSERT_TRUE(ShowsNone(window.Grab().rect(), kGreen));
    ASSERT_TRUE(SelectStream(2));  // the second audio track: every stream restarts where playback is
    choice->ShowSubtitleStream();
    EXPECT_TRUE(Shows(BottomHalf(), kGreen, 20)) << "after the audio switch";
}

TEST_F(SubtitleWindowTest, PausedLineFollowsResizesAtTheWindowsResolution)
{
    ASSERT_TRUE(Open("subtitles.mkv", 1000, 1));
    choice->ShowSubtitleStream();
    ASSERT_TRUE(Shows(BottomHalf(), kRed));
    const auto [top, bottom] = RowsOf(window.Grab(), kRed);
    const int smallHeight = bottom - top + 1;

    window.Resize(960, 540);  // as full screen would be
    ASSERT_TRUE(WaitUntil([&] { return window.Grab().width() == 960; }));
    ASSERT_TRUE(Shows(BottomHalf(), kRed, 400)) << "the paused line is drawn again at the new size";
    const auto [bigTop, bigBottom] = RowsOf(window.Grab(), kRed);
    EXPECT_NEAR(bigBottom - bigTop + 1, 2 * smallHeight, 4) << "scaled with the window, not stretched from the video";
}

TEST_F(SubtitleWindowTest, SideFilesInEveryEncodingShowTheSameText)
{
    ASSERT_TRUE(Open("film.mkv", 1000));
    std::string error;
    ASSERT_EQ(choice->ShowSubtitleFile(Fixture("film.srt"), &error), S_OK) << error;
    ASSERT_TRUE(Shows(window.Grab().rect(), kWhite));
    WaitUntil([] { return false; }, 200);
    const QImage utf8 = window.Grab();
    for (const char* name : {"film.rus.srt", "film.bom.srt", "film.utf16.srt"}) {
        ASSERT_EQ(choice->ShowSubtitleFile(Fixture(name), &error), S_OK) << name << ": " << error;
        EXPECT_TRUE(WaitUntil([&] { return window.Grab() == utf8; })) << name << " shows other text than UTF-8";
    }
    choice->ShowNoSubtitles();
    EXPECT_TRUE(ShowsNone(window.Grab().rect(), kWhite));
}

// No such file is refused at once; a file that is no subtitles once read, in the background.
TEST_F(SubtitleWindowTest, UnreadableSideFileIsRefusedWithAReason)
{
    ASSERT_TRUE(Open("film.mkv", 1000));
    std::string error;
    EXPECT_EQ(choice->ShowSubtitleFile(Fixture("missing.srt"), &error), E_FAIL);
    EXPECT_EQ(error, subtitle_errors::kNoSuchFile);
    for (const char* name : {"broken.srt", "film.mkv"}) {
        ASSERT_EQ(choice->ShowSubtitleFile(Fixture(name), &error), S_OK) << name;
        std::vector<SubtitleFileFailure> failures;
        ASSERT_TRUE(WaitUntil([&] { return !(failures = choice->TakeSubtitleFileFailures()).empty(); })) << name;
        EXPECT_EQ(failures[0].path, Fixture(name));
        EXPECT_FALSE(failures[0].reason.empty()) << name;
        EXPECT_EQ(choice->ShowSubtitleFile(Fixture(name), &error), E_FAIL) << name << " is remembered as failed";
    }
}

TEST_F(SubtitleWindowTest, TextGoesIntoTheBottomBarOfALetterboxedPicture)
{
    window.Resize(320, 480);  // a 4:3 picture with bars above and below
    ASSERT_TRUE(WaitUntil([&] { return window.Grab().height() == 480; }));
    ASSERT_TRUE(Open("film.mkv", 1000));
    std::string error;
    ASSERT_EQ(choice->ShowSubtitleFile(Fixture("film.srt"), &error), S_OK) << error;
    const QRect bottomBar(0, Picture().bottom() + 1, 320, 480 - Picture().bottom() - 1);
    EXPECT_TRUE(Shows(bottomBar, kWhite, 20));
}

TEST_F(SubtitleWindowTest, PgsPictureShowsInThePictureAreaUntilCleared)
{
    ASSERT_TRUE(Open("pgs.mkv", 1000));
    choice->ShowSubtitleStream();
    const QRect block = BitmapBlock();
    const QRect inside = block.adjusted(3, 3, -3, -3);
    EXPECT_TRUE(Shows(inside, kRed, inside.width() * inside.height())) << "the whole block";
    EXPECT_EQ(Count(window.Grab(), TopHalf(), kRed), 0);
    EXPECT_EQ(Count(window.Grab(), QRect(block.left(), block.bottom() + 4, block.width(), 20), kRed), 0);
    ASSERT_TRUE(SeekTo(3000));
    EXPECT_TRUE(ShowsNone(window.Grab().rect(), kRed)) << "cleared at 2.5 s";
}

// The other bitmap formats and MP4 timed text, from the splitter's stream or from a file: the
// same red block as the PGS fixture (or a white line at the bottom) from 0.5 s to 2.5 s (the
// DVB block from 0 s to 2 s).
struct FormatCase {
    const char* format;
    const char* medium;
    const char* file;  // shown instead of the medium's stream when given
    bool bitmap;       // the red block, else a white line in the bottom half
    int cueMs;         // a time the line is shown at
};

void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.format; }

class SubtitleFormatTest : public SubtitleWindowTest, public testing::WithParamInterface<FormatCase> {};

TEST_P(SubtitleFormatTest, ShowsWhereExpectedUntilItsEnd)
{
    const FormatCase& c = GetParam();
    ASSERT_TRUE(Open(c.medium, c.cueMs, c.file ? -1 : 1));
    if (c.file) {
        std::string error;
        ASSERT_EQ(choice->ShowSubtitleFile(Fixture(c.file), &error), S_OK) << error;
    } else {
        choice->ShowSubtitleStream();
    }
    if (c.bitmap) {
        const QRect block = BitmapBlock();
        const QRect inside = block.adjusted(3, 3, -3, -3);
        EXPECT_TRUE(Shows(inside, kRed, inside.width() * inside.height())) << "the whole block";
        EXPECT_EQ(Count(window.Grab(), TopHalf(), kRed), 0);
        EXPECT_EQ(Count(window.Grab(), QRect(block.left(), block.bottom() + 4, block.width(), 20), kRed), 0);
    } else {
        EXPECT_TRUE(Shows(BottomHalf(), kWhite, 20)) << "the line at the bottom";
        EXPECT_EQ(Count(window.Grab(), TopHalf(), kWhite), 0);
    }
    ASSERT_TRUE(SeekTo(3000));
    EXPECT_TRUE(ShowsNone(window.Grab().rect(), c.bitmap ? kRed : kWhite)) << "gone after 2.5 s";
}

INSTANTIATE_TEST_SUITE_P(Formats, SubtitleFormatTest,
                         testing::Values(FormatCase{"DvbInMpegTs", "dvb.ts", nullptr, true, 0},
                                         FormatCase{"DvdInMatroska", "dvd.mkv", nullptr, true, 1000},
                                         FormatCase{"VobSubByItsIndex", "film.mkv", "red.idx", true, 1000},
                                         FormatCase{"VobSubByItsPictures", "film.mkv", "red.sub", true, 1000},
                                         FormatCase{"Mp4TimedText", "mov_text.mp4", nullptr, false, 1000}),
                         [](const auto& info) { return std::string(info.param.format); });

}  // namespace
