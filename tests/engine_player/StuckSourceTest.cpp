// A network source that stops sending holds only the splitter's own thread: the window's calls
// (Play after opening, a seek, Stop) return at once; Play waits at most the graph's bound for
// the renderers' first pictures.
#include "tests/engine_player/PlayerHarness.h"
#include "tests/support/RangeHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Far below the source's read time-out (20 s, the freeze measured before), generous for a loaded
// machine.
constexpr auto kPrompt = 2s;
// The graph's Run waits up to 2 s for the renderers to hold a picture, so that playing does not
// start late.
constexpr auto kCueBound = 2s;

std::chrono::milliseconds Timed(const std::function<void()>& call)
{
    const auto begin = Clock::now();
    call();
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin);
}

TEST(StuckSource, PlaySeekAndStopReturnAtOnce)
{
    const std::string film = Fixture("tracks.mkv");
    // Everything up to the index comes at once, the rest (of a declared 10 GB) a byte every 2 s.
    RangeHttpServer server(film, RangeHttpServer::Answer::Trickle, RangeHttpServer::MatroskaIndexOffset(film));
    PlayerSetup setup;
    ASSERT_TRUE(setup.player.OpenFile(server.Url("/tracks.mkv"))) << setup.player.ErrorMessage;
    EXPECT_LT(Timed([&] { setup.player.SetPosition(2500); }), kPrompt) << "the resume point";
    EXPECT_LT(Timed([&] { setup.player.Play(); }), kCueBound + kPrompt);
    EXPECT_LT(Timed([&] { setup.player.SetPosition(1000); }), kPrompt) << "a seek while playing";
    EXPECT_LT(Timed([&] { setup.player.Stop(); }), kPrompt);
}

}  // namespace
