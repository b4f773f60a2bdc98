/*
 * Tests PacketQueues, the per-stream queues between a pushing demuxer thread and popping
 * consumers. Push waits once a queue reaches the memory limit, or, for a dense queue, the
 * read-ahead span. It does not wait when the queue is empty or when a dense consumer is waiting on
 * an empty queue. Stop wakes both sides, Restart empties the queues, EndAll reports End once a
 * queue has drained, and Close makes a queue drop its packets. Blocking is observed by pushing on
 * another thread with PushLater and timing the future.
 */
#include "filters/splitter/PacketQueues.h"

#include <gtest/gtest.h>

#include <future>

namespace {

using namespace std::chrono_literals;

// Allocates an FFmpeg packet with a payload of `bytes`; QueuedBytes counts these payload sizes.
DemuxedPacket PacketOf(size_t bytes, int stream = 0)
{
    DemuxedPacket p;
    p.packet.reset(av_packet_alloc());
    av_new_packet(p.packet.get(), int(bytes));
    p.stream = stream;
    return p;
}

// Pushes on another thread; the future tells whether (and when) the push returned.
std::future<bool> PushLater(PacketQueues& queues, size_t queue, size_t bytes)
{
    // Captures `queues` by reference. The future from std::async waits in its destructor, so the
    // push thread ends before the queues go.
    return std::async(std::launch::async, [&queues, queue, bytes] { return queues.Push(queue, PacketOf(bytes)); });
}

TEST(PacketQueues, EmptyQueueTakesAPacketLargerThanTheLimit)
{
    // The list holds one sparse flag per queue, by index.
    PacketQueues queues({false});
    queues.SetMemoryLimit(1000);
    // An empty queue takes 5000 bytes against a 1000-byte limit, so a single packet larger than
    // the limit never waits forever.
    EXPECT_TRUE(queues.Push(0, PacketOf(5000)));
    EXPECT_EQ(queues.QueuedBytes(), 5000u);
}

TEST(PacketQueues, FullQueueMakesTheDemuxerWaitUntilAPop)
{
    PacketQueues queues({false, false});
    queues.SetMemoryLimit(1000);
    ASSERT_TRUE(queues.Push(0, PacketOf(800)));
    // Accepted because only 800 bytes were queued; with 1600 bytes queued, the next push must
    // wait.
    ASSERT_TRUE(queues.Push(0, PacketOf(800)));
    auto blocked = PushLater(queues, 0, 100);
    EXPECT_EQ(blocked.wait_for(200ms), std::future_status::timeout);

    DemuxedPacket out;
    ASSERT_EQ(queues.Pop(0, &out), PacketQueues::PopResult::Packet);
    ASSERT_EQ(queues.Pop(0, &out), PacketQueues::PopResult::Packet);
    // After both pops the queue is empty, so the blocked push completes and returns true.
    ASSERT_EQ(blocked.wait_for(5s), std::future_status::ready);
    EXPECT_TRUE(blocked.get());
}

// Far below the memory limit, a dense queue is full once its packets span the read-ahead, by
// decoding time where known; subtitle queues and packets without times never fill it this way.
TEST(PacketQueues, QueueSpanningTheReadAheadMakesTheDemuxerWait)
{
    struct Case {
        const char* name;
        bool sparse;
        bool timed;
        bool waits;
    };
    for (const Case c :
         {Case{"dense", false, true, true}, Case{"sparse", true, true, false}, Case{"untimed", false, false, false}}) {
        SCOPED_TRACE(c.name);
        PacketQueues queues({c.sparse});
        queues.SetReadAhead(2'000'000);
        // The three timed packets span 0 to 2'000'000, exactly the read-ahead, so a fourth dense
        // push waits while the sparse and untimed cases go through.
        for (REFERENCE_TIME t : {0LL, 1'000'000LL, 2'000'000LL}) {
            DemuxedPacket packet = PacketOf(10);
            if (c.timed) packet.decodeTime = t;
            ASSERT_TRUE(queues.Push(0, std::move(packet)));
        }
        auto push = PushLater(queues, 0, 10);
        // A waiting push must stay blocked for 300 ms; a passing one gets up to 5 s to finish.
        EXPECT_EQ(push.wait_for(c.waits ? 300ms : 5s) == std::future_status::timeout, c.waits);
        DemuxedPacket out;
        // One pop shortens the span below the read-ahead, so even a waiting push then completes.
        ASSERT_EQ(queues.Pop(0, &out), PacketQueues::PopResult::Packet);
        EXPECT_EQ(push.wait_for(5s), std::future_status::ready);
    }
}

TEST(PacketQueues, StarvingDenseConsumerLetsPacketsThroughButSparseDoesNot)
{
    struct Case {
        bool otherSparse;
        bool passes;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.otherSparse ? "sparse" : "dense");
        PacketQueues queues({false, c.otherSparse});
        queues.SetMemoryLimit(1000);
        // 1500 bytes already exceed the 1000-byte limit, so queue 0 is full before queue 1's
        // consumer starts waiting.
        ASSERT_TRUE(queues.Push(0, PacketOf(1500)));
        auto starving = std::async(std::launch::async, [&] {
            DemuxedPacket out;
            return queues.Pop(1, &out);
        });
        std::this_thread::sleep_for(100ms);  // the consumer of queue 1 now waits
        auto push = PushLater(queues, 0, 100);
        // A dense queue 1 waiting empty lets queue 0 grow past the limit; a sparse queue 1 does
        // not.
        EXPECT_EQ(push.wait_for(c.passes ? 5s : 300ms) == std::future_status::ready, c.passes);
        // Stop ends any still-blocked push as well as the waiting pop, which reports Stopped.
        queues.Stop();
        EXPECT_EQ(starving.get(), PacketQueues::PopResult::Stopped);
    }
}

