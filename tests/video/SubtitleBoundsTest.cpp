// What a subtitle file may cost: sizes past any real script are bounded before libass sees them,
// a script slow to render never holds a draw, crowds of lines are cut, and files are read while
// the caller goes on.
#include "video/subtitles/AssLimits.h"
#include "video/subtitles/SubtitleErrors.h"
#include "video/subtitles/SubtitlePlayer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Full HD geometry, with all three sizes 1920x1080, used for every Compose here.
const OverlayGeometry kFullHd{QSize(1920, 1080), QRect(0, 0, 1920, 1080), QSize(1920, 1080)};

// A minimal script header: a 1920x1080 play resolution, one Default style of 48-point white text,
// and the Events format each Dialogue line follows.
const char kHeader[] =
    "[Script Info]\nScriptType: v4.00+\nPlayResX: 1920\nPlayResY: 1080\n\n[V4+ Styles]\n"
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, "
    "Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, "
    "MarginR, MarginV, Encoding\n"
    "Style: Default,DejaVu Sans,48,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,2,2,10,10,"
    "10,1\n\n[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";

std::string Script(int lines, const std::string& text)
{
    std::ostringstream script;
    script << kHeader;
    // Every line runs from 0 to 10 s and ends with its index, so no two texts are equal; Script(2,
    // "x") gives lines ending x0 and x1.
    for (int i = 0; i < lines; ++i) script << "Dialogue: 0,0:00:00.00,0:00:10.00,Default,,0,0,0,," << text << i << "\n";
    return script.str();
}

// The peak resident memory of the process so far, in megabytes.
long PeakMegabytes()
{
    // On Linux, VmHWM is the resident high-water mark in kB; it is divided by 1024 to give
    // megabytes, and the function returns 0 when the field is absent.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6)) / 1024;
    return 0;
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::seconds limit)
{
    // Polls every 10 ms until the deadline.
    for (const auto deadline = Clock::now() + limit; Clock::now() < deadline;) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last check after the deadline, so a condition met right at the end still counts.
    return condition();
}

