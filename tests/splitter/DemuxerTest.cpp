/*
 * Exercises Demuxer against fixture files and local test servers. It checks which inputs open, and
 * that failed or stalled network opens end within the connect time-out or on Abort. It checks that
 * packets come with decode times that never go back within a stream and run on across a source
 * clock restart. It also checks where seeks land, and that a source without byte ranges replays
 * only the packets already read. EnableAll is called before reading in each reading test.
 */
#include "Fixtures.h"
#include "tests/support/RangeHttpServer.h"
#include "tests/support/StallingServer.h"
#include "filters/splitter/Demuxer.h"

#include <gtest/gtest.h>

#include <future>
#include <map>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Two seconds of slack over the demuxer's own connect time-out, for thread start-up and
// scheduling.
constexpr auto kTimeoutBound = Demuxer::kConnectTimeout + 2s;

void EnableAll(Demuxer& demuxer)
{
    // Enables each stream exactly when IsPlayable says it can be played, and disables the others.
    for (int i = 0; i < demuxer.StreamCount(); ++i) demuxer.SetStreamEnabled(i, demuxer.IsPlayable(i));
}

TEST(Demuxer, OpensPlayableMediaAndRefusesTheRest)
{
    struct Case {
        const char* name;
        bool opens;
    };
    const Case cases[] = {{"h264_aac.mp4", true},  {"mpeg2.ts", true},       {"audio.flac", true},
                          {"truncated.mkv", true}, {"not_media.mkv", false}, {"no_such_file.mkv", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Demuxer demuxer;
        // truncated.mkv must still open; a file that is not media and a missing file must not.
        EXPECT_EQ(demuxer.Open(FixturePath(c.name)) == S_OK, c.opens);
    }
    Demuxer missing;
    // A missing file is told apart from other failures by a result code of its own.
    EXPECT_EQ(missing.Open(FixturePath("no_such_file.mkv")), HRESULT_FILE_NOT_FOUND);
}

TEST(Demuxer, DeadServersFailWithinTheTimeOut)
{
    StallingServer silent(std::nullopt);
    // Three dead ends: a port taken from ClosedPort, and the silent server reached once over HTTP
    // and once over RTSP.
    const std::string urls[] = {"http://127.0.0.1:" + std::to_string(StallingServer::ClosedPort()) + "/a.mkv",
                                silent.Url("/a.mkv"), "rtsp://127.0.0.1:" + std::to_string(silent.Port()) + "/a"};
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        const auto begin = Clock::now();
        Demuxer demuxer;
        EXPECT_NE(demuxer.Open(url), S_OK);
        EXPECT_LT(Clock::now() - begin, kTimeoutBound);
    }
}

TEST(Demuxer, AbortEndsAnOpenAtOnce)
{
    StallingServer silent(std::nullopt);
    Demuxer demuxer;
    auto open = std::async(std::launch::async, [&] { return demuxer.Open(silent.Url("/a.mkv")); });
    // Gives the open time to reach the server and start waiting before the abort is sent.
    std::this_thread::sleep_for(200ms);
    const auto begin = Clock::now();
    // Abort is called on this thread while Open blocks on the other thread; Open must return a
    // failure within a second of the call.
    demuxer.Interrupt().Abort();
    ASSERT_EQ(open.wait_for(3s), std::future_status::ready);
    EXPECT_LT(Clock::now() - begin, 1s);
    EXPECT_NE(open.get(), S_OK);
}

// Also where the source's clock restarts (restarted.ts: a transport stream twice, end to end): the
// times after the join run on from those before it, in every stream alike.
TEST(Demuxer, ReadsEveryPacketWithContinuousDecodeTimes)
{
    constexpr REFERENCE_TIME kSecond = kUnitsPerSecond;
    struct Case {
        const char* name;
        REFERENCE_TIME lastAtLeast;  // the last audio or video decode time
    };
    for (const Case& c : {Case{"h264_aac.mp4", 4 * kSecond}, Case{"tracks.mkv", 0}, Case{"mpeg2.ts", 3 * kSecond},
                          Case{"truncated.mkv", 0}, Case{"restarted.ts", 7 * kSecond}}) {
        SCOPED_TRACE(c.name);
        Demuxer demuxer;
        ASSERT_EQ(demuxer.Open(FixturePath(c.name)), S_OK);
        EnableAll(demuxer);
        // Last decode time per stream index, so that order is checked within each stream
        // separately.
        std::map<int, REFERENCE_TIME> lastDecode;
        REFERENCE_TIME latest = 0;
        int packets = 0;
        while (auto packet = demuxer.Read()) {
            ++packets;
            // Packets without a decode time are counted but take no part in the time checks.
            if (!packet->decodeTime) continue;
            const AVMediaType type = demuxer.Stream(packet->stream).codecpar->codec_type;
            const bool dense = type == AVMEDIA_TYPE_AUDIO || type == AVMEDIA_TYPE_VIDEO;
            // try_emplace stores a stream's first decode time and sets `first`; later packets of
            // that stream find the entry and are compared against it.
            auto [last, first] = lastDecode.try_emplace(packet->stream, *packet->decodeTime);
            if (!first) {
                EXPECT_GE(*packet->decodeTime, last->second) << "stream " << packet->stream;
                if (dense) {
                    // For audio and video, a gap of a second or more fails. At the join in
                    // restarted.ts, times falling back would fail the check above, and a forward
                    // jump of a second or more would fail here.
                    EXPECT_LT(*packet->decodeTime - last->second, kSecond) << "stream " << packet->stream;
                }
                last->second = *packet->decodeTime;
            }
            if (dense) latest = std::max(latest, *packet->decodeTime);
        }
        EXPECT_GT(packets, 50);
        // Only audio and video count toward `latest`. For restarted.ts, a last time of at least 7
        // s shows that the second copy runs on after the first instead of starting over.
        EXPECT_GE(latest, c.lastAtLeast);
    }
}

