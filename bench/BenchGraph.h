#pragma once
// The graph the benchmarks measure: the splitter and video decoder modules feeding a renderer
// that shows nothing, as the player builds it for a video.
#include "platform/dshow/GraphInterfaces.h"
#include "platform/dshow/sinks/NullRenderer.h"

#include <string>

struct BenchGraph {
    ComPtr<IFilterGraph2> graph;
    ComPtr<IBaseFilter> splitter;
    ComPtr<IBaseFilter> decoder;
    ComPtr<TNullRenderer> renderer;

    // Builds the graph for `file`; `threads` goes to the decoder (0 = one per core). Throws
    // std::runtime_error with the reason when it cannot be built.
    static BenchGraph Build(const std::string& file, int threads, TNullRenderer::Observer observer);
};

// Milliseconds on the monotonic clock.
double NowMs();
