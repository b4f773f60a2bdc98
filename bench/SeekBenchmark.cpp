/*
 * Measures seek latency on a paused graph. A sample callback sets a flag and signals a condition
 * variable when a prerolled sample reaches the renderer. Each seek waits on that signal, then
 * prints the frame's media time and the wall time from SetPositions to its arrival.
 */
#include "bench/Benchmarks.h"

#include "bench/BenchGraph.h"
#include "bench/Stopwatch.h"

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <stdexcept>

// Seeks a paused graph to the target again and again: each time from SetPositions until the
// target's picture (decoded from the key frame before it) reaches the renderer.
int RunSeekBenchmark(const std::string& file, int64_t toMs, int count)
{
    std::mutex lock;
    std::condition_variable arrived;
    bool frameArrived = false;
    REFERENCE_TIME frameStart = 0;
    // Only prerolled samples count; the flag and the start time are set together under the lock.
    BenchGraph g(file, 0, [&](IMediaSample* sample, bool prerolled) {
        if (!prerolled) return;
        REFERENCE_TIME start = 0, stop = 0;
        sample->GetTime(&start, &stop);
        std::lock_guard guard(lock);
        frameArrived = true;
        frameStart = start;
        arrived.notify_all();
    });
    g.parts.graph->SetDefaultSyncSource();
    const auto control = g.parts.graph.As<IMediaControl>();
    const auto seeking = g.parts.graph.As<IMediaSeeking>();

    const auto waitForFrame = [&] {
        std::unique_lock guard(lock);
        if (!arrived.wait_for(guard, std::chrono::seconds(10), [&] { return frameArrived; }))
            throw std::runtime_error("no frame reached the renderer");
        // The flag is cleared after each wait, so the next seek waits for a new frame; after 10 s
        // without one, it throws.
        frameArrived = false;
        return frameStart;
    };
    control->Pause();
    // Takes the frame the pause delivers, so it cannot be mistaken for the first seek's frame.
    waitForFrame();

    for (int i = 0; i < count; ++i) {
        // Converts from milliseconds to the graph's time units. SetPositions takes the target by
        // pointer, so it is set again on each round.
        int64_t target = toMs * kUnitsPerMillisecond;
        const double start = NowMs();
        if (FAILED(seeking->SetPositions(&target, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning)))
            throw std::runtime_error("the seek failed");
        const REFERENCE_TIME sampleStart = waitForFrame();
        const double latency = NowMs() - start;
        // Sample times are relative to the segment start, so adding the two gives the frame's
        // position in the medium.
        const REFERENCE_TIME segmentStart = g.renderer->InputPin()->SegmentStart();
        std::printf("{\"to_ms\":%lld,\"first_frame_ms\":%.1f,\"latency_ms\":%.2f}\n", static_cast<long long>(toMs),
                    double(segmentStart + sampleStart) / kUnitsPerMillisecond, latency);
        std::fflush(stdout);
    }
    control->Stop();
    return 0;
}
