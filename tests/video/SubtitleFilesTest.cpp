// Subtitle files without a window: which files count as a medium's side files, the encodings of
// text files, and each text format read and drawn into the overlay at its times; a stream's text
// lines through seeks.
#include "filters/common/CodecFormat.h"
#include "filters/decoding/FfmpegHandles.h"
#include "video/subtitles/SideFiles.h"
#include "video/subtitles/SubtitleErrors.h"
#include "video/subtitles/SubtitleFile.h"
#include "video/subtitles/SubtitlePlayer.h"
#include "video/subtitles/TextEncoding.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class TempFolder {
public:
    TempFolder() : path_(fs::temp_directory_path() / ("orbisk-subtitles-" + std::to_string(::getpid())))
    {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() { fs::remove_all(path_); }
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
        return (path_ / name).string();
    }
    std::string Path(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

TEST(SideFiles, SameBaseNameWithAnOptionalLanguagePart)
{
    TempFolder folder;
    for (const char* name :
         {"film.mkv", "film.srt", "film.rus.srt", "film.en.ass", "film.vtt", "film.idx", "film.sub", "film.txt",
          "film2.srt", "filmx.srt", "film.part.two.srt", "other.srt", "film.1.srt", "film.eng.forced.srt",
          "film.pt-BR.srt", "film.en.SDH.forced.ass", "film.eng.two.srt", "film..srt", "film.eng..srt"})
        folder.Write(name, "x");
    const std::vector<std::string> expected = {folder.Path("film.1.srt"),   folder.Path("film.en.SDH.forced.ass"),
                                               folder.Path("film.en.ass"),  folder.Path("film.eng.forced.srt"),
                                               folder.Path("film.idx"),     folder.Path("film.pt-BR.srt"),
                                               folder.Path("film.rus.srt"), folder.Path("film.srt"),
                                               folder.Path("film.vtt")};
    EXPECT_EQ(FindSideSubtitles(folder.Path("film.mkv")), expected);
    EXPECT_TRUE(FindSideSubtitles("https://example.invalid/film.mkv").empty());
    EXPECT_TRUE(FindSideSubtitles(folder.Path("missing.mkv")).empty());
}

TEST(SideFiles, SubtitleExtensions)
{
    for (const char* name : {"a.srt", "a.SRT", "a.ass", "a.ssa", "a.vtt", "a.sub", "a.idx"})
        EXPECT_TRUE(IsSubtitleFileName(name)) << name;
    for (const char* name : {"a.mkv", "a.txt", "srt", "a.srt.mkv"}) EXPECT_FALSE(IsSubtitleFileName(name)) << name;
}

TEST(TextEncoding, ByteOrderMarksAndDetectedCodePages)
{
    const std::string russian = "Съешь же ещё этих мягких французских булок, да выпей чаю. В чащах юга жил бы цитрус.";
    // The same text in Windows-1251 and UTF-16, as iconv would write it.
    std::string cp1251, utf16le, utf16be;
    for (char32_t c :
         std::u32string(U"Съешь же ещё этих мягких французских булок, да выпей чаю. В чащах юга жил бы цитрус.")) {
        const char32_t cyrillic = c >= 0x410 && c <= 0x44F ? c - 0x410 + 0xC0 : c == U'ё' ? 0xB8 : c;
        cp1251 += char(cyrillic);
        utf16le += {char(c & 0xFF), char(c >> 8)};
        utf16be += {char(c >> 8), char(c & 0xFF)};
    }
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"UTF-8", russian},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + russian},
        {"UTF-16LE", "\xFF\xFE" + utf16le},
        {"UTF-16BE", "\xFE\xFF" + utf16be},
        {"Windows-1251", cp1251},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto text = SubtitleTextToUtf8(c.bytes, &error);
        ASSERT_TRUE(text) << c.name << ": " << error;
        EXPECT_EQ(*text, russian) << c.name;
    }
    std::string error;
    EXPECT_EQ(SubtitleTextToUtf8("plain ASCII", &error).value_or(""), "plain ASCII");
}

