#pragma once
// The graph the benchmarks measure: the splitter and video decoder modules feeding a renderer that
// shows nothing, as the player builds it for a video.
#include "engine/FiltersFolder.h"
#include "engine/PlaybackGraph.h"
#include "platform/dshow/sinks/NullRenderer.h"

#include <stdexcept>

struct BenchGraph {
    PlaybackGraph parts;
    ComPtr<TNullRenderer> renderer;

    BenchGraph(const std::string& file, int threads, TNullRenderer::Observer observer)
        : renderer(TNullRenderer::ForVideo(std::move(observer)))
    {
        PlaybackGraphOptions options;
        options.videoRenderer = renderer;
        options.videoThreads = threads;
        std::string error;
        if (!PlaybackGraph::Build(DefaultFiltersDir(), file, options, &parts, &error)) throw std::runtime_error(error);
        if (!parts.videoDecoder) throw std::runtime_error(file + " has no video");
    }
};
