#include "bench/Benchmarks.h"

#include "bench/BenchGraph.h"
#include "bench/Stopwatch.h"

#include <atomic>
#include <cstdlib>
#include <cstdio>
#include <stdexcept>

// Decodes the whole video stream as fast as it goes: no clock, so the renderer takes every frame
// the moment it arrives.
int RunDecodeBenchmark(const std::string& file, int threads)
{
    std::atomic<int> frames{0};
    BenchGraph g(file, threads, [&](IMediaSample*, bool prerolled) {
        if (!prerolled) ++frames;  // a prerolled frame is rendered again when running
    });
    g.parts.graph->SetSyncSource(nullptr);

    const AM_MEDIA_TYPE& type = g.renderer->InputPin()->CurrentMediaType();
    const auto* vih = type.FormatAs<VIDEOINFOHEADER2>();
    const char* format = PixelFormatName(type.subtype);

    const auto control = g.parts.graph.As<IMediaControl>();
    const auto events = g.parts.graph.As<IMediaEventEx>();
    const double start = NowMs();
    if (FAILED(control->Run())) throw std::runtime_error("the graph did not run");
    int32_t code = 0;
    if (events->WaitForCompletion(10 * 60 * 1000, &code) != S_OK) throw std::runtime_error("no end of stream");
    const double seconds = (NowMs() - start) / 1000.0;
    control->Stop();

    std::printf("{\"frames\":%d,\"seconds\":%.3f,\"fps\":%.1f,\"width\":%d,\"height\":%d,\"pixel_format\":\"%s\"}\n",
                frames.load(), seconds, frames.load() / seconds, vih ? vih->bmiHeader.biWidth : 0,
                vih ? std::abs(vih->bmiHeader.biHeight) : 0, format);
    return 0;
}
