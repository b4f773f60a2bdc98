// Samples through the output pins: times, flags, end of stream, seeking, stopping a stalled source.
#include "Fixtures.h"
#include "SplitterBench.h"
#include "tests/support/StallingServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Upper bound for every wait on streaming, whether for the end of stream or for a sample count, so
// that a stall fails the test instead of hanging it.
constexpr auto kStreamTimeout = 20s;
constexpr REFERENCE_TIME kSecond = kUnitsPerSecond;

// Keeps, in order, the samples delivered after at least `flushes` flushes of the sink; with 1,
// that is everything after the first seek's or rate change's flush.
std::vector<ReceivedSample> AfterFlush(const SampleSink& sink, int flushes)
{
    std::vector<ReceivedSample> after;
    for (const ReceivedSample& s : sink.samples)
        if (s.flushes >= flushes) after.push_back(s);
    return after;
}

// Plays each fixture to its end and checks every output pin. Each pin must give a non-empty run
// that opens with a discontinuity in a segment starting at 0. Payloads must be non-empty, times
// must never go back, and stops must not come before starts.
TEST(SplitterStreaming, EveryPinDeliversRisingTimesAndEnds)
{
    for (const char* file : {"h264_aac.mp4", "tracks.mkv", "truncated.mkv", "hevc.mkv", "vp9_opus.webm", "mpeg2.ts",
                             "restarted.ts", "mpeg4_mp3.avi", "audio.flac", "audio.mp3", "pcm_s16.wav"}) {
        SCOPED_TRACE(file);
        HRESULT hr;
        SinkBench bench(LoadSplitter(FixturePath(file), &hr));
        ASSERT_EQ(hr, S_OK);
        ASSERT_EQ(bench.Run(), S_OK);
        ASSERT_TRUE(bench.WaitForEndOfStream(kStreamTimeout));
        bench.Stop();
        for (const auto& [id, sink] : bench.Sinks()) {
            SCOPED_TRACE(id);
            const auto samples = sink->Samples();
            ASSERT_FALSE(samples.empty());
            // Nothing has been seeked yet, so each pin's first sample carries the discontinuity
            // flag and its segment starts at 0.
            EXPECT_TRUE(samples.front().discontinuity);
            EXPECT_EQ(sink->segmentStart, 0);
            if (id == "Video") {
                // A video run has to start on a sync sample.
                EXPECT_TRUE(samples.front().sync);
            }
            // Kept apart because video is checked on decode times and the other pins on start
            // times; each stays unset until the first sample that carries the checked time.
            std::optional<REFERENCE_TIME> lastStart, lastDecode;
            for (const ReceivedSample& s : samples) {
                EXPECT_FALSE(s.data.empty());
                // Video may be reordered: its decode times rise; everything else rises in start time.
                if (id == "Video" && s.mediaStart) {
                    if (lastDecode) {
                        EXPECT_GE(*s.mediaStart, *lastDecode);
                    }
                    lastDecode = s.mediaStart;
                } else if (id != "Video" && s.start) {
                    if (lastStart) {
                        EXPECT_GE(*s.start, *lastStart);
                    }
                    lastStart = s.start;
                }
                // This check applies to every pin, video included, whenever both times are set.
                if (s.start && s.stop) {
                    EXPECT_GE(*s.stop, *s.start);
                }
            }
            // At least one sample must have carried the checked time, or the ordering check above
            // would pass without checking anything.
            EXPECT_TRUE(lastStart || lastDecode);
        }
    }
}

