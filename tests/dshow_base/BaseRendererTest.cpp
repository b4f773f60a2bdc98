/*
 * Drives a renderer through pause, run, stop and flush against a settable test clock, and checks
 * when pushed samples are drawn, held or refused. Push delivers a sample on another thread and
 * returns a future, which Blocked and Finished inspect. Run's argument is the clock time that
 * stream time zero maps to, so a sample is due when the clock reaches that time plus the sample's
 * start. End of stream is checked through the EC_COMPLETE events the graph collects.
 */
#include "tests/dshow_base/RendererFixture.h"

using BaseRenderer = RendererFixture;

TEST_F(BaseRenderer, PausedItHoldsTheFirstSampleUntilRun)
{
    PauseAll();
    HRESULT result;
    // Paused with no sample yet, the filter reports Paused together with an intermediate result,
    // because preroll is not finished.
    EXPECT_EQ(StateAfter(0, &result), State_Paused);
    EXPECT_EQ(result, VFW_S_STATE_INTERMEDIATE);
    // GetState with a timeout waits until the first sample completes the preroll; it runs on
    // another thread because the main thread has to push that sample.
    auto waitingForPreroll = std::async(std::launch::async, [this] {
        FILTER_STATE state;
        return renderer->GetState(uint32_t(kPatience.count()), &state);
    });

    auto push = Push({.start = 0, .stop = 40 * kMs});
    ASSERT_EQ(waitingForPreroll.wait_for(kPatience), std::future_status::ready);
    EXPECT_EQ(waitingForPreroll.get(), S_OK);
    EXPECT_EQ(renderer->FirstSamples(), 1);
    // While paused, the sample is kept as the current one and its Receive stays blocked, and
    // nothing is drawn until Run.
    EXPECT_TRUE(Blocked(push));
    EXPECT_TRUE(renderer->Frames().empty());
    EXPECT_TRUE(renderer->GetCurrentSample());

    RunAll(0);
    EXPECT_EQ(Finished(push), S_OK);
    ASSERT_EQ(renderer->Frames().size(), 1u);
    EXPECT_EQ(renderer->Frames()[0].start, 0);
    EXPECT_FALSE(renderer->GetCurrentSample());
}

TEST_F(BaseRenderer, RunningItDrawsEachSampleWhenTheClockReachesItsStart)
{
    clock->Set(1000 * kMs);
    PauseAll();
    RunAll(1000 * kMs);  // stream time 0 now

    auto push = Push({.start = 100 * kMs, .stop = 140 * kMs});
    // Stream time 100 ms is due at clock 1100 ms, so at 1099 ms the Receive must still be waiting.
    clock->Set(1099 * kMs);
    EXPECT_TRUE(Blocked(push));
    EXPECT_TRUE(renderer->Frames().empty());

    clock->Set(1100 * kMs);
    EXPECT_EQ(Finished(push), S_OK);
    ASSERT_EQ(renderer->Frames().size(), 1u);
    EXPECT_EQ(renderer->Frames()[0].streamTime, 100 * kMs);
}

TEST_F(BaseRenderer, UntimedSamplesAndClocklessRenderingDrawAtOnce)
{
    PauseAll();
    RunAll(0);
    EXPECT_EQ(Finished(Push({.timed = false})), S_OK);
    EXPECT_EQ(renderer->Frames().size(), 1u);

    StopAll();
    // With no sync source the renderer does not wait, so even a sample an hour ahead is drawn at
    // once.
    renderer->SetSyncSource(nullptr);
    PauseAll();
    RunAll(0);
    EXPECT_EQ(Finished(Push({.start = 3600 * kUnitsPerSecond, .stop = 3601 * kUnitsPerSecond})), S_OK);
    EXPECT_EQ(renderer->Frames().size(), 2u);
}

TEST_F(BaseRenderer, EndOfStreamWhileRunningCompletesOncePerRun)
{
    PauseAll();
    RunAll(0);
    EXPECT_EQ(Finished(Push({.start = 0, .stop = 40 * kMs})), S_OK);
    EXPECT_EQ(renderer->InputPin()->EndOfStream(), S_OK);
    EXPECT_EQ(graph->Events(1, kPatience), std::vector<int32_t>{EC_COMPLETE});
    EXPECT_EQ(renderer->InputPin()->EndOfStream(), S_OK);
    // A second end of stream in the same run adds no event: after waiting kGrace, still only one
    // event has been collected.
    EXPECT_EQ(graph->Events(2, kGrace).size(), 1u);

    ASSERT_EQ(renderer->Pause(), S_OK);
    ASSERT_EQ(renderer->Run(0), S_OK);  // a new run reports the end again
    EXPECT_EQ(graph->Events(2, kPatience).size(), 2u);
}

TEST_F(BaseRenderer, EndOfStreamWhilePausedCompletesThePrerollAndIsReportedAtRun)
{
    PauseAll();
    EXPECT_EQ(renderer->InputPin()->EndOfStream(), S_OK);
    HRESULT result;
    // An end of stream while paused counts as a finished preroll, so the state reads S_OK without
    // any sample; EC_COMPLETE is held back until Run.
    StateAfter(0, &result);
    EXPECT_EQ(result, S_OK);
    EXPECT_TRUE(graph->Events(1, kGrace).empty());

    RunAll(0);
    EXPECT_EQ(graph->Events(1, kPatience), std::vector<int32_t>{EC_COMPLETE});
}

