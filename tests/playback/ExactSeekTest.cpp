// Seeks land on the asked moment: the first picture is the one whose span holds the target and the
// sound starts at the target's sample. Every picture of the fixture shows its own number and every
// sample its own index, so what arrives tells where it came from, whatever its time stamp says.
#include "tests/playback/GraphUnderTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace std::chrono_literals;

constexpr int64_t kFrameMs = 40;       // 25 pictures a second
constexpr int64_t kKeyFrameMs = 2000;  // a key frame every 2 s
constexpr int64_t kLastFrameMs = 7960;
constexpr int64_t kSamplesPerMs = 48;
constexpr int kPictureWidth = 64;

int64_t Ms(int64_t ms) { return ms * kUnitsPerMillisecond; }

// The number the picture shows: two luma levels across its first row (NV12 starts with luma).
int FrameShown(const LoggedSample& s)
{
    if (s.head.size() < size_t(kPictureWidth)) return -1;
    const auto digit = [](uint8_t level) { return int(std::lround((level - 8) / 16.0)); };
    return digit(s.head[0]) + 16 * digit(s.head[kPictureWidth - 1]);
}

// The fixture's sound at sample n, as the log turns it into float.
float SoundAt(int64_t n) { return float((n % 32768) - 16384) / 32768.0f; }

class ExactSeek : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g.Build(Fixture("exact_seek.mkv"))) << g.error;
        ASSERT_TRUE(g.parts.hasVideo && g.parts.hasAudio);
        g.parts.graph->SetDefaultSyncSource();
    }

    HRESULT SeekTo(int64_t ms)
    {
        int64_t target = Ms(ms);
        return g.parts.Seeking()->SetPositions(&target, AM_SEEKING_AbsolutePositioning, nullptr,
                                               AM_SEEKING_NoPositioning);
    }

    void Pause()
    {
        ASSERT_TRUE(SUCCEEDED(g.parts.Control()->Pause()));
        FILTER_STATE state;
        ASSERT_EQ(g.parts.Control()->GetState(10'000, &state), S_OK);
    }

    void Clear()
    {
        g.video.Clear();
        g.audio.Clear();
    }

    // The first sample of the segment that starts at `ms`, waiting for it.
    static LoggedSample FirstOfSegment(SampleLog& log, int64_t ms)
    {
        for (int tries = 0; tries < 100; ++tries) {
            const auto samples = log.Samples();
            const auto first = std::find_if(samples.begin(), samples.end(),
                                            [&](const LoggedSample& s) { return s.segmentStart == Ms(ms); });
            if (first != samples.end()) return *first;
            log.WaitForCount(samples.size() + 1, 100ms);
        }
        ADD_FAILURE() << "no sample of the segment at " << ms << " ms";
        return {};
    }

    // Both renderers start at `ms`: the picture whose span holds it, the sound at its sample.
    void ExpectStartsAt(int64_t ms)
    {
        const LoggedSample picture = FirstOfSegment(g.video, ms);
        EXPECT_EQ(FrameShown(picture), ms / kFrameMs) << "seek to " << ms;
        EXPECT_LE(picture.start, 0) << ms;
        EXPECT_GT(picture.stop, 0) << ms;

        const LoggedSample sound = FirstOfSegment(g.audio, ms);
        ASSERT_TRUE(sound.firstValue) << ms;
        EXPECT_EQ(*sound.firstValue, SoundAt(ms * kSamplesPerMs)) << "seek to " << ms;
        EXPECT_LE(std::abs(sound.start), kUnitsPerSecond / 48000 / 2 + 1) << ms;
    }

    int64_t PositionMs() const
    {
        int64_t position = 0;
        g.parts.Seeking()->GetCurrentPosition(&position);
        return position / kUnitsPerMillisecond;
    }

    Graph g;
};

// Targets: on a key frame, just after one, mid-picture, just before the next key frame, the last picture.
constexpr int64_t kTargets[] = {kKeyFrameMs, kKeyFrameMs + 1, 2530, 2 * kKeyFrameMs - 1, 5000 + 17, kLastFrameMs};

TEST_F(ExactSeek, WhilePausedShowsTheTargetsPictureAndSample)
{
    Pause();
    for (int64_t ms : kTargets) {
        Clear();
        ASSERT_EQ(SeekTo(ms), S_OK) << ms;
        ExpectStartsAt(ms);
        EXPECT_EQ(PositionMs(), ms);
    }
}

TEST_F(ExactSeek, WhileRunningPlaysOnFromTheTarget)
{
    ASSERT_TRUE(SUCCEEDED(g.parts.Control()->Run()));
    ASSERT_TRUE(g.video.WaitForCount(3, 10s));
    for (int64_t ms : {int64_t(3990), int64_t(1234), int64_t(6020)}) {
        ASSERT_EQ(SeekTo(ms), S_OK) << ms;
        EXPECT_GE(PositionMs(), ms);
        ExpectStartsAt(ms);
        // Then picture after picture, none skipped (a prerolled picture is logged again when drawn).
        ASSERT_TRUE(g.video.WaitForCount(g.video.Count() + 5, 10s));
        const auto samples = g.video.Samples();
        std::vector<int> shown;
        for (const LoggedSample& s : samples)
            if (s.segmentStart == Ms(ms) && !s.prerolled) shown.push_back(FrameShown(s));
        ASSERT_GE(shown.size(), 5u);
        for (size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i], shown[i - 1] + 1) << ms;
    }
}