TEST(PacketQueues, EndComesAfterTheQueueDrains)
{
    PacketQueues queues({false});
    ASSERT_TRUE(queues.Push(0, PacketOf(10)));
    queues.EndAll();
    DemuxedPacket out;
    // EndAll keeps queued packets: the one packet comes out first, then End.
    EXPECT_EQ(queues.Pop(0, &out), PacketQueues::PopResult::Packet);
    EXPECT_EQ(queues.Pop(0, &out), PacketQueues::PopResult::End);
}

TEST(PacketQueues, StopWakesBothSidesAndRestartEmpties)
{
    PacketQueues queues({false, true});
    queues.SetMemoryLimit(10);
    ASSERT_TRUE(queues.Push(0, PacketOf(100)));
    auto push = PushLater(queues, 0, 100);
    auto pop = std::async(std::launch::async, [&] {
        DemuxedPacket out;
        return queues.Pop(1, &out);
    });
    std::this_thread::sleep_for(50ms);
    // Stop wakes both the push held by the 10-byte limit, which returns false, and the pop waiting
    // on empty queue 1.
    queues.Stop();
    ASSERT_EQ(push.wait_for(5s), std::future_status::ready);
    EXPECT_FALSE(push.get());
    ASSERT_EQ(pop.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(pop.get(), PacketQueues::PopResult::Stopped);

    // Restart empties the queues and lifts the stop, so a push succeeds again.
    queues.Restart();
    EXPECT_EQ(queues.QueuedBytes(), 0u);
    EXPECT_TRUE(queues.Push(0, PacketOf(5)));
}

TEST(PacketQueues, ClosedQueueDropsPacketsWithoutBlocking)
{
    PacketQueues queues({false});
    queues.SetMemoryLimit(10);
    ASSERT_TRUE(queues.Push(0, PacketOf(100)));
    // Closing discards the 100 queued bytes; later pushes return true at once and keep nothing.
    queues.Close(0);
    EXPECT_EQ(queues.QueuedBytes(), 0u);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(queues.Push(0, PacketOf(100)));
    EXPECT_EQ(queues.QueuedPackets(0), 0u);
}

}  // namespace