// A seek is no jump: after reading across the join, a seek lands on the medium's own times.
TEST(Demuxer, SeekAfterAClockRestartLandsOnTheMediumsTimes)
{
    Demuxer demuxer;
    ASSERT_EQ(demuxer.Open(FixturePath("restarted.ts")), S_OK);
    EnableAll(demuxer);
    std::optional<REFERENCE_TIME> latest;
    while (auto packet = demuxer.Read())
        if (packet->decodeTime) latest = std::max(latest.value_or(0), *packet->decodeTime);
    // More than 7 s of decode time means the whole restarted file was read, across the join,
    // before the seek.
    ASSERT_GT(latest.value_or(0), 70'000'000);
    int video = 0;
    while (demuxer.Stream(video).codecpar->codec_type != AVMEDIA_TYPE_VIDEO) ++video;
    const REFERENCE_TIME target = 20'000'000;
    ASSERT_TRUE(demuxer.Seek(target, video));
    const auto keyTime = demuxer.PeekStartTime(video);
    ASSERT_TRUE(keyTime);
    // A transport stream's seek lands near the target; re-based, it would be 4 s on.
    EXPECT_LT(std::abs(*keyTime - target), 10'000'000);
}

TEST(Demuxer, SeekLandsOnTheKeyFrameAtOrBeforeTheTarget)
{
    Demuxer demuxer;
    ASSERT_EQ(demuxer.Open(FixturePath("h264_aac.mp4")), S_OK);
    EnableAll(demuxer);
    const int video = 0;
    ASSERT_EQ(demuxer.Stream(video).codecpar->codec_type, AVMEDIA_TYPE_VIDEO);
    for (REFERENCE_TIME target : {25'000'000LL, 10'000'000LL, 39'000'000LL}) {
        SCOPED_TRACE(target);
        ASSERT_TRUE(demuxer.Seek(target, video));
        const auto keyTime = demuxer.PeekStartTime(video);
        ASSERT_TRUE(keyTime);
        EXPECT_LE(*keyTime, target);
        // For a target of 2.5 s the key frame must lie in the range from 1.4 s (exclusive) to 2.5
        // s (inclusive).
        EXPECT_GT(*keyTime, target - 11'000'000);  // one key frame a second
        std::optional<DemuxedPacket> first;
        // Skips packets of other streams until the first video packet after the seek, which must
        // be the key frame that PeekStartTime reported.
        while ((first = demuxer.Read()) && first->stream != video) {
        }
        ASSERT_TRUE(first);
        EXPECT_TRUE(first->keyFrame);
        EXPECT_EQ(first->start, keyTime);
    }
}

// A server without byte ranges: no seeking, yet the packets read since the open can be read again
// (the graph restarts after its cue), and a position past them is refused, leaving reading as it was.
TEST(Demuxer, ASourceThatCannotMoveGoesBackOnlyOverWhatItKept)
{
    // WholeFile makes the server answer every request with the whole clip.
    RangeHttpServer server(FixturePath("h264_aac.mp4"), RangeHttpServer::Answer::WholeFile);
    Demuxer demuxer;
    ASSERT_EQ(demuxer.Open(server.Url("/clip.mp4")), S_OK);
    EnableAll(demuxer);
    EXPECT_FALSE(demuxer.CanSeek());
    EXPECT_GT(demuxer.Duration(), 0);
    const int video = 0;

    // Start times of the first 40 packets, in read order, to compare against the replay.
    std::vector<std::optional<REFERENCE_TIME>> first;
    for (int i = 0; i < 40; ++i) {
        const std::optional<DemuxedPacket> packet = demuxer.Read();
        ASSERT_TRUE(packet);
        first.push_back(packet->start);
    }
    // The seek to zero succeeds although CanSeek is false, because those packets were kept; the
    // replay must then match packet for packet.
    ASSERT_TRUE(demuxer.Seek(0, video));
    for (size_t i = 0; i < first.size(); ++i) {
        const std::optional<DemuxedPacket> again = demuxer.Read();
        ASSERT_TRUE(again);
        EXPECT_EQ(again->start, first[i]) << i;
    }
    const std::optional<DemuxedPacket> next = demuxer.Read();
    // Reading continues past the replayed packets.
    ASSERT_TRUE(next) << "reading goes on past the packets read again";
    // The 4 s target lies beyond what has been read, so the seek is refused and reading must
    // continue from where it stood.
    EXPECT_FALSE(demuxer.Seek(40'000'000LL, video)) << "4 s: not read yet";
    const std::optional<DemuxedPacket> after = demuxer.Read();
    ASSERT_TRUE(after);
    // Streams interleave within a second: not back at the start.
    EXPECT_GE(after->decodeTime.value_or(0), next->decodeTime.value_or(0) - 10'000'000);
}

}  // namespace
