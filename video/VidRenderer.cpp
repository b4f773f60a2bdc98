#include "video/VidRenderer.h"

#include "video/Letterbox.h"
#include "video/RepaintTimer.h"
#include "video/StreamSwitch.h"
#include "video/SubPin.h"
#include "video/formRenderer.h"
#include "video/pictures/ReferencePictures.h"

#include <cmath>
#include <cstring>

namespace {

constexpr auto kRepaintPeriod = std::chrono::milliseconds(40);

}  // namespace

TVideoRenderer::TVideoRenderer(HWND window)
    : TBCBaseVideoRenderer(CLSID_Z2E2VideoRenderer, "Z2E2 Video Renderer"),
      presenter_(std::make_unique<TfrmRenderer>(window))
{
    const ReferencePicture splash = SplashPicture();
    source_ = {nullptr, splash.holder, {splash.bytes.data(), int32_t(splash.bytes.size()), {}}};
    {
        std::lock_guard lock(FilterLock());
        fSubPin = std::make_unique<TSubPin>(this, presenter_->Subtitles);
    }
    presenter_->ResetDevice(kReferenceWidth, kReferenceHeight, kWideAspect, FrameLayout::RGB);
    timer_ = std::make_unique<RepaintTimer>(kRepaintPeriod, [this] { RepaintTick(); });
}

TVideoRenderer::~TVideoRenderer()
{
    repaint_ = false;
    timer_.reset();
    SetRepaintSource({});
}

HRESULT TVideoRenderer::QueryInterface(const IID& riid, void** out)
{
    if (!out) return E_POINTER;
    if (AnswerInterface<ID2R2>(this, riid, out) || AnswerInterface<IAMFilterMiscFlags>(this, riid, out) ||
        AnswerInterface<ISubtitleChoice>(this, riid, out))
        return S_OK;
    return TBCBaseVideoRenderer::QueryInterface(riid, out);
}

// ---- ID2R2 ----

int32_t TVideoRenderer::SetVideoWindow(HWND owner)
{
    presenter_->AttachWindow(owner);
    return presenter_->ResetDevice(0, 0, 0, FrameLayout::RGB);
}

void TVideoRenderer::SetSubtitleWindow(HWND subWin) { presenter_->SUB = subWin; }

HRESULT TVideoRenderer::SetPSConstant(int32_t idx, float vl)
{
    presenter_->SetPSConstant(idx, vl);
    return S_OK;
}

HRESULT TVideoRenderer::GetVideoParams(VIDEOINFOHEADER2* VParams)
{
    if (!VParams) return E_POINTER;
    if (!InputPin()->IsConnected()) return E_FAIL;
    std::lock_guard lock(formatLock_);
    *VParams = fFormat;
    return S_OK;
}

HRESULT TVideoRenderer::GetVideoSize(SIZE* vsz)
{
    if (!vsz) return E_POINTER;
    if (!InputPin()->IsConnected()) return E_FAIL;
    std::lock_guard lock(formatLock_);
    const int32_t height = fFormat.bmiHeader.biHeight;
    const int32_t width =
        fFormat.dwPictAspectRatioY
            ? int32_t(std::nearbyint(double(int64_t(height) * fFormat.dwPictAspectRatioX) / fFormat.dwPictAspectRatioY))
            : fFormat.bmiHeader.biWidth;
    const bool transposed = PictureOrientation::Unpacked(fFormat.dwReserved2).Transposed();
    *vsz = transposed ? SIZE{height, width} : SIZE{width, height};
    return S_OK;
}

HRESULT TVideoRenderer::GetAspectRatio(double* AR)
{
    if (!AR) return E_POINTER;
    // Connected, the stream's own, also while the black of a stop shows.
    if (InputPin()->IsConnected()) {
        std::lock_guard lock(formatLock_);
        *AR = UprightAspect();
    } else {
        *AR = presenter_->NewAspect;
    }
    return S_OK;
}

void TVideoRenderer::SetDisplayMode(TDisplayMode dm) { presenter_->m_displayMode = dm; }

void TVideoRenderer::Clear()
{
    repaint_ = false;
    const ReferencePicture black = BlackPicture();
    ShowPicture(black);
    // Waits for a repaint under way rather than losing the black to it.
    presenter_->DrawWaiting(black.bytes.data(), int32_t(black.bytes.size()));
}

void TVideoRenderer::SetLogo()
{
    repaint_ = false;
    ShowPicture(SplashPicture());
    repaint_ = true;
}

void TVideoRenderer::SetStill(std::shared_ptr<const std::vector<uint8_t>> frame)
{
    if (!frame || frame->size() != size_t(kReferenceStride) * kReferenceHeight) return;
    repaint_ = false;
    const std::span<const uint8_t> bytes(frame->data(), frame->size());
    ShowPicture({std::move(frame), bytes});
    repaint_ = true;
}

void TVideoRenderer::ShowMessage(const std::string& text, std::chrono::milliseconds duration)
{
    presenter_->Message.Show(text, duration);
}

