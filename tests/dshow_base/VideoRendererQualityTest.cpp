/*
 * Checks how the base video renderer drops late frames and what its IQualProp statistics report,
 * using RendererFixture, whose clock the test sets by hand and whose Push returns a future that
 * Finished and Blocked inspect.
 */
#include "tests/dshow_base/RendererFixture.h"

namespace {
struct Quality {
    // Every field starts at -1, so a getter that writes nothing stands out in the comparisons.
    int32_t drawn = -1, dropped = -1, rate = -1, jitter = -1, syncOffset = -1, syncDeviation = -1;
};

Quality QualityOf(IQualProp* stats)
{
    Quality q;
    // The getters' HRESULTs are ignored; the -1 defaults reveal a getter that did not write.
    stats->get_FramesDrawn(&q.drawn);
    stats->get_FramesDroppedInRenderer(&q.dropped);
    stats->get_AvgFrameRate(&q.rate);
    stats->get_Jitter(&q.jitter);
    stats->get_AvgSyncOffset(&q.syncOffset);
    stats->get_DevSyncOffset(&q.syncDeviation);
    return q;
}
}  // namespace

using VideoRendererQuality = RendererFixture;

TEST_F(VideoRendererQuality, LateFramesAreDroppedUnlessTheyStartAfreshAndCounted)
{
    PauseAll();
    RunAll(0);
    // Stream time is 200 ms from the first sample onward, so each sample's lateness is 200 ms
    // minus its start.
    clock->Set(200 * kMs);

    EXPECT_EQ(Finished(Push({.start = 0, .stop = 40 * kMs, .fill = 1})), S_OK);         // first after Run
    EXPECT_EQ(Finished(Push({.start = 40 * kMs, .stop = 80 * kMs, .fill = 2})), S_OK);  // 160 ms late
    // Starts 120 ms late, yet it is drawn because it is flagged as a discontinuity.
    EXPECT_EQ(Finished(Push({.start = 80 * kMs, .stop = 120 * kMs, .discontinuity = true, .fill = 3})), S_OK);
    EXPECT_EQ(Finished(Push({.start = 180 * kMs, .stop = 220 * kMs, .fill = 4})), S_OK);  // 20 ms late
    auto future = Push({.start = 300 * kMs, .stop = 340 * kMs, .fill = 5});
    // The sample at 300 ms is early, so it waits until the clock reaches its start.
    EXPECT_TRUE(Blocked(future));
    clock->Set(300 * kMs);
    EXPECT_EQ(Finished(future), S_OK);

    std::vector<uint8_t> drawn;
    for (const RenderedFrame& frame : renderer->Frames()) drawn.push_back(frame.firstByte);
    // Only fill 2 is missing, so the discontinuity and the 20 ms late frame were both drawn.
    EXPECT_EQ(drawn, (std::vector<uint8_t>{1, 3, 4, 5}));
    const Quality q = QualityOf(renderer.As<IQualProp>().Get());
    EXPECT_EQ(q.drawn, 4);
    EXPECT_EQ(q.dropped, 1);
}

TEST_F(VideoRendererQuality, StatisticsDescribeRateJitterAndSyncOffset)
{
    PauseAll();
    RunAll(0);
    // Frames every 40 ms, every other one drawn 10 ms late: draws at 0, 50, 80, 130, 160.
    for (int k = 0; k < 5; ++k) {
        // The sample is pushed before the clock moves, so it waits for its time; the clock then
        // goes to 0, 50, 80, 130 and 160 ms for k from 0 to 4.
        auto push = Push({.start = k * 40 * kMs, .stop = (k + 1) * 40 * kMs});
        clock->Set((k * 40 + (k % 2) * 10) * kMs);
        ASSERT_EQ(Finished(push), S_OK) << k;
    }
    const Quality q = QualityOf(renderer.As<IQualProp>().Get());
    EXPECT_EQ(q.drawn, 5);
    EXPECT_EQ(q.dropped, 0);
    EXPECT_EQ(q.rate, 2500);        // 25 frames per second
    // The four intervals average 40 ms and each is 10 ms away from that average, giving a standard
    // deviation of 10.
    EXPECT_EQ(q.jitter, 10);        // intervals 50, 30, 50, 30
    EXPECT_EQ(q.syncOffset, 4);     // (0 + 10 + 0 + 10 + 0) / 5
    // The mean of the squared offsets is (100 + 100) / 5 = 40; subtracting 4 squared leaves 24,
    // and its square root, about 4.9, rounds to 5.
    EXPECT_EQ(q.syncDeviation, 5);  // sqrt(40 - 16)
}

TEST_F(VideoRendererQuality, StatisticsStartAgainAtRunFromStop)
{
    PauseAll();
    RunAll(0);
    ASSERT_EQ(Finished(Push({.start = 0, .stop = 40 * kMs})), S_OK);
    ASSERT_EQ(QualityOf(renderer.As<IQualProp>().Get()).drawn, 1);

    // Pausing and running the renderer again keeps its counters.
    ASSERT_EQ(renderer->Pause(), S_OK);
    ASSERT_EQ(renderer->Run(0), S_OK);
    EXPECT_EQ(QualityOf(renderer.As<IQualProp>().Get()).drawn, 1);  // kept across a pause

    // Only a Run that starts from Stop clears the counts and the frame rate.
    StopAll();
    PauseAll();
    RunAll(0);
    const Quality q = QualityOf(renderer.As<IQualProp>().Get());
    EXPECT_EQ(q.drawn, 0);
    EXPECT_EQ(q.rate, 0);
}