TEST(AssLimits, SizesPastAnyRealScriptAreBoundedAndTheRestKeptByteForByte)
{
    // The canvas comes from PlayResX and PlayResY in the header.
    const AssCanvas canvas = ReadAssCanvas(kHeader);
    ASSERT_EQ(canvas.width, 1920);
    ASSERT_EQ(canvas.height, 1080);
    // The expected bounds in these cases are: font sizes 540, scales 200, borders and shadows ±54,
    // and drawing coordinates 3840. Under \p3 the coordinate bound is 15360, and under an iclip
    // scale of 2 it is 7680.
    const struct {
        const char* line;
        const char* limited;  // null: kept as it is
    } cases[] = {
        {"0,0,Default,,0,0,0,,{\\fs48\\fscx120\\bord2\\shad-3\\blur4}Normal line 20000", nullptr},
        {"0,0,Default,,0,0,0,,{\\fsp10000\\fnArial 9000}Spacing and a font's name", nullptr},
        {"0,0,Default,,0,0,0,,{\\clip(10,20,30000,40)}A rectangle clip", nullptr},
        {"0,0,Default,,0,0,0,,{\\fs10000\\blur100}Big", "0,0,Default,,0,0,0,,{\\fs540\\blur100}Big"},
        {"0,0,Default,,0,0,0,,{\\fs1e9}x", "0,0,Default,,0,0,0,,{\\fs540}x"},
        // libass reads "1e999", then skips "e9": the bound number must not run on into it.
        {"0,0,Default,,0,0,0,,{\\p1}m 0 0 l 1e999e9 5{\\p0}", "0,0,Default,,0,0,0,,{\\p1}m 0 0 l 3840 e9 5{\\p0}"},
        {"0,0,Default,,0,0,0,,{\\p1}m 0 0 l 2+99999{\\p0}", "0,0,Default,,0,0,0,,{\\p1}m 0 0 l 2 3840{\\p0}"},
        {"0,0,Default,,0,0,0,,{\\p1}m 0 0 l .5e.5e9{\\p0}", "0,0,Default,,0,0,0,,{\\p1}m 0 0 l .5e 3840{\\p0}"},
        {"0,0,Default,,0,0,0,,{\\fscx5000\\fscy300}x", "0,0,Default,,0,0,0,,{\\fscx200\\fscy200}x"},
        {"0,0,Default,,0,0,0,,{\\bord500\\xshad-900}x", "0,0,Default,,0,0,0,,{\\bord54\\xshad-54}x"},
        {"0,0,Default,,0,0,0,,{\\t(0,1000,\\fs9000)}x", "0,0,Default,,0,0,0,,{\\t(0,1000,\\fs540)}x"},
        {"0,0,Default,,0,0,0,,{\\p1}m 0 0 l 20000 0 20000 -20000{\\p0}20000",
         "0,0,Default,,0,0,0,,{\\p1}m 0 0 l 3840 0 3840 -3840{\\p0}20000"},
        {"0,0,Default,,0,0,0,,{\\p3}m 0 0 l 20000 0{\\p0}", "0,0,Default,,0,0,0,,{\\p3}m 0 0 l 15360 0{\\p0}"},
        {"0,0,Default,,0,0,0,,{\\clip(m 0 0 l 99999 0 99999 99999)}x",
         "0,0,Default,,0,0,0,,{\\clip(m 0 0 l 3840 0 3840 3840)}x"},
        {"0,0,Default,,0,0,0,,{\\iclip(2, m 0 0 l 99999 0)}x", "0,0,Default,,0,0,0,,{\\iclip(2, m 0 0 l 7680 0)}x"},
    };
    // A null limited means the line must come back unchanged.
    for (const auto& c : cases) EXPECT_EQ(LimitAssEvent(c.line, canvas), c.limited ? c.limited : c.line) << c.line;

    const std::string styles =
        "[V4+ Styles]\nFormat: Name, Fontname, Fontsize, ScaleX, ScaleY, Outline, Shadow\n"
        "Style: Huge,Arial,10000,500,100,300,-300\r\nStyle: Plain,Arial,48,100,100,2,2\n";
    EXPECT_EQ(LimitAssHeader(styles, canvas),
              "[V4+ Styles]\nFormat: Name, Fontname, Fontsize, ScaleX, ScaleY, Outline, Shadow\n"
              "Style: Huge,Arial,540,200,100,54,-54\r\nStyle: Plain,Arial,48,100,100,2,2\n");
    // The leading tab, the trailing space and the CRLF survive; only the size field changes.
    EXPECT_EQ(LimitAssHeader("\tStyle: Indented,Arial,9999 \r\n", canvas), "\tStyle: Indented,Arial,540 \r\n")
        << "what surrounds a style is kept";
    // Without PlayResX the width follows from PlayResY at 4:3, so 720 gives 960.
    EXPECT_EQ(ReadAssCanvas("[Script Info]\nPlayResY: 720\n").width, 960) << "libass's rule for a missing width";
}

// Twenty lines of 10,000-pixel blurred glyphs took libass 15 s and 2.5 GB for each frame, with
// the window waiting on it.
TEST(SubtitleBounds, AScriptSlowToRenderNeverHoldsADraw)
{
    QTemporaryDir folder;
    const std::string path = folder.filePath("huge.ass").toStdString();
    std::ofstream(path) << Script(20, "{\\fs10000\\blur100}Line WWW ");
    SubtitlePlayer player;
    player.SetVideoShown(true);
    // 1 s, inside every line's 0 to 10 s span.
    player.SetTime(10'000'000);
    std::string error;
    ASSERT_TRUE(player.ShowFile(path, &error)) << error;
    // Files are read in the background, so composing waits until reading ends.
    ASSERT_TRUE(WaitFor([&] { return !player.ReadingFiles(); }, std::chrono::seconds(30)));

    std::chrono::milliseconds longest{0};
    // Compose is polled for up to two minutes. Each call is timed and the longest kept, while a
    // null or empty overlay means the lines are not drawn yet.
    const bool drawn = WaitFor(
        [&] {
            const auto start = Clock::now();
            const SubtitleOverlay* overlay = player.Compose(kFullHd);
            longest = std::max(longest, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start));
            return overlay && !overlay->Empty();
        },
        std::chrono::seconds(120));
    EXPECT_TRUE(drawn);
    // Every single Compose must return within a second, even though this script renders far more
    // slowly.
    EXPECT_LT(longest.count(), 1000) << "a draw waited for libass";
    // The peak covers the whole test process, not only this script.
    EXPECT_LT(PeakMegabytes(), 1200);
}