void TVideoRenderer::Kill()
{
    repaint_ = false;
    presenter_->Kill();
}

// ---- ISubtitleChoice ----

HRESULT TVideoRenderer::ShowNoSubtitles()
{
    presenter_->Subtitles.ShowNothing();
    return S_OK;
}

HRESULT TVideoRenderer::ShowSubtitleStream()
{
    presenter_->Subtitles.ShowStream();
    return S_OK;
}

HRESULT TVideoRenderer::ShowSubtitleFile(const std::string& path, std::string* error)
{
    std::string reason;
    if (presenter_->Subtitles.ShowFile(path, &reason)) return S_OK;
    if (error) *error = reason;
    return E_FAIL;
}

std::vector<SubtitleFileFailure> TVideoRenderer::TakeSubtitleFileFailures()
{
    return presenter_->Subtitles.TakeFileFailures();
}

HRESULT TVideoRenderer::ResetSubtitles()
{
    presenter_->Subtitles.Reset();
    return S_OK;
}

uint32_t TVideoRenderer::GetMiscFlags() { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

// ---- states ----

HRESULT TVideoRenderer::Stop()
{
    const HRESULT hr = TBCBaseVideoRenderer::Stop();
    std::lock_guard lock(FilterLock());
    if (fSubPin->IsConnected()) fSubPin->Inactive();
    ForgetCompletions();
    if (gStreamSwitching) return hr;
    ShowPicture(BlackPicture());
    repaint_ = true;
    return hr;
}

HRESULT TVideoRenderer::Pause()
{
    std::lock_guard lock(FilterLock());
    if (!IsStopped()) repaint_ = true;
    else if (fSubPin->IsConnected()) {
        ForgetCompletions();
        if (const HRESULT hr = fSubPin->Active(); FAILED(hr)) return hr;
    }
    return TBCBaseVideoRenderer::Pause();
}

HRESULT TVideoRenderer::Run(REFERENCE_TIME streamStart)
{
    std::lock_guard lock(FilterLock());
    if (IsStopped()) {
        if (const HRESULT hr = Pause(); FAILED(hr)) return hr;
    }
    // Both pins report their end again at Run when it came while paused.
    ForgetCompletions();
    if (const HRESULT hr = TBCBaseVideoRenderer::Run(streamStart); FAILED(hr)) return hr;
    return fSubPin->IsConnected() ? fSubPin->Run(streamStart) : S_OK;
}

HRESULT TVideoRenderer::FindPin(const std::string& id, IPin** pin)
{
    if (!pin) return E_POINTER;
    if (id == "SubIn") {
        *pin = fSubPin.get();
        fSubPin->AddRef();
        return S_OK;
    }
    return TBCBaseVideoRenderer::FindPin(id, pin);
}

HRESULT TVideoRenderer::BeginFlush()
{
    ForgetCompletions();
    return TBCBaseVideoRenderer::BeginFlush();
}

HRESULT TVideoRenderer::NotifyEvent(int32_t code, intptr_t param1, intptr_t param2)
{
    if (code == EC_COMPLETE && fSubPin && fSubPin->IsConnected()) {
        std::lock_guard lock(completionLock_);
        // Each of the two pins reports once per run; the filter has ended when both have.
        if (++completions_ < 2) return S_OK;
    }
    return TBCBaseVideoRenderer::NotifyEvent(code, param1, param2);
}

void TVideoRenderer::ForgetCompletions()
{
    std::lock_guard lock(completionLock_);
    completions_ = 0;
}

// ---- connection ----

HRESULT TVideoRenderer::CheckMediaType(const AM_MEDIA_TYPE* type)
{
    if (!type) return E_POINTER;
    // 16-bit planes need the OpenGL device's 16-bit textures.
    if (type->subtype == MEDIASUBTYPE_YUV420P10 &&
        (presenter_->useGDI || presenter_->noNV12 || presenter_->no16BitPlanes))
        return E_INVALIDARG;
    const bool accepted =
        type->majortype == MEDIATYPE_Video || type->formattype == FORMAT_VideoInfo2 ||
        type->subtype == MEDIASUBTYPE_RGB32 ||
        ((type->subtype == MEDIASUBTYPE_NV12 || type->subtype == MEDIASUBTYPE_YV12) && !presenter_->noNV12);
    return accepted ? S_OK : E_INVALIDARG;
}

HRESULT TVideoRenderer::SetMediaType(const AM_MEDIA_TYPE* type)
{
    repaint_ = false;
    if (!type) return E_POINTER;
    // Only a VIDEOINFOHEADER2 block describes the picture; a shorter one would be read past its end.
    const VIDEOINFOHEADER2* format = type->FormatAs<VIDEOINFOHEADER2>();
    if (!format) return E_UNEXPECTED;
    // The last picture does not fit the new geometry: nothing is repainted until the next frame.
    SetRepaintSource({});
    std::lock_guard lock(formatLock_);
    fFormat = *format;
    streamLayout_ = type->subtype == MEDIASUBTYPE_NV12        ? FrameLayout::NV12
                    : type->subtype == MEDIASUBTYPE_YV12      ? FrameLayout::YV12
                    : type->subtype == MEDIASUBTYPE_YUV420P10 ? FrameLayout::YUV420P10
                                                              : FrameLayout::RGB;
    AnnounceStreamGeometry();
    return S_OK;
}

double TVideoRenderer::UprightAspect() const
{
    const BITMAPINFOHEADER& bitmap = fFormat.bmiHeader;
    const double stored = fFormat.dwPictAspectRatioY ? double(fFormat.dwPictAspectRatioX) / fFormat.dwPictAspectRatioY
                                                     : double(bitmap.biWidth) / std::max(1, std::abs(bitmap.biHeight));
    return PictureOrientation::Unpacked(fFormat.dwReserved2).Transposed() ? 1 / stored : stored;
}

void TVideoRenderer::AnnounceStreamGeometry()
{
    const BITMAPINFOHEADER& bitmap = fFormat.bmiHeader;
    presenter_->ResetDevice(bitmap.biWidth, std::abs(bitmap.biHeight), UprightAspect(), streamLayout_,
                            VideoColors::FromControlFlags(fFormat.dwControlFlags),
                            PictureOrientation::Unpacked(fFormat.dwReserved2));
    pictureShown_ = false;
}

// ---- drawing ----

HRESULT TVideoRenderer::DoRenderSample(IMediaSample* sample)
{
    repaint_ = false;
    if (!sample) return E_POINTER;
    REFERENCE_TIME start = 0, stop = 0;
    if (FAILED(sample->GetTime(&start, &stop)) || start >= stop) return S_OK;
    // A decoded picture handed on as it is is read where it lies; the buffer would be a copy.
    FramePicture frame;
    const auto planar = ComPtr<IMediaSample>(sample).As<IPlanarSample>();
    if (!planar || planar->GetPlanes(&frame.planes) != S_OK) {
        uint8_t* data = nullptr;
        if (FAILED(sample->GetPointer(&data)) || !data) return S_OK;
        frame = {data, sample->GetActualDataLength(), {}};
    }
    {
        std::lock_guard lock(formatLock_);
        if (pictureShown_) AnnounceStreamGeometry();
    }
    presenter_->Subtitles.SetTime(InputPin()->SegmentStart() + start);
    presenter_->Subtitles.SetVideoShown(true);
    const bool drawn = presenter_->DoRenderSample(frame, start, stop, false);
    SetRepaintSource({ComPtr<IMediaSample>(sample), nullptr, frame});
    // A repaint under way made the frame skip: a paused picture (cued by a seek) would stay the
    // old one, so the repaint timer draws it next; while running the next frame comes anyway.
    if (!drawn && State() != State_Running) missedPicture_ = true;
    return S_OK;
}

void TVideoRenderer::OnReceiveFirstSample(IMediaSample* sample) { DoRenderSample(sample); }

void TVideoRenderer::PrepareRender() {}

void TVideoRenderer::ShowPicture(const ReferencePicture& picture)
{
    SetRepaintSource({nullptr, picture.holder, {picture.bytes.data(), int32_t(picture.bytes.size()), {}}});
    presenter_->Subtitles.SetVideoShown(false);
    std::lock_guard lock(formatLock_);
    presenter_->ResetDevice(kReferenceWidth, kReferenceHeight, kWideAspect, FrameLayout::RGB);
    pictureShown_ = true;
}

void TVideoRenderer::SetRepaintSource(RepaintSource source)
{
    std::lock_guard lock(sourceLock_);
    source_ = std::move(source);
}

void TVideoRenderer::RepaintTick()
{
    if (presenter_->Subtitles.TakeFailureNews()) NotifyEvent(EC_SUBTITLE_FILE_FAILED, 0, 0);
    // A message came or its time ran out: in any state, so that it keeps its time between slow
    // frames too. Software drawing lays it over the picture on screen without drawing that again.
    const bool message = presenter_->Message.ChangedSinceDrawn();
    if (presenter_->useGDI) {
        if (message) presenter_->RedrawSoftwareMessage();
        return;
    }
    // Also without the flag, which a frame cued while paused (after a seek) clears: a window
    // resized, exposed or replaced gets its last picture again, at its new size.
    // Subtitles that changed under a paused picture (a line that came after the frame cued by
    // a seek, another choice) are drawn with it; while running the next frame draws them.
    const bool subtitles = State() == State_Paused && presenter_->Subtitles.ChangedSinceDrawn();
    const bool missed = missedPicture_.exchange(false);
    if (!repaint_ && !missed && !subtitles && !message && !presenter_->WindowOutOfDate()) return;
    RepaintSource source;
    {
        std::lock_guard lock(sourceLock_);
        source = source_;
    }
    // A missed frame was never uploaded: it is drawn as new.
    if (!presenter_->DoRenderSample(source.frame, 0, 0, !missed) && missed) missedPicture_ = true;
}
