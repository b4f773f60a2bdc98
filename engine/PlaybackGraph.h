#pragma once
// Builds the graph of one medium from the filter modules: splitter → video decoder → the given
// video renderer, splitter → audio decoder → the given audio renderer. The engine's windowless
// users (headless playback, benchmarks, tests) share it.
#include "platform/dshow/GraphInterfaces.h"

#include <string>

struct PlaybackGraphOptions {
    ComPtr<IBaseFilter> videoRenderer;  // null: the video stream is left unconnected
    ComPtr<IBaseFilter> audioRenderer;  // null: the audio stream is left unconnected
    std::string audioRendererPin = "In";
    int videoThreads = 0;  // 0 = one per core
    std::string preferredLanguages = "rus";
};

struct PlaybackGraph {
    ComPtr<IFilterGraph2> graph;
    ComPtr<IBaseFilter> splitter;
    ComPtr<IBaseFilter> videoDecoder;  // set when the medium has video and a renderer was given
    ComPtr<IBaseFilter> audioDecoder;  // likewise for audio
    bool hasVideo = false;
    bool hasAudio = false;

    // `filtersDir` ends with '/'. Returns false with a reason in `error`.
    static bool Build(const std::string& filtersDir, const std::string& source, const PlaybackGraphOptions& options,
                      PlaybackGraph* out, std::string* error);

    ComPtr<IMediaControl> Control() const { return graph.As<IMediaControl>(); }
    ComPtr<IMediaSeeking> Seeking() const { return graph.As<IMediaSeeking>(); }
    ComPtr<IMediaEventEx> Events() const { return graph.As<IMediaEventEx>(); }

    // Runs without a clock, as fast as the data comes, until the end of the medium or the time-out,
    // then stops. True when the end was reached.
    bool RunToEnd(int32_t timeoutMs) const;
};
