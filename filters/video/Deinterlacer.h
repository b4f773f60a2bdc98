#pragma once
// Software deinterlacing of pictures flagged interlaced, through libavfilter's yadif or bwdif.
// Progressive pictures pass through untouched (the filter's "interlaced only" mode). Times are in
// 100 ns on both sides.
#include "filters/decoding/FfmpegHandles.h"

#include <functional>

struct DeinterlaceSettings {
    uint32_t mode = 0;        // 0 off, 1 yadif, 2 bwdif
    uint32_t fieldOrder = 0;  // 0 as flagged, 1 top first, 2 bottom first
    bool fieldRate = false;   // one picture per field instead of per frame
};

struct AVFilterGraph;
struct AVFilterContext;

class Deinterlacer {
public:
    using FrameHandler = std::function<void(AVFrame&)>;

    Deinterlacer() = default;
    Deinterlacer(const Deinterlacer&) = delete;
    Deinterlacer& operator=(const Deinterlacer&) = delete;
    ~Deinterlacer();

    void Configure(const DeinterlaceSettings& settings);
    // Once a picture went in, every later one must too, to keep their order.
    bool Started() const { return graph_ != nullptr; }

    // Sends a picture through; what comes out goes to `onFrame`. False when the filter cannot be
    // built for this picture (the caller then shows it as it is).
    bool Push(AVFrame& frame, const FrameHandler& onFrame);
    // Hands out the pictures still held and starts over.
    void Drain(const FrameHandler& onFrame);
    void Reset();

private:
    bool Build(const AVFrame& frame);
    void Pull(const FrameHandler& onFrame);

    DeinterlaceSettings settings_;
    AVFilterGraph* graph_ = nullptr;
    AVFilterContext* source_ = nullptr;
    AVFilterContext* sink_ = nullptr;
    int width_ = 0, height_ = 0, format_ = -1;
    FramePtr output_;
};