// UTF-8 ends at U+10FFFF; iconv lets longer and larger forms through, which libass and the
// windows would take for text.
TEST(TextEncoding, CodePointsPastUnicodeAreInvalidText)
{
    for (const std::string bytes : {"\xF6\xBB\xBF\xBB", "\xEF\xBB\xBFline \xF4\x90\x80\x80",
                                    "line \xF8\x88\x80\x80\x80", "\xEF\xBB\xBF\xFD\xBF\xBF\xBF\xBF\xBF"}) {
        std::string error;
        EXPECT_FALSE(SubtitleTextToUtf8(bytes, &error)) << bytes;
        EXPECT_EQ(error, subtitle_errors::kInvalidText) << bytes;
    }
    std::string error;
    EXPECT_EQ(SubtitleTextToUtf8("\xEF\xBB\xBFlast \xF4\x8F\xBF\xBF", &error).value_or(""), "last \xF4\x8F\xBF\xBF")
        << "U+10FFFF is still Unicode";
}

// A 640 x 360 window around a 4:3 picture of 320 x 240.
const OverlayGeometry kGeometry{QSize(640, 360), QRect(80, 0, 480, 360), QSize(320, 240)};

// Shows the file once read, each draw waiting for its picture: these tests look at what is drawn,
// not when.
bool ShowRead(SubtitlePlayer& player, const std::string& path, std::string* error)
{
    player.SetDrawBudget(std::chrono::seconds(30));
    if (!player.ShowFile(path, error)) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (player.ReadingFiles() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::vector<SubtitleFileFailure> failures = player.TakeFileFailures();
    if (!failures.empty()) *error = failures.front().reason;
    return failures.empty() && !player.ReadingFiles();
}

// Whether the overlay holds any drawn pixel at `ms`.
bool DrawsAt(SubtitlePlayer& player, int64_t ms)
{
    player.SetTime(ms * 10000);
    SubtitleOverlay* overlay = player.Compose(kGeometry);
    return overlay && !overlay->Empty();
}

TEST(SubtitleFiles, EachTextFormatIsDrawnAtItsTimes)
{
    TempFolder folder;
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"a.srt", "1\n00:00:01,000 --> 00:00:02,000\nSubRip\n"},
        {"a.vtt", "WEBVTT\n\n00:00:01.000 --> 00:00:02.000\nWebVTT\n"},
        {"a.ass",
         "[Script Info]\nScriptType: v4.00+\n\n[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour, "
         "SecondaryColour, OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, "
         "Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n"
         "Style: Default,DejaVu Sans,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,1,"
         "0,2,10,10,10,1\n\n[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, "
         "Effect, Text\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,ASS\n"},
        // MicroDVD counts frames; the first line gives the rate (and its probe wants three lines).
        {"a.sub", "{1}{1}25.000\n{25}{50}MicroDVD\n{100}{125}Later\n"},
    };
    for (const auto& c : cases) {
        SubtitlePlayer player;
        player.SetVideoShown(true);
        std::string error;
        ASSERT_TRUE(ShowRead(player, folder.Write(c.name, c.text), &error)) << c.name << ": " << error;
        EXPECT_FALSE(DrawsAt(player, 500)) << c.name;
        EXPECT_TRUE(DrawsAt(player, 1500)) << c.name;
        EXPECT_FALSE(DrawsAt(player, 2500)) << c.name;
    }
}

// An archive can unpack a FIFO as film.sub: the VobSub reader opens that file beside the index
// itself, and an open() of a FIFO waits for a writer for good.
TEST(SubtitleFiles, VobSubPicturesThatAreNoRegularFileAreRefusedAtOnce)
{
    TempFolder folder;
    const std::string index = folder.Write("film.idx", "# VobSub index file, v7\nsize: 720x480\nid: en, index: 0\n");
    const std::string pictures = folder.Path("film.sub");
    ASSERT_EQ(::mkfifo(pictures.c_str(), 0600), 0);
    auto load = std::async(std::launch::async, [&index] {
        std::string error;
        return LoadSubtitleFile(index, &error) ? std::string("loaded") : error;
    });
    if (load.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        ::close(::open(pictures.c_str(), O_WRONLY));  // a writer that comes and goes frees the reader
        FAIL() << "the load still waited on the FIFO after 10 s";
    }
    EXPECT_EQ(load.get(), subtitle_errors::kCannotRead);
}

