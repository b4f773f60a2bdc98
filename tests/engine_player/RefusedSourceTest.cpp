// Names that would make FFmpeg wait on a pipe, a FIFO or a listening socket are refused at once.
#include "tests/engine_player/PlayerHarness.h"
#include "tests/support/LateFifoWriter.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Far beyond an answer "at once"; well below what a wait on the source takes (the FIFO's late
// writer, the 5 s socket time-out).
constexpr auto kAtOnce = 2s;
constexpr auto kReleasedAfter = 4s;

// Each name read a FIFO (or a pipe) that no one writes to, or listened on every interface.
struct RefusedCase {
    const char* label;
    std::string (*name)(const std::string& fifo);
};

const RefusedCase kRefused[] = {
    {"concat", [](const std::string& fifo) { return "concat:" + fifo; }},
    {"subfile", [](const std::string& fifo) { return "subfile,,start,0,end,0,,:" + fifo; }},
    {"cache", [](const std::string& fifo) { return "cache:" + fifo; }},
    {"async", [](const std::string& fifo) { return "async:" + fifo; }},
    {"file inside concat", [](const std::string& fifo) { return "concat:file:" + fifo; }},
    {"udp on every interface", [](const std::string&) { return std::string("udp://@:41234"); }},
    {"srt listener", [](const std::string&) { return std::string("srt://:41235?mode=listener"); }},
};

TEST(RefusedSource, ProtocolsOverAFifoAreRefusedAtOnce)
{
    for (const RefusedCase& c : kRefused) {
        SCOPED_TRACE(c.label);
        QTemporaryDir folder;
        const std::string fifo = folder.filePath("fifo").toStdString();
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        const LateFifoWriter writer(fifo, kReleasedAfter);
        PlayerSetup setup;
        const auto begin = Clock::now();
        EXPECT_FALSE(setup.player.OpenFile(c.name(fifo)));
        EXPECT_LT(Clock::now() - begin, kAtOnce);
        EXPECT_FALSE(setup.player.fState.Contains(psOpened));
    }
}

TEST(RefusedSource, APipeIsRefusedAtOnce)
{
    int ends[2] = {-1, -1};
    ASSERT_EQ(pipe(ends), 0);
    PlayerSetup setup;
    // Ends the read an old open would wait in; the engine's wait runs the event loop.
    QTimer::singleShot(kReleasedAfter, [&] {
        close(ends[1]);
        ends[1] = -1;
    });
    const auto begin = Clock::now();
    EXPECT_FALSE(setup.player.OpenFile("pipe:" + std::to_string(ends[0])));
    EXPECT_LT(Clock::now() - begin, kAtOnce);
    if (ends[1] >= 0) close(ends[1]);
    close(ends[0]);
}

}  // namespace
