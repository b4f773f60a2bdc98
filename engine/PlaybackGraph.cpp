/*
 * Builds the graph of one medium into a local PlaybackGraph and moves it to `out` only after every
 * step succeeded, so a failure leaves `out` as it was and puts the reason in `error`. The splitter
 * loads the source, and its Video and Audio pins each get a newly loaded LAV decoder connected to
 * the caller's renderer; a pin without a renderer is left alone. RunToEnd then drives a built
 * graph.
 */
#include "engine/PlaybackGraph.h"

#include "engine/FilterLoader.h"
#include "filters/audio/LavAudioSettings.h"
#include "filters/splitter/LavSplitterSettings.h"
#include "filters/video/LavVideoSettings.h"
#include "platform/dshow/ControlInterfaces.h"

namespace {

// A null filter, or a pin id the filter lacks, gives a null pin.
ComPtr<IPin> PinOf(IBaseFilter* filter, const std::string& id)
{
    ComPtr<IPin> pin;
    if (filter) filter->FindPin(id, pin.Put());
    return pin;
}

// Adds decoder and renderer and connects stream → decoder → renderer.
bool ConnectBranch(IFilterGraph2* graph, IPin* stream, IBaseFilter* decoder, const char* decoderName,
                   IBaseFilter* renderer, const std::string& rendererPin, const char* rendererName)
{
    if (FAILED(graph->AddFilter(decoder, decoderName)) || FAILED(graph->AddFilter(renderer, rendererName)))
        return false;
    return SUCCEEDED(graph->Connect(stream, PinOf(decoder, "In").Get())) &&
           SUCCEEDED(graph->Connect(PinOf(decoder, "Out").Get(), PinOf(renderer, rendererPin).Get()));
}

}  // namespace

bool PlaybackGraph::Build(const std::string& filtersDir, const std::string& source, const PlaybackGraphOptions& options,
                          PlaybackGraph* out, std::string* error)
{
    PlaybackGraph g;
    if (FAILED(CreateFilterGraph(g.graph.Put()))) {
        *error = "could not create the graph";
        return false;
    }
    // Comparing with S_OK also rejects kModuleNotLoaded, which is a success code.
    if (LoadFilterFromFile(filtersDir + "LAVSplitter.ax", CLSID_LAVSplitterSource, g.splitter) != S_OK) {
        *error = "the splitter module is missing from " + filtersDir;
        return false;
    }
    // The languages are set before Load; a splitter lacking the settings interface opens without
    // them.
    if (auto settings = g.splitter.As<ILAVFSettings>()) settings->SetPreferredLanguages(options.preferredLanguages);
    g.graph->AddFilter(g.splitter.Get(), "LAV source");
    const auto fileSource = g.splitter.As<IFileSourceFilter>();
    // A splitter without IFileSourceFilter, or any Load result other than S_OK, fails the build.
    if (!fileSource || fileSource->Load(source, nullptr) != S_OK) {
        *error = "unknown format or unreachable source";
        return false;
    }

    const auto video = PinOf(g.splitter.Get(), "Video");
    const auto audio = PinOf(g.splitter.Get(), "Audio");
    // These record what the medium carries even when a branch stays unconnected for lack of a
    // renderer; for example, an audio-only medium leaves hasVideo false and videoDecoder null.
    g.hasVideo = static_cast<bool>(video);
    g.hasAudio = static_cast<bool>(audio);
    if (video && options.videoRenderer) {
        if (LoadFilterFromFile(filtersDir + "LAVVideo.ax", CLSID_LAVVideo, g.videoDecoder) != S_OK) {
            *error = "the video decoder module is missing from " + filtersDir;
            return false;
        }
        if (auto settings = g.videoDecoder.As<ILAVVideoSettings>())
            settings->SetNumThreads(uint32_t(options.videoThreads));
        if (!ConnectBranch(g.graph.Get(), video.Get(), g.videoDecoder.Get(), "LAV Video decoder",
                           options.videoRenderer.Get(), "In", "Video renderer")) {
            *error = "the video stream could not be connected";
            return false;
        }
    }
    if (audio && options.audioRenderer) {
        if (LoadFilterFromFile(filtersDir + "LAVAudio.ax", CLSID_LAVAudio, g.audioDecoder) != S_OK) {
            *error = "the audio decoder module is missing from " + filtersDir;
            return false;
        }
        if (!ConnectBranch(g.graph.Get(), audio.Get(), g.audioDecoder.Get(), "LAV Audio decoder",
                           options.audioRenderer.Get(), options.audioRendererPin, "Audio renderer")) {
            *error = "the audio stream could not be connected";
            return false;
        }
    }
    *out = std::move(g);
    return true;
}

bool PlaybackGraph::RunToEnd(int32_t timeoutMs) const
{
    // Without a sync source the renderers do not wait for presentation times, so the graph runs as
    // fast as the data comes.
    graph->SetSyncSource(nullptr);
    const auto control = Control();
    int32_t code = 0;
    // True only when Run succeeded, the wait ended within timeoutMs with S_OK and the event was
    // EC_COMPLETE; a time-out or an abort gives false.
    const bool ended =
        SUCCEEDED(control->Run()) && Events()->WaitForCompletion(timeoutMs, &code) == S_OK && code == EC_COMPLETE;
    // Stopped in every case, so a time-out does not leave the graph running.
    control->Stop();
    return ended;
}