// The paused steps of the keyboard: 50 ms each way moves one or two pictures, never back to a key frame.
TEST_F(ExactSeek, FiftyMillisecondStepsMoveOneOrTwoPictures)
{
    Pause();
    int64_t at = 3700;
    ASSERT_EQ(SeekTo(at), S_OK);
    int previous = FrameShown(FirstOfSegment(g.video, at));
    for (int64_t step : {50, 50, 50, 50, 50, -50, -50, -50, -50, -50, -50}) {
        at += step;
        Clear();
        ASSERT_EQ(SeekTo(PositionMs() + step), S_OK);
        const int shown = FrameShown(FirstOfSegment(g.video, at));
        EXPECT_EQ(shown, at / kFrameMs);
        EXPECT_GE(std::abs(shown - previous), 1) << at;
        EXPECT_LE(std::abs(shown - previous), 2) << at;
        previous = shown;
    }
}

// At twice the speed, where the decoder leaves pictures nothing refers to undecoded, seeks still
// land on their target; a new rate starts where playback stands, as exactly.
TEST_F(ExactSeek, AtAnotherRateSeeksAndRateChangesLandExactly)
{
    ASSERT_EQ(g.parts.Seeking()->SetRate(2.0), S_OK);
    Pause();
    // 2450 ms is picture 61, one that nothing refers to.
    for (int64_t ms : {kKeyFrameMs + 1, int64_t(2450), int64_t(5000 + 17), kLastFrameMs}) {
        Clear();
        ASSERT_EQ(SeekTo(ms), S_OK) << ms;
        ExpectStartsAt(ms);
    }
    Clear();
    ASSERT_EQ(SeekTo(2450), S_OK);
    ExpectStartsAt(2450);
    Clear();
    ASSERT_EQ(g.parts.Seeking()->SetRate(0.5), S_OK);
    ExpectStartsAt(2450);
    EXPECT_EQ(PositionMs(), 2450);
}

TEST_F(ExactSeek, FiftyRapidSeeksEndOnTheLastTarget)
{
    ASSERT_TRUE(SUCCEEDED(g.parts.Control()->Run()));
    for (int i = 0; i < 50; ++i) ASSERT_EQ(SeekTo((i * 397) % 7000), S_OK) << i;
    Clear();
    ASSERT_EQ(SeekTo(6500), S_OK);
    ExpectStartsAt(6500);
    int32_t code = 0;
    ASSERT_EQ(g.parts.Events()->WaitForCompletion(15'000, &code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    EXPECT_GE(g.video.Count(), 30u);  // the 1.5 s to the end at 25 pictures a second
}

}  // namespace