// Past a thousand lines at once the rest are not drawn: these come last and stand apart.
TEST(SubtitleBounds, ACrowdOfLinesIsCut)
{
    QTemporaryDir folder;
    const std::string path = folder.filePath("crowd.ass").toStdString();
    // A thousand lines at y 100 come first, then two hundred more at y 900. Any drawing below 800
    // therefore comes from a line past the thousandth.
    std::string script = Script(1000, "{\\an7\\pos(100,100)}Line ");
    for (int i = 0; i < 200; ++i)
        script += "Dialogue: 0,0:00:00.00,0:00:10.00,Default,,0,0,0,,{\\an7\\pos(100,900)}Later\n";
    std::ofstream(path) << script;
    SubtitlePlayer player;
    // A generous draw budget, so that any cut seen here comes from the count of lines.
    player.SetDrawBudget(std::chrono::seconds(60));
    player.SetVideoShown(true);
    player.SetTime(10'000'000);
    std::string error;
    ASSERT_TRUE(player.ShowFile(path, &error)) << error;
    ASSERT_TRUE(WaitFor([&] { return !player.ReadingFiles(); }, std::chrono::seconds(30)));
    const SubtitleOverlay* overlay = player.Compose(kFullHd);
    ASSERT_TRUE(overlay);
    const QRect drawn = overlay->DrawnBounds();
    EXPECT_FALSE(drawn.isEmpty());
    EXPECT_LT(drawn.bottom(), 800) << "a line past the thousandth was drawn";
}

// A large file is read on a thread of its own: the caller goes on at once; one past the bound is
// refused with its reason.
TEST(SubtitleBounds, FilesAreReadWhileTheCallerGoesOn)
{
    QTemporaryDir folder;
    const auto write = [&](const char* name, int lines) {
        const std::string path = folder.filePath(name).toStdString();
        std::ofstream file(path);
        for (int i = 0; i < lines; ++i)
            file << i + 1 << "\n00:00:0" << i % 10 << ",000 --> 00:00:0" << i % 10
                 << ",500\nA line of text that fills a row of the file.\n\n";
        return path;
    };
    const std::string large = write("large.srt", 180'000);  // about 14 MB
    // A third more cues than the large file, enough to pass the size bound.
    const std::string tooLarge = write("too-large.srt", 240'000);
    SubtitlePlayer player;
    player.SetVideoShown(true);
    std::string error;
    ASSERT_TRUE(player.ShowFile(large, &error)) << error;
    // Still reading right after ShowFile returns shows that the read runs on another thread.
    EXPECT_TRUE(player.ReadingFiles()) << "the file was read before ShowFile returned";
    EXPECT_EQ(player.Shown(), SubtitlePlayer::Source::File);
    ASSERT_TRUE(WaitFor([&] { return !player.ReadingFiles(); }, std::chrono::seconds(120)));
    EXPECT_TRUE(player.TakeFileFailures().empty());

    // The refusal comes from the background read, so ShowFile itself still succeeds.
    ASSERT_TRUE(player.ShowFile(tooLarge, &error)) << error;
    ASSERT_TRUE(WaitFor([&] { return player.TakeFailureNews(); }, std::chrono::seconds(30)));
    const std::vector<SubtitleFileFailure> failures = player.TakeFileFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].path, tooLarge);
    EXPECT_EQ(failures[0].reason, subtitle_errors::kTooLarge);
    // Showing the same path again fails at once with the remembered reason.
    EXPECT_FALSE(player.ShowFile(tooLarge, &error)) << "a failure is remembered for the medium";
    EXPECT_EQ(error, subtitle_errors::kTooLarge);
}

}  // namespace