TEST_F(BaseRenderer, EndOfStreamAfterAPendingSampleWaitsForItsRendering)
{
    PauseAll();
    RunAll(0);
    auto push = Push({.start = 500 * kMs, .stop = 540 * kMs});
    ASSERT_TRUE(Blocked(push));
    auto end = std::async(std::launch::async, [&] {
        push.wait();  // the streaming thread sends end of stream after its last sample
        return renderer->InputPin()->EndOfStream();
    });
    // The sample has not been drawn yet, so no completion may be reported.
    EXPECT_TRUE(graph->Events(1, kGrace).empty());
    clock->Set(500 * kMs);
    EXPECT_EQ(Finished(push), S_OK);
    ASSERT_EQ(end.wait_for(kPatience), std::future_status::ready);
    EXPECT_EQ(graph->Events(1, kPatience), std::vector<int32_t>{EC_COMPLETE});
}

TEST_F(BaseRenderer, StopReleasesAReceiveHeldWhilePaused)
{
    PauseAll();
    auto push = Push({.start = 0, .stop = 40 * kMs});
    HRESULT result;
    StateAfter(uint32_t(kPatience.count()), &result);
    ASSERT_EQ(result, S_OK);

    ASSERT_EQ(renderer->Stop(), S_OK);
    // Stop returns the held Receive with VFW_E_WRONG_STATE and drops the current sample without
    // drawing it.
    EXPECT_EQ(Finished(push), VFW_E_WRONG_STATE);
    EXPECT_FALSE(renderer->GetCurrentSample());
    EXPECT_TRUE(renderer->Frames().empty());
}

TEST_F(BaseRenderer, StopReleasesAReceiveWaitingForAFarFutureTime)
{
    PauseAll();
    RunAll(0);
    auto push = Push({.start = 1000 * kUnitsPerSecond, .stop = 1001 * kUnitsPerSecond});
    ASSERT_TRUE(Blocked(push));

    ASSERT_EQ(renderer->Stop(), S_OK);
    // The same applies to a Receive waiting for a time far ahead while running.
    EXPECT_EQ(Finished(push), VFW_E_WRONG_STATE);
    EXPECT_TRUE(renderer->Frames().empty());
}

TEST_F(BaseRenderer, FlushReleasesTheHeldSampleAndAPausedRendererPrerollsAgain)
{
    PauseAll();
    auto push = Push({.start = 0, .stop = 40 * kMs});
    HRESULT result;
    StateAfter(uint32_t(kPatience.count()), &result);
    ASSERT_EQ(result, S_OK);

    ASSERT_EQ(renderer->InputPin()->BeginFlush(), S_OK);
    // BeginFlush releases the held Receive with S_FALSE; a push during the flush is also refused
    // with S_FALSE, and the paused state drops back to intermediate.
    EXPECT_EQ(Finished(push), S_FALSE);
    EXPECT_EQ(Finished(Push({.start = 0, .stop = 40 * kMs})), S_FALSE);  // refused while flushing
    StateAfter(0, &result);
    EXPECT_EQ(result, VFW_S_STATE_INTERMEDIATE);

    ASSERT_EQ(renderer->InputPin()->EndFlush(), S_OK);
    auto after = Push({.start = 0, .stop = 40 * kMs});
    StateAfter(uint32_t(kPatience.count()), &result);
    EXPECT_EQ(result, S_OK);
    // After EndFlush the paused renderer prerolls again, and the new sample counts as a second
    // first sample.
    EXPECT_EQ(renderer->FirstSamples(), 2);
    EXPECT_TRUE(Blocked(after));
}

TEST_F(BaseRenderer, PauseFromRunKeepsTheHeldSampleAndRunSchedulesItAnew)
{
    PauseAll();
    RunAll(0);
    auto push = Push({.start = 100 * kMs, .stop = 140 * kMs});
    ASSERT_TRUE(Blocked(push));

    // Pausing from run keeps the waiting sample held and counts as prerolled; moving the clock
    // past its old due time then draws nothing while paused.
    ASSERT_EQ(renderer->Pause(), S_OK);
    HRESULT result;
    StateAfter(0, &result);
    EXPECT_EQ(result, S_OK);
    EXPECT_TRUE(renderer->GetCurrentSample());
    clock->Set(200 * kMs);
    EXPECT_TRUE(Blocked(push));

    ASSERT_EQ(renderer->Run(150 * kMs), S_OK);  // stream time 50 ms: due at clock 250 ms
    EXPECT_TRUE(Blocked(push));
    clock->Set(250 * kMs);
    EXPECT_EQ(Finished(push), S_OK);
    ASSERT_EQ(renderer->Frames().size(), 1u);
    // The drawn frame keeps the sample's own stream time of 100 ms, even though it was scheduled
    // under the new run start.
    EXPECT_EQ(renderer->Frames()[0].streamTime, 100 * kMs);
}
