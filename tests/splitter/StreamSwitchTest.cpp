// Switching the audio track while streaming: the other track's samples follow the switch.
#include "Fixtures.h"
#include "SplitterBench.h"
#include "TonePitch.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace std::chrono_literals;

constexpr auto kStreamTimeout = 20s;
constexpr REFERENCE_TIME kHalfSecond = 5'000'000;
constexpr int32_t kRussianEntry = 1;  // 440 Hz
constexpr int32_t kEnglishEntry = 2;  // 1000 Hz

AM_MEDIA_TYPE EntryType(IAMStreamSelect& select, int32_t index)
{
    AM_MEDIA_TYPE type;
    select.Info(index, &type, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    return type;
}

TEST(SplitterStreamSwitch, EnableSwitchesTheAudioTrackWhileRunning)
{
    HRESULT hr;
    SinkBench bench(
        LoadSplitter(FixturePath("tracks.mkv"), &hr, [](ILAVFSettings& s) { s.SetPreferredLanguages("rus"); }),
        {"Video", "Audio"});
    ASSERT_EQ(hr, S_OK);
    SampleSink& audio = bench.Sink("Audio");
    audio.HoldAfter(40);
    ASSERT_EQ(bench.Run(), S_OK);
    ASSERT_TRUE(audio.WaitFor([](const SampleSink& s) { return s.samples.size() >= 40; }, kStreamTimeout));

    auto select = bench.Get<IAMStreamSelect>();
    const auto before = audio.Samples();
    const REFERENCE_TIME switchedAt = *before.back().start;
    ASSERT_EQ(select->Enable(kEnglishEntry, AMSTREAMSELECTENABLE_ENABLE), S_OK);
    audio.ReleaseHold();
    ASSERT_TRUE(bench.WaitForEndOfStream(kStreamTimeout));
    bench.Stop();

    uint32_t flags = 0;
    select->Info(kEnglishEntry, nullptr, &flags, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(flags & AMSTREAMSELECTINFO_ENABLED);

    std::vector<ReceivedSample> after;
    for (const ReceivedSample& s : audio.Samples())
        if (s.flushes > 0) after.push_back(s);
    ASSERT_GT(after.size(), 20u);
    EXPECT_TRUE(after.front().discontinuity);
    // The new track takes over where the old one was, on the same timeline: the segment goes on,
    // and the packets before that point come as preroll, for the decoder to get going.
    EXPECT_EQ(*audio.segmentStart, 0);
    EXPECT_LE(*after.front().start, switchedAt);
    const auto takeOver = std::find_if(after.begin(), after.end(), [](const ReceivedSample& s) { return !s.preroll; });
    ASSERT_NE(takeOver, after.end());
    // Where the pin's last delivery ended; the held sample may lie one packet beyond.
    EXPECT_LE(*takeOver->start, switchedAt);
    EXPECT_GT(*takeOver->stop, switchedAt - kHalfSecond / 10);
    for (auto s = after.begin(); s != takeOver; ++s) EXPECT_LE(*s->stop, switchedAt);
    if (after.front().newType) {
        EXPECT_EQ(*after.front().newType, EntryType(*select, kEnglishEntry));
    }

    EXPECT_NEAR(TonePitch(EntryType(*select, kRussianEntry), before), 440, 20);
    EXPECT_NEAR(TonePitch(EntryType(*select, kEnglishEntry), after), 1000, 30);
}

// A subtitle stream's last packet may lie long before where playback is: a switch without a
// clock resumes where the picture is, not at that packet.
TEST(SplitterStreamSwitch, SubtitleSwitchRestartsWhereThePictureIs)
{
    HRESULT hr;
    const auto russian = [](ILAVFSettings& s) { s.SetPreferredLanguages("rus"); };
    SinkBench bench(LoadSplitter(FixturePath("subtitles.mkv"), &hr, russian), {"Video", "Subtitle"});
    ASSERT_EQ(hr, S_OK);
    SampleSink& video = bench.Sink("Video");
    SampleSink& subtitles = bench.Sink("Subtitle");
    video.HoldAfter(50);  // 2 s of picture
    ASSERT_EQ(bench.Run(), S_OK);
    ASSERT_TRUE(video.WaitFor([](const SampleSink& s) { return s.samples.size() >= 50; }, kStreamTimeout));
    ASSERT_TRUE(subtitles.WaitFor([](const SampleSink& s) { return !s.samples.empty(); }, kStreamTimeout));
    ASSERT_LT(*subtitles.Samples().back().start, kHalfSecond * 2) << "the SubRip line at 0.5 s";
    const REFERENCE_TIME pictureAt = *video.Samples().back().start;

    ASSERT_EQ(bench.Get<IAMStreamSelect>()->Enable(1, AMSTREAMSELECTENABLE_ENABLE), S_OK);  // the ASS track
    video.ReleaseHold();
    const auto shown = [](const ReceivedSample& s) { return s.flushes > 0 && !s.preroll; };
    ASSERT_TRUE(subtitles.WaitFor(
        [&](const SampleSink& s) { return std::any_of(s.samples.begin(), s.samples.end(), shown); }, kStreamTimeout));
    bench.Stop();
    for (const ReceivedSample& s : subtitles.Samples())
        if (s.flushes > 0) EXPECT_EQ(s.preroll, *s.stop <= pictureAt) << *s.start;
}

}  // namespace
