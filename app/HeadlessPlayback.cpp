/*
 * Plays media through a graph from PlaybackGraph::Build with no picture: video always goes to a
 * renderer that shows nothing, and audio goes to the one audio renderer made in the constructor.
 * Open closes any earlier graph, builds and cues the new one and routes its event notifications to
 * events_. Run starts playback and Close stops it and releases the graph. When the graph posts
 * kGraphNotify, DrainEvents empties its event queue and calls onComplete_ once the medium has
 * played to its end.
 */
#include "app/HeadlessPlayback.h"

#include "engine/PlaybackGraph.h"
#include "platform/dshow/audio/AudioRenderer.h"
#include "platform/dshow/sinks/NullRenderer.h"

namespace {

constexpr uint32_t kGraphNotify = 0x8001;

}  // namespace

HeadlessPlayback::HeadlessPlayback(std::string filtersDir)
    : filtersDir_(std::move(filtersDir)), events_([this](uint32_t message, WPARAM, LPARAM) {
          if (message == kGraphNotify) DrainEvents();
      })
{
    // Without a sound server the media still play, silently.
    CreateAudioRenderer(audioOut_.Put());
}

HeadlessPlayback::~HeadlessPlayback() { Close(); }

bool HeadlessPlayback::Open(const std::string& source, std::string* error)
{
    Close();
    PlaybackGraphOptions options;
    // Every medium gets a renderer that shows nothing, so video streams are decoded and discarded.
    options.videoRenderer = TNullRenderer::ForVideo();
    options.audioRenderer = audioOut_;
    options.audioRendererPin = "Audio Input pin (rendered)";
    PlaybackGraph built;
    // A failed build leaves graph_ null from the Close above, so Run returns false and the
    // positions read 0.
    if (!PlaybackGraph::Build(filtersDir_, source, options, &built, error)) return false;
    graph_ = built.graph;
    graph_->SetDefaultSyncSource();
    // This is the only way EC_COMPLETE reaches DrainEvents; Close detaches it again.
    if (auto events = graph_.As<IMediaEventEx>()) events->SetNotifyWindow(events_.Handle(), kGraphNotify, 0);
    // Leaves the graph cued in the stopped state until Run.
    if (auto control = graph_.As<IMediaControl>()) control->StopWhenReady();
    return true;
}

bool HeadlessPlayback::Run()
{
    const auto control = graph_.As<IMediaControl>();
    // S_FALSE, a transition still under way, counts as success.
    return control && SUCCEEDED(control->Run());
}

void HeadlessPlayback::Close()
{
    if (!graph_) return;
    if (auto control = graph_.As<IMediaControl>()) control->Stop();
    // Notifications are detached before graph_ is released, so no message arrives for a released
    // graph.
    if (auto events = graph_.As<IMediaEventEx>()) events->SetNotifyWindow(0, 0, 0);
    graph_ = nullptr;
}

int64_t HeadlessPlayback::PositionMs()
{
    int64_t position = 0;
    if (auto seeking = graph_.As<IMediaSeeking>()) seeking->GetCurrentPosition(&position);
    // Integer division truncates to whole milliseconds.
    return position / kUnitsPerMillisecond;
}

int64_t HeadlessPlayback::DurationMs()
{
    int64_t duration = 0;
    if (auto seeking = graph_.As<IMediaSeeking>()) seeking->GetDuration(&duration);
    return duration / kUnitsPerMillisecond;
}

void HeadlessPlayback::DrainEvents()
{
    bool complete = false;
    {
        // Released before the handler runs: it may close this graph and open the next.
        const auto events = graph_.As<IMediaEventEx>();
        if (!events) return;
        int32_t code;
        intptr_t p1, p2;
        // A zero timeout returns at once when the queue is empty.
        while (events->GetEvent(&code, &p1, &p2, 0) == S_OK) {
            events->FreeEventParams(code, p1, p2);
            // Repeated EC_COMPLETE events within one drain still give a single call of the
            // handler.
            complete = complete || code == EC_COMPLETE;
        }
    }
    if (complete && onComplete_) onComplete_();
}