TEST(SubtitleFiles, NothingDrawnWhenHiddenOrUnderABuiltInPicture)
{
    TempFolder folder;
    SubtitlePlayer player;
    std::string error;
    ASSERT_TRUE(ShowRead(player, folder.Write("a.srt", "1\n00:00:00,000 --> 00:00:05,000\nLine\n"), &error)) << error;
    player.SetVideoShown(true);
    EXPECT_TRUE(DrawsAt(player, 1000));
    player.SetVideoShown(false);
    EXPECT_FALSE(DrawsAt(player, 1000)) << "the black or splash picture";
    player.SetVideoShown(true);
    player.ShowNothing();
    EXPECT_FALSE(DrawsAt(player, 1000));
}

// A seek flushes the stream: a line that began before the seek point still shows after it, the
// lines after the flush (which the decoder numbers from zero again) are all kept, and a line read
// again after a seek back is drawn once, not twice.
TEST(SubtitleStream, TextLinesOutliveSeeksAndAreKeptOnce)
{
    SubtitlePlayer player;
    player.SetDrawBudget(std::chrono::seconds(30));
    player.SetVideoShown(true);
    const ParametersPtr params = MakeParameters();
    params->codec_type = AVMEDIA_TYPE_SUBTITLE;
    params->codec_id = AV_CODEC_ID_SUBRIP;
    ASSERT_TRUE(player.SetStreamFormat(MediaTypeFromCodecParameters(*params, {0, 1}), {}));
    player.ShowStream();
    const auto receive = [&](const std::string& text, int64_t fromMs, int64_t toMs) {
        player.ReceiveStream(reinterpret_cast<const uint8_t*>(text.data()), int(text.size()), fromMs * 10000,
                             toMs * 10000);
    };
    const auto boundsAt = [&](int64_t ms) {
        player.SetTime(ms * 10000);
        const SubtitleOverlay* overlay = player.Compose(kGeometry);
        return overlay ? overlay->DrawnBounds() : QRect();
    };

    receive("Long line", 1000, 20000);
    const QRect once = boundsAt(10000);
    ASSERT_FALSE(once.isEmpty());

    player.FlushStream();  // to 10 s: the long line's packet lies before, and does not come again
    EXPECT_EQ(boundsAt(10000), once);
    receive("Later line", 30000, 31000);
    EXPECT_FALSE(boundsAt(30500).isEmpty()) << "the first line after the flush";

    player.FlushStream();  // back to the start: the long line is read again
    receive("Long line", 1000, 20000);
    EXPECT_EQ(boundsAt(10000), once) << "one line, not two stacked";
}

TEST(SubtitleOverlay, OnlyChangedRectanglesAreReported)
{
    TempFolder folder;
    SubtitlePlayer player;
    std::string error;
    ASSERT_TRUE(ShowRead(player, folder.Write("a.srt", "1\n00:00:01,000 --> 00:00:03,000\nLine\n"), &error)) << error;
    player.SetVideoShown(true);
    player.SetTime(0);
    ASSERT_TRUE(player.Compose(kGeometry));
    EXPECT_EQ(player.Compose(kGeometry)->TakeChanges().size(), 1u) << "the first picture as a whole";
    EXPECT_EQ(player.Compose(kGeometry), nullptr) << "nothing shown, nothing changed";
    player.SetTime(15'000'000);
    SubtitleOverlay* overlay = player.Compose(kGeometry);
    ASSERT_TRUE(overlay);
    const std::vector<QRect> changes = overlay->TakeChanges();
    ASSERT_FALSE(changes.empty());
    for (const QRect& rect : changes) EXPECT_LT(rect.height(), 120) << "the line, not the window";
    player.SetTime(20'000'000);
    overlay = player.Compose(kGeometry);
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->TakeChanges().empty()) << "the same line at another time is the same picture";
}

}  // namespace