// Picks a subtitle track by language and checks the start and stop times of its three cues and the
// text of the first.
TEST(SplitterStreaming, SubtitlesArriveWithTheirTimes)
{
    HRESULT hr;
    // The Russian language preference picks the track whose first cue's text is checked at the
    // end.
    SinkBench bench(
        LoadSplitter(FixturePath("tracks.mkv"), &hr, [](ILAVFSettings& s) { s.SetPreferredLanguages("rus"); }),
        {"Subtitle"});
    ASSERT_EQ(hr, S_OK);
    ASSERT_EQ(bench.Run(), S_OK);
    ASSERT_TRUE(bench.WaitForEndOfStream(kStreamTimeout));
    const auto samples = bench.Sink("Subtitle").Samples();
    ASSERT_EQ(samples.size(), 3u);
    // Times count from the medium's start, which the audio's priming puts a little before 0.
    const REFERENCE_TIME offset = *samples[0].start - 5'000'000;
    EXPECT_GE(offset, 0);
    EXPECT_LT(offset, kSecond / 20);
    const REFERENCE_TIME starts[] = {5'000'000, 20'000'000, 35'000'000};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(samples[i].start, starts[i] + offset);
        // Each cue must last exactly kSecond.
        EXPECT_EQ(samples[i].stop, starts[i] + offset + kSecond);
    }
    const std::string first(samples[0].data.begin(), samples[0].data.end());
    // The payload is read as text, and the first cue must contain the expected line.
    EXPECT_NE(first.find("Первая строка"), std::string::npos) << first;
}

// Sums the packet sizes of the file's best video stream as libavformat reads it, giving a count
// independent of the splitter, or -1 when the file does not open. Without a video stream,
// av_find_best_stream gives a negative index that no packet matches, so the sum is 0.
int64_t VideoBytesInFile(const std::string& path)
{
    AVFormatContext* context = nullptr;
    if (avformat_open_input(&context, path.c_str(), nullptr, nullptr) < 0) return -1;
    avformat_find_stream_info(context, nullptr);
    const int video = av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    int64_t bytes = 0;
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(context, packet) >= 0) {
        if (packet->stream_index == video) bytes += packet->size;
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&context);
    return bytes;
}

// The bench is given 4096 as the third argument. One sample above that size, plus a byte total
// equal to the file's video packets, shows that large packets arrived neither cut nor dropped.
TEST(SplitterStreaming, PacketsLargerThanTheDownstreamBuffersArriveWhole)
{
    const std::string path = FixturePath("anamorphic.mkv");
    HRESULT hr;
    SinkBench bench(LoadSplitter(path, &hr), {"Video"}, 4096);
    ASSERT_EQ(hr, S_OK);
    ASSERT_EQ(bench.Run(), S_OK);
    ASSERT_TRUE(bench.WaitForEndOfStream(kStreamTimeout));
    int64_t bytes = 0;
    size_t largest = 0;
    for (const ReceivedSample& s : bench.Sink("Video").Samples()) {
        bytes += int64_t(s.data.size());
        largest = std::max(largest, s.data.size());
    }
    EXPECT_GT(largest, 4096u);
    EXPECT_EQ(bytes, VideoBytesInFile(path));
}

