/*
 * Builds and drives a private DirectShow graph that decodes one video file to RGB24 frames for
 * previews. Build loads the splitter and decoder modules from a folder, tunes them for a light
 * single-stream decode, opens the source and connects splitter to decoder to renderer. Seek and
 * Cue then move to a position and push one frame to the renderer's callback. Abort may run on
 * another thread: the mutex guards the aborted_ flag, the opening source and the renderer, so
 * Abort can cancel an open in progress or end a waiting cue, while the graph calls themselves run
 * without the lock.
 */
#include "engine/preview/PreviewGraph.h"

#include "engine/FilterLoader.h"
#include "engine/PlayerTypes.h"
#include "filters/splitter/LavSplitterSettings.h"
#include "filters/video/LavVideoSettings.h"

namespace {

// Loop bound for the decoder's codec indices: every index from 0 below it is switched on.
constexpr int32_t kVideoCodecs = 60;

// Returns an empty pointer when the filter is null or FindPin finds nothing.
ComPtr<IPin> PinOf(IBaseFilter* filter, const std::string& id)
{
    ComPtr<IPin> pin;
    if (filter) filter->FindPin(id, pin.Put());
    return pin;
}

void ConfigureSplitter(ILAVFSettings* settings)
{
    settings->SetRuntimeConfig(true);
    settings->SetTrayIcon(false);
    // Keeps the splitter's queue at its lowest setting and drops subtitles, since only the video
    // pin is connected.
    settings->SetMaxQueueMemSize(1);
    settings->SetSubtitleMode(LAVSubtitleMode_NoSubs);
}

void ConfigureDecoder(ILAVVideoSettings* settings)
{
    settings->SetRuntimeConfig(true);
    settings->SetNumThreads(1);
    settings->SetRGBOutputRange(1);
    settings->SetDeintFieldOrder(0);
    settings->SetDeintForce(true);
    // Clears every output format first, so that RGB24, the one type TRender2BMP accepts, is the
    // only one left on.
    for (int32_t format = 0; format < LAVOutPixFmt_NB; ++format) settings->SetPixelFormat(format, false);
    settings->SetPixelFormat(LAVOutPixFmt_RGB24, true);
    settings->SetHWAccel(HWAccel_None);
    for (int32_t codec = 0; codec < kVideoCodecs; ++codec) settings->SetFormatConfiguration(codec, true);
}

}  // namespace

PreviewGraph::PreviewGraph(TRenderShowEvent onFrame) : onFrame_(std::move(onFrame)) {}

PreviewGraph::~PreviewGraph() { Release(); }

bool PreviewGraph::Build(const std::string& filename, const std::string& filtersPath)
{
    // The renderer is published under the lock before any loading, so an Abort during the build
    // can still reach it; an Abort that came first makes Build return false before anything is
    // loaded.
    const auto renderer = MakeCom<TRender2BMP>(onFrame_);
    {
        std::lock_guard lock(lock_);
        if (aborted_) return false;
        rndr = renderer;
    }
    if (FAILED(CreateFilterGraph(fGraph.Put())) || !fGraph) return false;
    // Any result other than S_OK, or an empty filter, ends the build with false.
    if (LoadFilterFromFile(filtersPath + "LAVSplitter.ax", CLSID_LAVSplitterSource, splt) != S_OK || !splt)
        return false;
    if (LoadFilterFromFile(filtersPath + "LAVVideo.ax", CLSID_LAVVideo, dVid) != S_OK || !dVid) return false;
    if (const auto settings = splt.As<ILAVFSettings>()) ConfigureSplitter(settings.Get());
    if (const auto settings = dVid.As<ILAVVideoSettings>()) ConfigureDecoder(settings.Get());
    fGraph->AddFilter(splt.Get(), "LAV source");
    fGraph->AddFilter(dVid.Get(), "LAV Video decoder");
    fGraph->AddFilter(renderer.Get(), "R2BMP render");

    const auto source = splt.As<IFileSourceFilter>();
    if (!source) return false;
    {
        std::lock_guard lock(lock_);
        if (aborted_) return false;
        opening_ = splt.As<IAMOpenProgress>();
    }
    // Load may take long on a slow source, so it runs without the lock and Abort can get in.
    const HRESULT loaded = source->Load(filename, nullptr);
    {
        std::lock_guard lock(lock_);
        // Cleared once Load returns, so a later Abort does not call AbortOperation on a finished
        // open.
        opening_ = nullptr;
    }
    // An aborted open counts as a failure even when Load returned S_OK.
    if (loaded != S_OK || Aborted()) return false;

    // Only the splitter's "Video" pin is wired, through the decoder's "In" and "Out" to the
    // renderer's "In".
    if (FAILED(fGraph->Connect(PinOf(splt.Get(), "Video").Get(), PinOf(dVid.Get(), "In").Get())) ||
        FAILED(fGraph->Connect(PinOf(dVid.Get(), "Out").Get(), PinOf(renderer.Get(), "In").Get())))
        return false;

    MediaSeeking = fGraph.As<IMediaSeeking>();
    MediaControl = fGraph.As<IMediaControl>();
    if (!MediaSeeking || !MediaControl) return false;
    // A live stream cannot go to a position: its pictures would all show the present.
    uint32_t canSeek = AM_SEEKING_CanSeekAbsolute;
    if (MediaSeeking->CheckCapabilities(&canSeek) != S_OK) return false;
    int64_t duration = 0;
    MediaSeeking->GetDuration(&duration);
    // With 100-ns reference time, a duration of 600 000 000 gives 60 000 ms; a failed GetDuration
    // leaves 0.
    lengths_ = int32_t(duration / kUnitsPerMillisecond);
    return true;
}

void PreviewGraph::Seek(int32_t positionMs)
{
    // Negative positions go to 0 and positions past the end to one millisecond before it: length
    // 60 000 and position 70 000 give 59 999.
    int32_t p = positionMs < 0 ? 0 : positionMs;
    if (p > lengths_) p = lengths_ - 1;
    int64_t target = int64_t(p) * kUnitsPerMillisecond;
    // Asks the source to land on a key frame; the stop position is left as it is.
    MediaSeeking->SetPositions(&target, AM_SEEKING_AbsolutePositioning | AM_SEEKING_SeekToKeyFrame, nullptr,
                               AM_SEEKING_NoPositioning);
}

void PreviewGraph::Cue()
{
    if (Aborted()) return;
    // StopWhenReady pauses the graph, waits until the filters are ready and then stops, so the
    // renderer's first sample of that pause reaches the callback.
    MediaControl->StopWhenReady();
}

void PreviewGraph::Abort()
{
    // The lock is held only to copy the two pointers; the abort calls run outside it, so Build and
    // Release are not held by them.
    ComPtr<IAMOpenProgress> opening;
    ComPtr<TRender2BMP> renderer;
    {
        std::lock_guard lock(lock_);
        aborted_ = true;
        opening = opening_;
        renderer = rndr;
    }
    if (opening) opening->AbortOperation();
    if (renderer) renderer->AbortCues();
}

bool PreviewGraph::Aborted() const
{
    std::lock_guard lock(lock_);
    return aborted_;
}

void PreviewGraph::Release()
{
    // Interfaces on the graph go before the graph and its filters; rndr is cleared under the lock
    // because Abort reads it from another thread.
    MediaControl = nullptr;
    MediaSeeking = nullptr;
    fGraph = nullptr;
    splt = nullptr;
    dVid = nullptr;
    std::lock_guard lock(lock_);
    rndr = nullptr;
}
