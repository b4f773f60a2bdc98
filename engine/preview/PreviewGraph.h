#pragma once
// The seek-bar preview's private graph for one medium: "LAV source" -> "LAV Video decoder" (RGB24,
// one thread, no hardware decoding) -> "R2BMP render". Each cue hands the frame at the position
// to the callback; the caller makes a picture of it.
//
// Threads: Build, Seek, Cue and Release on the thread that drives the graph (the preview
// grabber's); the callback on the graph's streaming thread inside a cue; Abort from any thread.
#include "engine/preview/Render2BMP.h"
#include "platform/dshow/ControlInterfaces.h"
#include "platform/dshow/GraphInterfaces.h"

#include <mutex>
#include <string>

class PreviewGraph {
public:
    explicit PreviewGraph(TRenderShowEvent onFrame);
    ~PreviewGraph();  // Release()
    PreviewGraph(const PreviewGraph&) = delete;
    PreviewGraph& operator=(const PreviewGraph&) = delete;

    // filename: path or URL; filtersPath: the folder of the filter modules, ending with '/'.
    // False when the graph cannot be built, the medium cannot go to a position (a live stream),
    // or Abort came first.
    bool Build(const std::string& filename, const std::string& filtersPath);
    // The medium's length in ms, once built.
    int32_t Lengths() const { return lengths_; }
    // To the key frame at or before positionMs, kept within the medium.
    void Seek(int32_t positionMs);
    // Pauses and stops: the frame at the position reaches the callback, unless aborted.
    void Cue();
    // Abandons an opening source and the cue in progress, and makes every later Build and Cue
    // return at once.
    void Abort();
    // Stops the filters and joins their threads: on the driving thread, never the window's.
    void Release();

private:
    bool Aborted() const;

    const TRenderShowEvent onFrame_;
    ComPtr<IFilterGraph2> fGraph;
    ComPtr<IBaseFilter> splt, dVid;
    ComPtr<IMediaSeeking> MediaSeeking;
    ComPtr<IMediaControl> MediaControl;
    int32_t lengths_ = 0;

    mutable std::mutex lock_;  // guards the three below; graph calls are made without it
    bool aborted_ = false;
    ComPtr<TRender2BMP> rndr;
    ComPtr<IAMOpenProgress> opening_;  // the source while it opens
};