TEST(SplitterSeeking, SeekToTheMiddleStartsWithTheKeyFrameAtOrBeforeTheTarget)
{
    struct Case {
        uint32_t flags;
        REFERENCE_TIME position;    // expected current position
        REFERENCE_TIME firstVideo;  // expected time of the first video sample
    };
    // The target is 2.5 s, which lies after the key frame at 2 s, so the two cases below differ.
    const REFERENCE_TIME target = 25 * kSecond / 10;
    // With SeekToKeyFrame, the position moves back to the key frame at 2 s, which then opens the
    // segment at time 0. Without it, the segment starts at 2.5 s, and the same key frame arrives
    // at 2 − 2.5 = −0.5 s, that is kSecond/2 before the segment start.
    const Case cases[] = {
        {AM_SEEKING_AbsolutePositioning | AM_SEEKING_SeekToKeyFrame, 2 * kSecond, 0},
        {AM_SEEKING_AbsolutePositioning, target, -kSecond / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        HRESULT hr;
        SinkBench bench(LoadSplitter(FixturePath("h264_aac.mp4"), &hr));
        ASSERT_EQ(hr, S_OK);
        SampleSink& video = bench.Sink("Video");
        // Stalls the video pin after five samples, so the seek below lands while streaming is
        // under way rather than after the end.
        video.HoldAfter(5);
        ASSERT_EQ(bench.Run(), S_OK);
        ASSERT_TRUE(video.WaitFor([](const SampleSink& s) { return s.samples.size() >= 5; }, kStreamTimeout));

        int64_t position = target;
        ASSERT_EQ(bench.Get<IMediaSeeking>()->SetPositions(&position, c.flags, nullptr, AM_SEEKING_NoPositioning),
                  S_OK);
        int64_t current = 0;
        bench.Get<IMediaSeeking>()->GetCurrentPosition(&current);
        // The position is read right after the call, so the seek's position must be reported at
        // once.
        EXPECT_EQ(current, c.position);
        video.ReleaseHold();
        ASSERT_TRUE(bench.WaitForEndOfStream(kStreamTimeout));
        bench.Stop();

        // The new segment must start where the seek put the position.
        EXPECT_EQ(video.segmentStart, c.position);
        // Only samples from the seek's flush on are checked; the earlier ones belong to the start
        // of playback.
        const auto after = AfterFlush(video, 1);
        ASSERT_FALSE(after.empty());
        EXPECT_TRUE(after.front().sync);
        EXPECT_TRUE(after.front().discontinuity);
        EXPECT_EQ(after.front().start, c.firstVideo);
        const auto audio = AfterFlush(bench.Sink("Audio"), 1);
        ASSERT_FALSE(audio.empty());
        EXPECT_TRUE(audio.front().discontinuity);
        // Audio only has to start within kSecond of the first video sample.
        EXPECT_LE(std::abs(*audio.front().start - c.firstVideo), kSecond);
    }
}

// Fires 50 seeks at random positions between 0 and 4.5 s, with 0 to 4 ms between them, while video
// is held after three samples. After a last key-frame seek to 4 s, every pin except the subtitle
// one must still deliver.
TEST(SplitterSeeking, FiftyRapidSeeksWhileRunningLeaveItWorking)
{
    HRESULT hr;
    SinkBench bench(LoadSplitter(FixturePath("tracks.mkv"), &hr));
    ASSERT_EQ(hr, S_OK);
    bench.Sink("Video").HoldAfter(3);
    ASSERT_EQ(bench.Run(), S_OK);
    auto seeking = bench.Get<IMediaSeeking>();
    // The fixed seed makes each run repeat the same seeks.
    std::mt19937 random(7);
    for (int i = 0; i < 50; ++i) {
        int64_t position = std::uniform_int_distribution<int64_t>(0, 45 * kSecond / 10)(random);
        // Odd rounds seek to key frames; even rounds seek exactly.
        const uint32_t flags = AM_SEEKING_AbsolutePositioning | (i % 2 ? AM_SEEKING_SeekToKeyFrame : 0);
        ASSERT_EQ(seeking->SetPositions(&position, flags, nullptr, AM_SEEKING_NoPositioning), S_OK);
        std::this_thread::sleep_for(std::chrono::milliseconds(i % 5));
    }
    int64_t position = 4 * kSecond;
    const uint32_t flags = AM_SEEKING_AbsolutePositioning | AM_SEEKING_SeekToKeyFrame;
    ASSERT_EQ(seeking->SetPositions(&position, flags, nullptr, AM_SEEKING_NoPositioning), S_OK);
    const int flushes = bench.Sink("Video").Flushes();  // samples with this count came after the last seek
    bench.Sink("Video").ReleaseHold();
    ASSERT_TRUE(bench.WaitForEndOfStream(kStreamTimeout));
    for (const auto& [id, sink] : bench.Sinks()) {
        if (id != "Subtitle") {
            EXPECT_FALSE(AfterFlush(*sink, flushes).empty()) << id;
        }
    }
}

// Without a clock playback is where the last sample went: a new rate starts a segment there, and
// every later segment, a seek's too, carries the rate.
TEST(SplitterRate, NewRateStartsASegmentWherePlaybackIs)
{
    HRESULT hr;
    SinkBench bench(LoadSplitter(FixturePath("audio.flac"), &hr));
    ASSERT_EQ(hr, S_OK);
    SampleSink& audio = bench.Sink("Audio");
    // Held after eight samples, so the rate change finds delivery paused at a known place.
    audio.HoldAfter(8);
    ASSERT_EQ(bench.Run(), S_OK);
    ASSERT_TRUE(audio.WaitFor([](const SampleSink& s) { return s.samples.size() >= 8; }, kStreamTimeout));
    const auto before = audio.Samples();

    const auto seeking = bench.Get<IMediaSeeking>();
    // A rate of 4.5 is refused with E_INVALIDARG, while 2.0 is accepted and read back.
    EXPECT_EQ(seeking->SetRate(4.5), E_INVALIDARG);
    ASSERT_EQ(seeking->SetRate(2.0), S_OK);
    double rate = 0;
    seeking->GetRate(&rate);
    EXPECT_EQ(rate, 2.0);
    int64_t landed = 0;
    seeking->GetCurrentPosition(&landed);
    // The last delivery done, or the one held at the time.
    EXPECT_GE(landed, *before[before.size() - 2].start);
    EXPECT_LE(landed, *before.back().start);
    // Written with the segment under the sink's lock: read under it too, or once streaming is over.
    const auto segmentRate = [&audio] { return audio.GetPin(0)->SegmentRate(); };
    // The first wait confirms that the rate change's flush has happened, with one flush in all,
    // and that the newest sample came after it, so delivery resumed in the new segment.
    ASSERT_TRUE(audio.WaitFor(
        [&](const SampleSink& s) { return s.flushes == 1 && !s.samples.empty() && s.samples.back().flushes == 1; },
        kStreamTimeout));
    // The second wait confirms that the segment begins at the position read back after the rate
    // change and carries rate 2.0.
    EXPECT_TRUE(audio.WaitFor([&](const SampleSink& s) { return s.segmentStart == landed && segmentRate() == 2.0; },
                              kStreamTimeout));
    const auto after = AfterFlush(audio, 1);
    ASSERT_FALSE(after.empty());
    // Samples that end at or before 0 lie before the new segment's start and must be marked
    // preroll.
    for (const ReceivedSample& s : after)
        if (*s.stop <= 0) {
            EXPECT_TRUE(s.preroll) << "before the new segment";
        }

    // The hold is released before the seek, so the stream can run to its end.
    audio.ReleaseHold();
    // The seek goes to 1.5 s, and its segment must keep the rate of 2.0 set earlier.
    int64_t target = 15 * kSecond / 10;
    ASSERT_EQ(seeking->SetPositions(&target, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning), S_OK);
    ASSERT_TRUE(bench.WaitForEndOfStream(kStreamTimeout));
    bench.Stop();
    EXPECT_EQ(audio.segmentStart, target);
    EXPECT_EQ(segmentRate(), 2.0);
}

// Returns the whole file as bytes, or an empty string when nothing could be read.
std::string FileContents(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

// The source is an HTTP server that declares the full clip length but sends only half of it and
// then holds the connection, so the demuxer blocks in a read. Stopping, and then destroying the
// bench, must each return within a second.
TEST(SplitterStreaming, StopAndReleaseReturnPromptlyWhileTheSourceStalls)
{
    const std::string clip = FileContents(FixturePath("h264_aac.mp4"));
    ASSERT_FALSE(clip.empty());
    StallingServer server("HTTP/1.1 200 OK\r\nContent-Type: video/mp4\r\nContent-Length: " +
                          std::to_string(clip.size()) + "\r\n\r\n" + clip.substr(0, clip.size() / 2));
    HRESULT hr;
    auto splitter = LoadSplitter(server.Url("/clip.mp4"), &hr);
    ASSERT_EQ(hr, S_OK);
    // The bench is held in an optional, so the second round can destroy it and time that. The
    // local reference is dropped next, so the bench holds the last one.
    std::optional<SinkBench> bench(std::in_place, splitter);
    splitter = nullptr;
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(bench->Run(), S_OK);
        ASSERT_TRUE(
            bench->Sink("Video").WaitFor([](const SampleSink& s) { return !s.samples.empty(); }, kStreamTimeout));
        std::this_thread::sleep_for(500ms);  // the demuxer now waits for data that never comes
        if (round == 0) {
            // With only half the file sent, the stream must not have ended yet, so the stop below
            // meets the stalled read.
            EXPECT_FALSE(bench->Sink("Video").AtEndOfStream());
        }
        const auto begin = Clock::now();
        // Round 0 times Stop; round 1 runs again and times the destruction instead.
        if (round == 0) bench->Stop();
        else bench.reset();  // stops, disconnects and releases the last reference
        EXPECT_LT(Clock::now() - begin, 1s) << "round " << round;
    }
}

}  // namespace
