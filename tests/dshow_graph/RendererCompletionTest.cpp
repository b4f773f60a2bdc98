/*
 * Checks RendererCompletion: Arm names the renderers of a run, and Report returns true once, for
 * the report that leaves all of them finished. Repeated reports from one sender count once, null
 * senders fill an anonymous slot, Arm and Recount restart the count, a disarmed or never-armed
 * object ignores reports, and concurrent reports still complete once.
 */
#include "platform/dshow/graph/RendererCompletion.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Only the addresses matter: they serve as renderer identities.
const int kVideo = 0, kAudio = 0;
const void* const video = &kVideo;
const void* const audio = &kAudio;

TEST(RendererCompletion, ReportsOnceWhenEveryRendererFinished)
{
    RendererCompletion completion;
    completion.Arm({video, audio});
    EXPECT_FALSE(completion.Report(video));
    EXPECT_FALSE(completion.Report(video)) << "a repeated report counts once";
    EXPECT_TRUE(completion.Report(audio));
    EXPECT_FALSE(completion.Report(audio)) << "one report per run";
}

TEST(RendererCompletion, UnknownSendersCountAsAnonymousRenderers)
{
    RendererCompletion completion;
    completion.Arm({video, audio});
    EXPECT_FALSE(completion.Report(nullptr));
    EXPECT_TRUE(completion.Report(video));
}

TEST(RendererCompletion, ArmStartsCountingAfresh)
{
    RendererCompletion completion;
    completion.Arm({video, audio});
    completion.Report(video);
    completion.Arm({video, audio});
    EXPECT_FALSE(completion.Report(audio)) << "the video's report belonged to the previous run";
    EXPECT_TRUE(completion.Report(video));
}

TEST(RendererCompletion, RecountExpectsTheFinishedToReportAgainButAnnouncesOnce)
{
    RendererCompletion completion;
    completion.Arm({video, audio});
    EXPECT_FALSE(completion.Report(nullptr)) << "audio ends, then the graph pauses and runs again";
    // After Recount the renderer that already finished must report again, so the next null report
    // still leaves one of two and the one after completes; after the second Recount two reports
    // again finish both, yet neither returns true because the end was already announced in this
    // run.
    completion.Recount();
    EXPECT_FALSE(completion.Report(nullptr)) << "audio repeats its report on Run: still one of two";
    EXPECT_TRUE(completion.Report(nullptr));
    completion.Recount();
    EXPECT_FALSE(completion.Report(nullptr));
    EXPECT_FALSE(completion.Report(nullptr)) << "the end was announced already in this run";
}

TEST(RendererCompletion, DisarmedIgnoresReports)
{
    RendererCompletion completion;
    EXPECT_FALSE(completion.Report(video)) << "never armed";
    completion.Arm({video});
    completion.Disarm();
    EXPECT_FALSE(completion.Report(video));
}

TEST(RendererCompletion, ConcurrentReportsCompleteExactlyOnce)
{
    constexpr int kRenderers = 8;
    int ids[kRenderers];
    std::vector<const void*> renderers;
    for (int& id : ids) renderers.push_back(&id);
    RendererCompletion completion;
    completion.Arm(renderers);
    std::atomic<int> completions{0};
    std::vector<std::thread> threads;
    // Eight threads each report their own renderer at once; exactly one of the eight reports may
    // see true.
    for (const void* r : renderers) threads.emplace_back([&, r] { completions += completion.Report(r) ? 1 : 0; });
    for (auto& t : threads) t.join();
    EXPECT_EQ(completions, 1);
}

}  // namespace
