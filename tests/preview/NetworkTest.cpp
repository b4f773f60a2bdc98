// The grabber on network sources: a web server that serves byte ranges, and one that never answers.
#include "tests/preview/PreviewFixtures.h"
#include "tests/support/RangeHttpServer.h"
#include "tests/support/StallingServer.h"
#include "ui/preview/BMPOut.h"

#include <gtest/gtest.h>

namespace {

// Opening sends one ready message for the picture at the start; make(3600000) asks for the middle
// of the 7200000 ms medium, and a second message means fBitmap holds it: 180 wide and 101 high for
// 16:9.
TEST(NetworkGrabber, ASeekableWebSourceGivesPicturesAtPositions)
{
    RangeHttpServer server(Fixture("long_2h.mp4"));
    ReadyCounter ready;
    TBMPOut grabber(server.Url("/long_2h.mp4"), ready.target.Handle(), kFiltersDir);
    ASSERT_TRUE(PumpUntil([&] { return ready.count == 1; })) << "no picture at the start";
    ASSERT_EQ(grabber.Lengths(), 7200000);
    grabber.make(3600000);
    ASSERT_TRUE(PumpUntil([&] { return ready.count == 2; })) << "no picture at the middle";
    EXPECT_EQ(grabber.fBitmap().position, 3600000);
    EXPECT_EQ(grabber.fBitmap().image.size(), QSize(180, 101));
}

TEST(NetworkGrabber, KillWhileASilentServerHoldsTheOpeningEndsTheThreadAtOnce)
{
    StallingServer server(std::nullopt);  // accepts, then says nothing
    ReadyCounter ready;
    // Counted before the grabber exists, so BackToThreads can tell that the grabber's thread is
    // gone again.
    const int threads = ThreadCount();
    TBMPOut grabber(server.Url("/film.mp4"), ready.target.Handle(), kFiltersDir);
    // Waiting for the connection makes kill land while the opening is blocked on the silent
    // server, not before the opening starts.
    ASSERT_TRUE(server.WaitForConnections(1, std::chrono::seconds(5)));
    grabber.kill();
    EXPECT_TRUE(grabber.Ended()) << "the opening was abandoned within kill's wait, and the thread joined";
    EXPECT_TRUE(BackToThreads(threads));
    EXPECT_EQ(ready.count, 0);
}

}  // namespace
