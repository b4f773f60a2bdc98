/*
 * Deinterlaces pictures through a libavfilter graph of buffer source, then yadif or bwdif, then
 * buffer sink. The graph is built from the first picture pushed and rebuilt when the picture's
 * size or format or the settings change. Push feeds a picture in, and Pull hands everything the
 * sink has ready to the handler.
 */
#include "filters/video/Deinterlacer.h"

#include "filters/video/AvFilterLibrary.h"
#include "platform/dshow/Types.h"

#include <string>

namespace {
constexpr AVRational kTimeBase{1, int(kUnitsPerSecond)};
}

Deinterlacer::~Deinterlacer() { Reset(); }

void Deinterlacer::Configure(const DeinterlaceSettings& settings)
{
    settings_ = settings;
    Reset();
}

void Deinterlacer::Reset()
{
    if (graph_) AvFilterLibrary::Get()->graph_free(&graph_);
    source_ = sink_ = nullptr;
}

bool Deinterlacer::Build(const AVFrame& frame)
{
    Reset();
    const AvFilterLibrary* av = AvFilterLibrary::Get();
    if (!av) return false;
    graph_ = av->graph_alloc();
    if (!graph_) return false;
    graph_->nb_threads = 1;

    const AVRational sar = frame.sample_aspect_ratio.num > 0 ? frame.sample_aspect_ratio : AVRational{1, 1};
    const std::string sourceArgs = "video_size=" + std::to_string(frame.width) + "x" + std::to_string(frame.height) +
                                   ":pix_fmt=" + std::to_string(frame.format) + ":time_base=1/" +
                                   std::to_string(kUnitsPerSecond) + ":pixel_aspect=" + std::to_string(sar.num) + "/" +
                                   std::to_string(sar.den);
    // Field order 1 (top first) maps to the filter's parity 0, and 2 (bottom first) maps to 1.
    // Anything else gives -1, which lets the filter follow each picture's own flag.
    const int parity = settings_.fieldOrder == 1 ? 0 : settings_.fieldOrder == 2 ? 1 : -1;
    // Mode 1 emits one picture per field and 0 one per frame. deint=interlaced leaves progressive
    // pictures as they are.
    const std::string deintArgs = "mode=" + std::to_string(settings_.fieldRate ? 1 : 0) +
                                  ":parity=" + std::to_string(parity) + ":deint=interlaced";
    AVFilterContext* deint = nullptr;
    const bool built =
        av->graph_create_filter(&source_, av->get_by_name("buffer"), "in", sourceArgs.c_str(), nullptr, graph_) >= 0 &&
        av->graph_create_filter(&deint, av->get_by_name(settings_.mode == 2 ? "bwdif" : "yadif"), "deint",
                                deintArgs.c_str(), nullptr, graph_) >= 0 &&
        av->graph_create_filter(&sink_, av->get_by_name("buffersink"), "out", nullptr, nullptr, graph_) >= 0 &&
        av->link(source_, 0, deint, 0) >= 0 && av->link(deint, 0, sink_, 0) >= 0 &&
        av->graph_config(graph_, nullptr) >= 0;
    // A half-built graph is freed, so Started stays false and the next Push tries again from
    // scratch.
    if (!built) {
        Reset();
        return false;
    }
    width_ = frame.width;
    height_ = frame.height;
    format_ = frame.format;
    if (!output_) output_ = MakeFrame();
    return output_ != nullptr;
}

bool Deinterlacer::Push(AVFrame& frame, const FrameHandler& onFrame)
{
    // A change of size or format first flushes the old graph, so the pictures it holds leave
    // before the new ones; a new graph is then built for this picture.
    if (graph_ && (frame.width != width_ || frame.height != height_ || frame.format != format_)) Drain(onFrame);
    if (!graph_ && !Build(frame)) return false;
    // KEEP_REF leaves the caller's frame referenced; the graph takes a reference of its own.
    if (AvFilterLibrary::Get()->buffersrc_add_frame_flags(source_, &frame, AV_BUFFERSRC_FLAG_KEEP_REF) < 0)
        return false;
    Pull(onFrame);
    return true;
}

void Deinterlacer::Drain(const FrameHandler& onFrame)
{
    if (!graph_) return;
    if (AvFilterLibrary::Get()->buffersrc_add_frame_flags(source_, nullptr, 0) >= 0) Pull(onFrame);
    Reset();
}

void Deinterlacer::Pull(const FrameHandler& onFrame)
{
    // Field rate halves the sink's time base; pictures leave in 100 ns again.
    const AvFilterLibrary* av = AvFilterLibrary::Get();
    const AVRational sinkBase = av->buffersink_get_time_base(sink_);
    while (av->buffersink_get_frame(sink_, output_.get()) >= 0) {
        if (output_->pts != AV_NOPTS_VALUE) output_->pts = av_rescale_q(output_->pts, sinkBase, kTimeBase);
        output_->best_effort_timestamp = output_->pts;
        onFrame(*output_);
        // The handler sees output_ only during the call; it is emptied before the next picture is
        // fetched into it.
        av_frame_unref(output_.get());
    }
}
