#include "app/HeadlessPlayback.h"

#include "engine/FilterLoader.h"
#include "engine/LavAudioSettings.h"
#include "engine/LavSplitterSettings.h"
#include "engine/LavVideoSettings.h"
#include "platform/dshow/ControlInterfaces.h"
#include "platform/dshow/audio/AudioRenderer.h"
#include "platform/dshow/sinks/NullRenderer.h"

namespace {

constexpr uint32_t kGraphNotify = 0x8001;

ComPtr<IPin> PinOf(IBaseFilter* filter, const char* id)
{
    ComPtr<IPin> pin;
    if (filter) filter->FindPin(id, pin.Put());
    return pin;
}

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
    if (FAILED(CreateFilterGraph(graph_.Put()))) {
        *error = "could not create the graph";
        return false;
    }
    ComPtr<IBaseFilter> splitter, videoDecoder, audioDecoder;
    if (LoadFilterFromFile(filtersDir_ + "LAVSplitter.ax", CLSID_LAVSplitterSource, splitter) != S_OK ||
        LoadFilterFromFile(filtersDir_ + "LAVVideo.ax", CLSID_LAVVideo, videoDecoder) != S_OK ||
        LoadFilterFromFile(filtersDir_ + "LAVAudio.ax", CLSID_LAVAudio, audioDecoder) != S_OK) {
        *error = "the filter modules are missing from " + filtersDir_;
        Close();
        return false;
    }
    if (auto settings = splitter.As<ILAVFSettings>()) settings->SetPreferredLanguages("rus");

    graph_->AddFilter(splitter.Get(), "LAV source");
    auto fileSource = splitter.As<IFileSourceFilter>();
    if (!fileSource || fileSource->Load(source, nullptr) != S_OK) {
        *error = "unknown or unreachable medium";
        Close();
        return false;
    }
    const auto videoRenderer = TNullRenderer::ForVideo();
    if (auto video = PinOf(splitter.Get(), "Video")) {
        graph_->AddFilter(videoDecoder.Get(), "LAV Video decoder");
        graph_->AddFilter(videoRenderer.Get(), "Video out");
        graph_->Connect(video.Get(), PinOf(videoDecoder.Get(), "In").Get());
        graph_->Connect(PinOf(videoDecoder.Get(), "Out").Get(), PinOf(videoRenderer.Get(), "In").Get());
    }
    if (auto audio = PinOf(splitter.Get(), "Audio"); audio && audioOut_) {
        graph_->AddFilter(audioDecoder.Get(), "LAV Audio decoder");
        graph_->AddFilter(audioOut_.Get(), "MPC Audio out");
        graph_->Connect(audio.Get(), PinOf(audioDecoder.Get(), "In").Get());
        graph_->Connect(PinOf(audioDecoder.Get(), "Out").Get(), PinOf(audioOut_.Get(), "Audio Input pin (rendered)").Get());
    }
    graph_->SetDefaultSyncSource();
    if (auto events = graph_.As<IMediaEventEx>()) events->SetNotifyWindow(events_.Handle(), kGraphNotify, 0);
    if (auto control = graph_.As<IMediaControl>()) control->StopWhenReady();
    return true;
}

bool HeadlessPlayback::Run()
{
    const auto control = graph_.As<IMediaControl>();
    return control && SUCCEEDED(control->Run());
}

void HeadlessPlayback::Close()
{
    if (!graph_) return;
    if (auto control = graph_.As<IMediaControl>()) control->Stop();
    if (auto events = graph_.As<IMediaEventEx>()) events->SetNotifyWindow(0, 0, 0);
    graph_ = nullptr;
}

int64_t HeadlessPlayback::PositionMs()
{
    int64_t position = 0;
    if (auto seeking = graph_.As<IMediaSeeking>()) seeking->GetCurrentPosition(&position);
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
    const auto events = graph_.As<IMediaEventEx>();
    if (!events) return;
    int32_t code;
    intptr_t p1, p2;
    bool complete = false;
    while (events->GetEvent(&code, &p1, &p2, 0) == S_OK) {
        events->FreeEventParams(code, p1, p2);
        complete = complete || code == EC_COMPLETE;
    }
    if (complete && onComplete_) onComplete_();
}
