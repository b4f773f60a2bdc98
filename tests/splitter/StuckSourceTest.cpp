// A source stuck in a read holds only the splitter's demux thread: starting, seeking and stopping
// return at once, as the window's thread calls them.
#include "Fixtures.h"
#include "SplitterBench.h"
#include "tests/support/RangeHttpServer.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr REFERENCE_TIME kSecond = kUnitsPerSecond;
// Far below the demuxer's read time-out (20 s), generous for a loaded machine.
constexpr auto kPrompt = 2s;

TEST(SplitterStuckSource, StartsSeeksAndStopsWithoutWaitingForTheSource)
{
    const std::string path = FixturePath("tracks.mkv");
    const size_t index = RangeHttpServer::MatroskaIndexOffset(path);
    ASSERT_NE(index, std::string::npos);
    // Everything up to the index comes at once, the rest (of a declared 10 GB) a byte every 2 s.
    RangeHttpServer server(path, RangeHttpServer::Answer::Trickle, index);

    const REFERENCE_TIME target = 25 * kSecond / 10;
    struct Case {
        const char* name;
        std::function<HRESULT(SinkBench&)> call;
        REFERENCE_TIME position;  // reported at once after the call
    };
    const Case cases[] = {
        {"pause after a stop (the restart seeks to the start)",
         [](SinkBench& bench) {
             bench.Stop();
             return bench.Splitter().Pause();
         },
         0},
        {"seek while running",
         [target](SinkBench& bench) {
             int64_t position = target;
             return bench.Get<IMediaSeeking>()->SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr,
                                                             AM_SEEKING_NoPositioning);
         },
         target},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HRESULT hr;
        SinkBench bench(LoadSplitter(server.Url("/tracks.mkv"), &hr));
        ASSERT_EQ(hr, S_OK);
        ASSERT_EQ(bench.Run(), S_OK);
        ASSERT_TRUE(bench.Sink("Video").WaitFor([](const SampleSink& s) { return !s.samples.empty(); }, 20s));

        auto begin = Clock::now();
        EXPECT_EQ(c.call(bench), S_OK);
        const auto called = Clock::now() - begin;
        EXPECT_LT(called, kPrompt) << std::chrono::duration_cast<std::chrono::milliseconds>(called).count() << " ms";
        int64_t current = -1;
        bench.Get<IMediaSeeking>()->GetCurrentPosition(&current);
        EXPECT_EQ(current, c.position);

        begin = Clock::now();
        bench.Stop();
        const auto stopped = Clock::now() - begin;
        EXPECT_LT(stopped, kPrompt) << std::chrono::duration_cast<std::chrono::milliseconds>(stopped).count() << " ms";
    }
}

}  // namespace
