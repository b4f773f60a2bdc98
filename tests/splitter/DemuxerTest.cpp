#include "Fixtures.h"
#include "tests/support/StallingServer.h"
#include "filters/splitter/Demuxer.h"

#include <gtest/gtest.h>

#include <future>
#include <map>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kTimeoutBound = Demuxer::kConnectTimeout + 2s;

void EnableAll(Demuxer& demuxer)
{
    for (int i = 0; i < demuxer.StreamCount(); ++i) demuxer.SetStreamEnabled(i, demuxer.IsPlayable(i));
}

TEST(Demuxer, OpensPlayableMediaAndRefusesTheRest)
{
    struct Case {
        const char* name;
        bool opens;
    };
    const Case cases[] = {{"h264_aac.mp4", true}, {"mpeg2.ts", true},     {"audio.flac", true},
                          {"truncated.mkv", true}, {"not_media.mkv", false}, {"no_such_file.mkv", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Demuxer demuxer;
        EXPECT_EQ(demuxer.Open(FixturePath(c.name)) == S_OK, c.opens);
    }
    Demuxer missing;
    EXPECT_EQ(missing.Open(FixturePath("no_such_file.mkv")), HRESULT_FILE_NOT_FOUND);
}

TEST(Demuxer, DeadServersFailWithinTheTimeOut)
{
    StallingServer silent(std::nullopt);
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
    std::this_thread::sleep_for(200ms);
    const auto begin = Clock::now();
    demuxer.Interrupt().Abort();
    ASSERT_EQ(open.wait_for(3s), std::future_status::ready);
    EXPECT_LT(Clock::now() - begin, 1s);
    EXPECT_NE(open.get(), S_OK);
}

TEST(Demuxer, ReadsEveryPacketWithRisingDecodeTimes)
{
    for (const char* name : {"h264_aac.mp4", "tracks.mkv", "mpeg2.ts", "truncated.mkv"}) {
        SCOPED_TRACE(name);
        Demuxer demuxer;
        ASSERT_EQ(demuxer.Open(FixturePath(name)), S_OK);
        EnableAll(demuxer);
        std::map<int, REFERENCE_TIME> lastDecode;
        int packets = 0;
        while (auto packet = demuxer.Read()) {
            ++packets;
            if (!packet->decodeTime) continue;
            auto [last, first] = lastDecode.try_emplace(packet->stream, *packet->decodeTime);
            if (!first) {
                EXPECT_GE(*packet->decodeTime, last->second) << "stream " << packet->stream;
                last->second = *packet->decodeTime;
            }
        }
        EXPECT_GT(packets, 50);
    }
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
        EXPECT_GT(*keyTime, target - 11'000'000);  // one key frame a second
        std::optional<DemuxedPacket> first;
        while ((first = demuxer.Read()) && first->stream != video) {}
        ASSERT_TRUE(first);
        EXPECT_TRUE(first->keyFrame);
        EXPECT_EQ(first->start, keyTime);
    }
}

}  // namespace
