/*
 * Plays one medium at a time through a graph from PlaybackGraph::Build, sending every medium's
 * audio to the one audio renderer made in the constructor. Open closes any earlier graph, builds
 * the new one, points its event notifications at events_ and cues it, then Run starts it and Close
 * stops and releases it. The graph posts kGraphNotify to events_ when it queues events, and the
 * handler drains the queue and reports the end of the medium through onComplete_.
 */
#include "app/GraphPlayback.h"

#include "engine/PlaybackGraph.h"
#include "platform/dshow/audio/AudioRenderer.h"
#include "platform/dshow/sinks/NullRenderer.h"

namespace {

constexpr uint32_t kGraphNotify = 0x8001;

}  // namespace

GraphPlayback::GraphPlayback(std::string filtersDir, ComPtr<IBaseFilter> videoRenderer)
    : filtersDir_(std::move(filtersDir)), videoRenderer_(std::move(videoRenderer)), events_([this](uint32_t message, WPARAM, LPARAM) {
          // Other messages reaching the target are ignored.
          if (message == kGraphNotify) DrainEvents();
      })
{
    // Without a sound server the media still play, silently.
    CreateAudioRenderer(audioOut_.Put());
}

GraphPlayback::~GraphPlayback() { Close(); }

bool GraphPlayback::Open(const std::string& source, std::string* error)
{
    // Close leaves graph_ null, so if Build fails below, Run returns false and the positions read
    // 0.
    Close();
    PlaybackGraphOptions options;
    options.videoRenderer = videoRenderer_ ? videoRenderer_ : ComPtr<IBaseFilter>(TNullRenderer::ForVideo());
    options.audioRenderer = audioOut_;
    options.audioRendererPin = "Audio Input pin (rendered)";
    PlaybackGraph built;
    // On failure `error` holds the reason and the previous medium stays closed.
    if (!PlaybackGraph::Build(filtersDir_, source, options, &built, error)) return false;
    graph_ = built.graph;
    hasVideo_ = built.hasVideo;
    // Lets the graph choose its reference clock before it first runs.
    graph_->SetDefaultSyncSource();
    // Close detaches this notification again; without it no EC_COMPLETE ever reaches DrainEvents.
    if (auto events = graph_.As<IMediaEventEx>()) events->SetNotifyWindow(events_.Handle(), kGraphNotify, 0);
    // Pauses the graph until its data is ready and then stops it, so the medium is cued but not
    // playing when Open returns.
    if (auto control = graph_.As<IMediaControl>()) control->StopWhenReady();
    return true;
}

bool GraphPlayback::Run()
{
    const auto control = graph_.As<IMediaControl>();
    // S_FALSE from Run, a state change still under way, counts as success.
    return control && SUCCEEDED(control->Run());
}

void GraphPlayback::Close()
{
    if (!graph_) return;
    if (auto control = graph_.As<IMediaControl>()) control->Stop();
    // Notifications stop before the graph is released, so no kGraphNotify arrives for a graph that
    // is gone.
    if (auto events = graph_.As<IMediaEventEx>()) events->SetNotifyWindow(0, 0, 0);
    graph_ = nullptr;
}

int64_t GraphPlayback::PositionMs()
{
    int64_t position = 0;
    if (auto seeking = graph_.As<IMediaSeeking>()) seeking->GetCurrentPosition(&position);
    // The graph's time units become whole milliseconds, with the remainder dropped by the integer
    // division.
    return position / kUnitsPerMillisecond;
}

int64_t GraphPlayback::DurationMs()
{
    int64_t duration = 0;
    if (auto seeking = graph_.As<IMediaSeeking>()) seeking->GetDuration(&duration);
    return duration / kUnitsPerMillisecond;
}

void GraphPlayback::DrainEvents()
{
    bool complete = false;
    {
        // Released before the handler runs: it may close this graph and open the next.
        const auto events = graph_.As<IMediaEventEx>();
        if (!events) return;
        int32_t code;
        intptr_t p1, p2;
        // A zero timeout ends the loop as soon as the queue is empty, without waiting for more
        // events.
        while (events->GetEvent(&code, &p1, &p2, 0) == S_OK) {
            // Each event's parameters are freed as soon as it is taken, whatever its code.
            events->FreeEventParams(code, p1, p2);
            // Any number of EC_COMPLETE events in one drain lead to a single call of the handler.
            complete = complete || code == EC_COMPLETE;
        }
    }
    if (complete && onComplete_) onComplete_();
}
