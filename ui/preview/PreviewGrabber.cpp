#include "ui/preview/PreviewGrabber.h"

#include "engine/FilterLoader.h"
#include "engine/LavSplitterSettings.h"
#include "engine/LavVideoSettings.h"
#include "engine/PlayerTypes.h"

namespace {

constexpr int32_t kVideoCodecs = 60;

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
    for (int32_t format = 0; format < LAVOutPixFmt_NB; ++format) settings->SetPixelFormat(format, false);
    settings->SetPixelFormat(LAVOutPixFmt_RGB24, true);
    settings->SetHWAccel(HWAccel_None);
    for (int32_t codec = 0; codec < kVideoCodecs; ++codec) settings->SetFormatConfiguration(codec, true);
}

}  // namespace

PreviewGrabber::PreviewGrabber(std::string filename, HWND hwnd, std::string filtersPath)
    : fFilename(std::move(filename)), fHWND(hwnd), FFiltersPath(std::move(filtersPath))
{
}

void PreviewGrabber::Execute()
{
    try {
        if (BuildGraph()) {
            int32_t position = 0;
            Cue(position);  // the picture at the start
            while (TakeNewerRequest(&position) || WaitForRequest(&position)) {
                Seek(position);
                Cue(position);
            }
        }
    } catch (...) {
        // The grabber ends quietly; dragging still shows the time.
    }
    ReleaseGraph();
    Finish();
}

bool PreviewGrabber::BuildGraph()
{
    const auto renderer = MakeCom<TRender2BMP>([this](IMediaSample* sample, int32_t width, double aspect, int32_t height) {
        ShowRendered(sample, width, aspect, height);
    });
    {
        std::lock_guard lock(lock_);
        if (killed) return false;
        rndr = renderer;
    }
    if (FAILED(CreateFilterGraph(fGraph.Put())) || !fGraph) return false;
    if (LoadFilterFromFile(FFiltersPath + "LAVSplitter.ax", CLSID_LAVSplitterSource, splt) != S_OK || !splt)
        return false;
    if (LoadFilterFromFile(FFiltersPath + "LAVVideo.ax", CLSID_LAVVideo, dVid) != S_OK || !dVid) return false;
    if (const auto settings = splt.As<ILAVFSettings>()) ConfigureSplitter(settings.Get());
    if (const auto settings = dVid.As<ILAVVideoSettings>()) ConfigureDecoder(settings.Get());
    fGraph->AddFilter(splt.Get(), "LAV source");
    fGraph->AddFilter(dVid.Get(), "LAV Video decoder");
    fGraph->AddFilter(rndr.Get(), "R2BMP render");

    const auto source = splt.As<IFileSourceFilter>();
    if (!source) return false;
    {
        std::lock_guard lock(lock_);
        if (killed) return false;
        opening_ = splt.As<IAMOpenProgress>();
    }
    const HRESULT loaded = source->Load(fFilename, nullptr);
    {
        std::lock_guard lock(lock_);
        opening_ = nullptr;
    }
    if (loaded != S_OK || Killed()) return false;

    if (FAILED(fGraph->Connect(PinOf(splt.Get(), "Video").Get(), PinOf(dVid.Get(), "In").Get())) ||
        FAILED(fGraph->Connect(PinOf(dVid.Get(), "Out").Get(), PinOf(rndr.Get(), "In").Get())))
        return false;

    MediaSeeking = fGraph.As<IMediaSeeking>();
    MediaControl = fGraph.As<IMediaControl>();
    if (!MediaSeeking || !MediaControl) return false;
    // A live stream cannot go to a position: its pictures would all show the present.
    uint32_t canSeek = AM_SEEKING_CanSeekAbsolute;
    if (MediaSeeking->CheckCapabilities(&canSeek) != S_OK) return false;
    int64_t duration = 0;
    MediaSeeking->GetDuration(&duration);
    std::lock_guard lock(lock_);
    lengths_ = int32_t(duration / kUnitsPerMillisecond);
    return true;
}

void PreviewGrabber::Seek(int32_t positionMs)
{
    const int32_t length = Lengths();
    int32_t p = positionMs < 0 ? 0 : positionMs;
    if (p > length) p = length - 1;
    int64_t target = int64_t(p) * kUnitsPerMillisecond;
    MediaSeeking->SetPositions(&target, AM_SEEKING_AbsolutePositioning | AM_SEEKING_SeekToKeyFrame, nullptr,
                               AM_SEEKING_NoPositioning);
}

void PreviewGrabber::Cue(int32_t positionMs)
{
    {
        std::lock_guard lock(lock_);
        if (killed) return;
        cueing_ = positionMs;
    }
    MediaControl->StopWhenReady();
}

bool PreviewGrabber::WaitForRequest(int32_t* positionMs)
{
    std::unique_lock lock(lock_);
    idle_ = true;
    changed_.wait(lock, [this] { return killed || woken_; });
    idle_ = woken_ = false;
    *positionMs = fPosition;
    return !killed;
}

bool PreviewGrabber::TakeNewerRequest(int32_t* positionMs)
{
    std::lock_guard lock(lock_);
    if (killed || fPosition == *positionMs) return false;
    *positionMs = fPosition;
    return true;
}

bool PreviewGrabber::Killed() const
{
    std::lock_guard lock(lock_);
    return killed;
}

void PreviewGrabber::Make(int32_t positionMs)
{
    std::lock_guard lock(lock_);
    if (killed) return;
    fPosition = positionMs;
    if (idle_) {
        woken_ = true;
        changed_.notify_all();
    }
}

void PreviewGrabber::Kill()
{
    ComPtr<IAMOpenProgress> opening;
    ComPtr<TRender2BMP> renderer;
    {
        std::lock_guard lock(lock_);
        killed = true;
        opening = opening_;
        renderer = rndr;
        changed_.notify_all();
    }
    if (opening) opening->AbortOperation();
    if (renderer) renderer->AbortCues();
}

bool PreviewGrabber::WaitFinished(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(lock_);
    return changed_.wait_for(lock, timeout, [this] { return finished_; });
}

PreviewPicture PreviewGrabber::Latest() const
{
    std::lock_guard lock(lock_);
    return fBitmap;
}

int32_t PreviewGrabber::Lengths() const
{
    std::lock_guard lock(lock_);
    return lengths_;
}

void PreviewGrabber::ShowRendered(IMediaSample* sample, int32_t width, double aspect, int32_t height)
{
    uint8_t* data = nullptr;
    if (FAILED(sample->GetPointer(&data))) return;
    QImage picture = scaler_.Scale(data, sample->GetActualDataLength(), width, height, aspect);
    if (picture.isNull()) return;
    {
        std::lock_guard lock(lock_);
        if (killed) return;
        fBitmap = {std::move(picture), cueing_, fBitmap.serial + 1};
    }
    PostMessage(fHWND, WM_PREVIEW_READY, 0, 0);
}

void PreviewGrabber::ReleaseGraph()
{
    // The graph stops its filters and joins their threads as it goes: here, not on the owner's thread.
    MediaControl = nullptr;
    MediaSeeking = nullptr;
    fGraph = nullptr;
    splt = nullptr;
    dVid = nullptr;
    std::lock_guard lock(lock_);
    rndr = nullptr;
}

void PreviewGrabber::Finish()
{
    std::lock_guard lock(lock_);
    finished_ = true;
    changed_.notify_all();
}
