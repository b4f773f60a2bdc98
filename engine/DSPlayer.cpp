/*
 * Builds and drives one playback graph made of a source splitter, video and audio decoders, a
 * three-effect sound chain, a video renderer and an audio sink. Create loads the parts that live
 * for the whole engine: renderer, audio decoder, effect chain and sound output. OpenFile builds a
 * fresh graph around them for each file, and ReleaseMediumInterfaces drops the per-file parts
 * again. Graph events reach Notify through a private message window. Every state change is
 * reported by posting messages to the screen window rather than by calling back.
 */
#include "engine/DSPlayer.h"

#include "audio/DSFilter.h"
#include "engine/SourceOpening.h"
#include "engine/VendorSite.h"
#include "platform/dshow/audio/AudioRenderer.h"
#include "platform/dshow/audio/BasicAudioGains.h"
#include "platform/dshow/sinks/NullRenderer.h"
#include "video/PictureRegisters.h"
#include "video/StreamSwitch.h"
#include "video/VidRenderer.h"
#include "video/formRenderer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kAudioCodecs = 27;
constexpr int32_t kVideoCodecs = 60;
constexpr int32_t kHwAccelCodecs = 8;
constexpr uint32_t kMaxAmplification = 22000;
constexpr float kCompressorThresholdDB = -22.0f;
constexpr float kCompressorGainDB = 8.0f;
constexpr double kMsPerDay = 86400000.0;

// Returns an empty pointer when the filter itself is null, so callers can chain lookups on filters
// that failed to load.
ComPtr<IPin> PinOf(IBaseFilter* filter, const std::string& id)
{
    ComPtr<IPin> pin;
    if (filter) filter->FindPin(id, pin.Put());
    return pin;
}

}  // namespace

TDSPlayer::TDSPlayer(HWND screen, HWND videoPanel, std::string filtersPath, HWND subtitleWindow)
    : fSubScreen(subtitleWindow), FScreenHandle(screen), fTVHandle(videoPanel), FFiltersPath(std::move(filtersPath))
{
    // Everything that outlives a single file is set up once here; OpenFile relies on it and only
    // builds the per-file graph.
    Create();
}

TDSPlayer::~TDSPlayer() { Destroy(); }

void TDSPlayer::Create()
{
    // OpenFile registers this window's handle as the graph's notify target, so graph events arrive
    // here and are drained by Notify.
    FWindowHandle = std::make_unique<MessageTarget>([this](uint32_t message, WPARAM, LPARAM) {
        if (message == WM_GRAPH_NOTIFY) Notify();
    });

    const auto renderer = MakeCom<TVideoRenderer>(fTVHandle);
    FMadVr = ComPtr<IBaseFilter>(renderer);
    Z2E2 = renderer.As<ID2R2>();
    subtitleChoice_ = renderer.As<ISubtitleChoice>();
    // The renderer's status decides the decoder's outputs. NO_NV12 and NO_Direct3D are read later
    // by ConfigureVideoDecoder, and if the renderer interface is missing the engine counts as
    // having no device.
    int32_t code = TfrmRenderer::kStatusNoDevice;
    if (Z2E2) {
        code = Z2E2->SetVideoWindow(fTVHandle);
        Z2E2->SetSubtitleWindow(fSubScreen);
    }
    NO_NV12 = code == TfrmRenderer::kStatusNoNV12;
    NO_Direct3D = code == TfrmRenderer::kStatusNoDevice;

    // A failed audio decoder load ends Create here. The splitter and decoder modules are then not
    // preloaded, and the sound output and effect chain are never created.
    if (LoadFilterFromFile(FFiltersPath + "LAVAudio.ax", CLSID_LAVAudio, DAud) != S_OK || !DAud) {
        ErrorMessage =
            "Orbisk не может найти файлы, необходимые для работы\r\n"
            "Переустановите программу, скачав с официального сайта: " +
            VendorSiteUrl();
        return;
    }
    // Loading the splitter and video decoder modules (and the libraries behind them) takes tens
    // of milliseconds: done here, it is not spent while the user waits for the first picture.
    PreloadModule(FFiltersPath + "LAVSplitter.ax", FSpiltHandle);
    PreloadModule(FFiltersPath + "LAVVideo.ax", FVideoHandle);
    // Without a sound server the engine stays silent but works.
    if (FAILED(CreateAudioRenderer(DSnd.Put())) || !DSnd) silentSink_ = ComPtr<IBaseFilter>(TNullRenderer::ForAudio());
    BuildDspChain();
    if (DSnd) BasicAudio = DSnd.As<IBasicAudio>();
    ConfigureAudioDecoder();
}

void TDSPlayer::BuildDspChain()
{
    // The chain holds three effects in fixed slots: 0 is the equalizer, 1 the amplifier and 2 the
    // compressor. Each starts disabled, so sound passes through unchanged until one is switched
    // on.
    const auto filter = MakeCom<TDCDSPFilter>();
    ieq = ComPtr<IBaseFilter>(filter);
    DSP = filter.As<IDCDSPFilterInterface>();
    DSP->set_RemoveAllFilters();
    // Adds an effect of the given type at the given slot and returns its interface. The caller
    // queries it for the effect's own type and gets an empty pointer if that fails.
    const auto effect = [this](int32_t index, TDCFilterType type) {
        DSP->set_AddFilter(index, type);
        ComPtr<IUnknown> unknown;
        DSP->get_FilterInterface(index, unknown.Put());
        return unknown;
    };
    EQ = effect(0, ftEqualizer).As<IDCEqualizer>();
    if (EQ) EQ->set_Enabled(0);
    AMP = effect(1, ftDynamicAmplify).As<IDCDynamicAmplify>();
    if (AMP) {
        AMP->set_MaxAmplification(kMaxAmplification);
        AMP->set_Enabled(0);
    }
    COMP = effect(2, ftCompressor).As<IDCCompressor>();
    if (COMP) {
        COMP->set_ThresholdDB(kCompressorThresholdDB);
        COMP->set_GainDB(kCompressorGainDB);
        COMP->set_Enabled(0);
    }
}

void TDSPlayer::ConfigureAudioDecoder()
{
    LAVACONF = DAud.As<ILAVAudioSettings>();
    if (!LAVACONF) return;
    LAVACONF->SetRuntimeConfig(true);
    // Turns on every audio format index from 0 up to kAudioCodecs.
    for (int32_t codec = 0; codec < kAudioCodecs; ++codec) LAVACONF->SetFormatConfiguration(codec, true);
    LAVACONF->SetAutoAVSync(true);
    LAVACONF->SetTrayIcon(false);
}

void TDSPlayer::ConfigureVideoDecoder()
{
    LAVVCONF = DVid.As<ILAVVideoSettings>();
    if (!LAVVCONF) return;
    // Disables every pixel format first and then enables only the ones the renderer can take. With
    // no device that is RGB24 alone; otherwise it is RGB32, plus the planar formats when NV12
    // textures work.
    const auto outputsAndCodecs = [this] {
        for (int32_t format = 0; format < LAVOutPixFmt_NB; ++format) LAVVCONF->SetPixelFormat(format, false);
        if (NO_Direct3D) {
            LAVVCONF->SetPixelFormat(LAVOutPixFmt_RGB24, true);
        } else {
            // These need one-channel textures, which the renderer's status covers (the renderer
            // refuses the 16-bit planes itself where the device lacks them).
            if (!NO_NV12) {
                LAVVCONF->SetPixelFormat(LAVOutPixFmt_NV12, true);
                LAVVCONF->SetPixelFormat(LAVOutPixFmt_YV12, true);
                LAVVCONF->SetPixelFormat(LAVOutPixFmt_YUV420P10, true);
            }
            LAVVCONF->SetPixelFormat(LAVOutPixFmt_RGB32, true);
        }
        LAVVCONF->SetHWAccel(HWAccel_DXVA2CopyBack);
        for (int32_t codec = 0; codec < kHwAccelCodecs; ++codec) LAVVCONF->SetHWAccelCodec(codec, true);
        for (int32_t codec = 0; codec < kVideoCodecs; ++codec) LAVVCONF->SetFormatConfiguration(codec, true);
    };
    LAVVCONF->SetRuntimeConfig(true);
    LAVVCONF->SetNumThreads(0);
    LAVVCONF->SetStreamAR(0);
    LAVVCONF->SetRGBOutputRange(2);
    LAVVCONF->SetDeintFieldOrder(0);
    LAVVCONF->SetDeintForce(true);
    LAVVCONF->SetSWDeintMode(1);
    LAVVCONF->SetSWDeintOutput(0);
    // The same outputs and codecs are applied once while runtime configuration is on and again
    // after it is turned off, so both settings modes end up the same.
    outputsAndCodecs();
    LAVVCONF->SetRuntimeConfig(false);
    outputsAndCodecs();
}

void TDSPlayer::ConfigureSplitter()
{
    SplitSetting->SetRuntimeConfig(true);
    SplitSetting->SetSubtitleMode(LAVSubtitleMode_Advanced);
    SplitSetting->SetPreferredLanguages(audioLanguages_);
    SplitSetting->SetPreferHighQualityAudioStreams(false);
    SplitSetting->SetTrayIcon(false);
    SplitSetting->SetMaxQueueMemSize(300);
}

void TDSPlayer::ReleaseMediumInterfaces()
{
    MediaSeeking = nullptr;
    // Detaching the notify window before releasing MediaEvent stops the old graph from posting
    // events to Notify after its interfaces are gone.
    if (MediaEvent) MediaEvent->SetNotifyWindow(0, 0, 0);
    MediaEvent = nullptr;
    MediaControl = nullptr;
    SplitSetting = nullptr;
    StreamSelect = nullptr;
    LAVVCONF = nullptr;
    Splt = nullptr;
    DVid = nullptr;
    FGraph = nullptr;
}

bool TDSPlayer::OpenFile(const std::string& fileName)
{
    // A load still running belongs to an earlier call, which this one replaces.
    if (opening_) opening_->Abort();
    // Every exit except the aborted wait goes through finish. It clears fPrepare, and it shows the
    // logo when the open failed or the file has no video.
    bool result = false;
    const auto finish = [&] {
        fPrepare = false;
        if (Z2E2 && (!result || NOVIDEO)) Z2E2->SetLogo();
        return result;
    };

    // fPrepare makes Play and Pause ignore calls until this open returns.
    if (Z2E2) Z2E2->Clear();
    fPrepare = true;
    if (fState.Contains(psOpened)) CloseFile();
    FPlayedFile = fileName;
    Tags = {};
    still_.reset();
    ReleaseMediumInterfaces();

    if (FAILED(CreateFilterGraph(FGraph.Put())) || !FGraph) {
        ErrorMessage = "Could not create the Filtergraph";
        return finish();
    }
    if (LoadFilterCached(FFiltersPath + "LAVSplitter.ax", CLSID_LAVSplitterSource, Splt, FSpiltHandle) != S_OK) {
        ErrorMessage = "Could not create the splitter: check that its module is installed.";
        return finish();
    }
    FGraph->AddFilter(Splt.Get(), "LAV source");
    if (DSnd) FGraph->AddFilter(DSnd.Get(), "MPC Audio out");
    else FGraph->AddFilter(silentSink_.Get(), "Silent audio out");
    if (ieq) FGraph->AddFilter(ieq.Get(), "DSP");
    if (LoadFilterCached(FFiltersPath + "LAVVideo.ax", CLSID_LAVVideo, DVid, FVideoHandle) != S_OK) {
        ErrorMessage = "Could not create the video decoder: check that its module is installed.";
        return finish();
    }
    ConfigureVideoDecoder();
    FGraph->AddFilter(DVid.Get(), "LAV Video decoder");
    if (DAud) FGraph->AddFilter(DAud.Get(), "LAV Audio decoder");
    if (FMadVr) FGraph->AddFilter(FMadVr.Get(), "Z2E2 render");

    MediaEvent = FGraph.As<IMediaEventEx>();
    if (MediaEvent) MediaEvent->SetNotifyWindow(FWindowHandle->Handle(), WM_GRAPH_NOTIFY, 0);

    SplitSetting = Splt.As<ILAVFSettings>();
    bool built = static_cast<bool>(SplitSetting);
    // If the splitter lacks the settings interface, built is false. No streams are connected and
    // the call reports failure.
    if (built) {
        ConfigureSplitter();
        // The event loop runs while the source opens: this engine may be destroyed, or another
        // OpenFile may take over, before the wait returns.
        const std::weak_ptr<void> alive = alive_;
        const auto opening = std::make_shared<SourceOpening>(Splt.As<IFileSourceFilter>(), FPlayedFile);
        opening_ = opening;
        const HRESULT loaded = opening->Wait();
        // When the engine was destroyed or a newer OpenFile took over during the wait, the
        // function returns without touching members. finish would write to an object that may no
        // longer exist.
        if (alive.expired() || opening_ != opening) return false;
        opening_ = nullptr;
        built = loaded == S_OK;
        if (!built) ErrorMessage = "Неизвестный формат файла";
    }
    if (built) {
        StreamSelect = Splt.As<IAMStreamSelect>();
        if (!StreamSelect) return finish();
        FillStreamTable();
        if (const auto tags = Splt.As<IMediaTags>()) {
            Tags = {tags->GetTag("title"), tags->GetTag("artist"), tags->GetTag("album"), {}};
            tags->GetCoverArt(&Tags.cover);
        }

        const auto videoOut = PinOf(Splt.Get(), "Video");
        // The NOVIDEO and NOAUDIO flags come from whether the splitter offers the matching output
        // pin. They decide below whether the renderer is kept and whether the sound chain is
        // wired.
        NOVIDEO = !videoOut;
        if (videoOut) FGraph->Connect(videoOut.Get(), PinOf(DVid.Get(), "In").Get());
        const auto audioOut = PinOf(Splt.Get(), "Audio");
        NOAUDIO = !audioOut;
        if (audioOut) FGraph->Connect(audioOut.Get(), PinOf(DAud.Get(), "In").Get());
        if (const auto subtitles = PinOf(Splt.Get(), "Subtitle"))
            FGraph->Connect(subtitles.Get(), PinOf(FMadVr.Get(), "SubIn").Get());
        OpenSubtitles();
        if (!NOAUDIO) {
            // Sound flows from the decoder through the effect chain to the sink, so effect
            // settings apply to everything played.
            FGraph->Connect(PinOf(DAud.Get(), "Out").Get(), PinOf(ieq.Get(), "In").Get());
            const auto soundIn =
                DSnd ? PinOf(DSnd.Get(), "Audio Input pin (rendered)") : PinOf(silentSink_.Get(), "In");
            FGraph->Connect(PinOf(ieq.Get(), "Out").Get(), soundIn.Get());
        }
        if (NOVIDEO) {
            // With no video, the renderer leaves the graph and the screen is told the reference
            // size instead.
            RealVideoSize = {kReferenceWidth, kReferenceHeight};
            FGraph->RemoveFilter(FMadVr.Get());
        } else {
            if (LAVVCONF) LAVVCONF->SetHWAccel(HWAccel_DXVA2CopyBack);
            FGraph->Connect(PinOf(DVid.Get(), "Out").Get(), PinOf(FMadVr.Get(), "In").Get());
            SIZE size{};
            if (SUCCEEDED(Z2E2->GetVideoSize(&size))) RealVideoSize = size;
        }

        MediaSeeking = FGraph.As<IMediaSeeking>();
        if (MediaSeeking) MediaSeeking->SetRate(rate_);
        int64_t duration = 0;
        if (MediaSeeking) MediaSeeking->GetDuration(&duration);
        // The duration in graph units becomes milliseconds, and LenDT becomes a fraction of a day.
        // For example, a 90-minute file is 5,400,000 ms, so LenDT is 0.0625.
        Lengths = int32_t(duration / kUnitsPerMillisecond);
        LenDT = Lengths / kMsPerDay;
        uint32_t capabilities = 0;
        if (MediaSeeking) MediaSeeking->GetCapabilities(&capabilities);
        // Seeking needs both a known positive length and absolute seeking; SetPosition only moves
        // the graph when this holds.
        Seekable = Lengths > 0 && (capabilities & AM_SEEKING_CanSeekAbsolute);

        FGraph->SetDefaultSyncSource();
        MediaControl = FGraph.As<IMediaControl>();
        if (MediaControl) MediaControl->StopWhenReady();
        result = true;
    }

    // State is cleared on failure too, so a failed open never leaves psOpened set from the
    // previous file.
    fState = {};
    if (result) {
        fState = {psOpened, psPlayed};
        PostToScreen(WM_PLAYER_OPENED, WPARAM(RealVideoSize.cx), LPARAM(RealVideoSize.cy));
        PostToScreen(WM_PLAYER_STATE, kStatePlaying, 0);
    }
    return finish();
}

void TDSPlayer::FillStreamTable()
{
    // The count is capped at kMaxStreams. Every table entry is reset, and only the first
    // StreamsCount are filled with a name and group.
    uint32_t count = 0;
    StreamSelect->Count(&count);
    StreamsCount = int32_t(std::min<uint32_t>(count, kMaxStreams));
    for (int32_t i = 0; i < kMaxStreams; ++i) {
        TStreamInfo& entry = Streams[size_t(i)];
        entry = {};
        if (i >= StreamsCount) continue;
        uint32_t group = 0;
        StreamSelect->Info(i, nullptr, nullptr, nullptr, &group, &entry.name, nullptr, nullptr);
        entry.mtype = int32_t(group);
    }
    MarkCarriedStreams();
}

void TDSPlayer::MarkCarriedStreams()
{
    // Subtitles are marked by what the renderer draws (PlayerSubtitles.cpp).
    for (int32_t i = 0; i < StreamsCount; ++i) {
        TStreamInfo& entry = Streams[size_t(i)];
        if (entry.mtype == kSubtitleGroup) continue;
        uint32_t flags = 0;
        // A stream counts as active only when Info succeeds and reports it enabled. Subtitle
        // entries are skipped here because their flags are set elsewhere.
        entry.active = StreamSelect->Info(i, nullptr, &flags, nullptr, nullptr, nullptr, nullptr, nullptr) == S_OK &&
                       (flags & AMSTREAMSELECTINFO_ENABLED);
    }
}

void TDSPlayer::PostToScreen(uint32_t message, WPARAM wParam, LPARAM lParam)
{
    PostMessage(FScreenHandle, message, wParam, lParam);
}

void TDSPlayer::CloseFile()
{
    // Does nothing when no graph is running, which is the case after a failed open or after an
    // earlier close.
    if (!MediaControl) return;
    MediaControl->Stop();
    fState = {};
    MediaControl = nullptr;
}

void TDSPlayer::Destroy()
{
    // Resetting alive_ expires the weak pointer that a waiting OpenFile holds. That call then
    // returns at once instead of using a destroyed engine.
    if (opening_) opening_->Abort();
    opening_ = nullptr;
    alive_.reset();
    CloseFile();
    ReleaseMediumInterfaces();
    FWindowHandle.reset();
}

void TDSPlayer::Kill()
{
    if (Z2E2) Z2E2->Kill();
}

// ---- transport ----

void TDSPlayer::Play()
{
    // Ignored while OpenFile is still building the graph, or when no graph exists.
    if (fPrepare || !MediaControl) return;
    MediaControl->Run();
    // Stop shows the logo, so a still picture kept for an audio-only file is put back when
    // playback resumes.
    if (still_ && Z2E2) Z2E2->SetStill(still_);  // Stop put the logo back
    fState -= psPaused;
    fState += psPlayed;
    PostToScreen(WM_PLAYER_STATE, kStatePlaying, 0);
}

void TDSPlayer::Pause()
{
    if (fPrepare || !MediaControl) return;
    fState += psPaused;
    MediaControl->Pause();
    PostToScreen(WM_PLAYER_STATE, kStatePaused, 0);
}

void TDSPlayer::PlayPause()
{
    if (fState.Contains(psPaused)) Play();
    else Pause();
}

void TDSPlayer::Stop()
{
    if (MediaControl) {
        // Seeks to 1 ms while paused and then stops, so the next Run starts from the beginning.
        // SetPosition also posts a position change ahead of the stopped state.
        MediaControl->Pause();
        SetPosition(1);
        MediaControl->Stop();
        fState = {psOpened};
        PostToScreen(WM_PLAYER_STATE, kStateStopped, 0);
    }
    if (Z2E2) Z2E2->SetLogo();
}

void TDSPlayer::ShowStill(std::shared_ptr<const std::vector<uint8_t>> frame)
{
    // A still picture is taken only for an opened file without video; still_ keeps it so Play can
    // restore it.
    if (!NOVIDEO || !fState.Contains(psOpened)) return;
    still_ = std::move(frame);
    if (Z2E2) Z2E2->SetStill(still_);
}

// ---- position ----

int32_t TDSPlayer::GetPosition()
{
    int64_t position = 0;
    if (MediaSeeking) MediaSeeking->GetCurrentPosition(&position);
    return int32_t(position / kUnitsPerMillisecond);
}

void TDSPlayer::SetPosition(int32_t ms)
{
    if (ms < 0) ms = 0;
    // Negative positions become 0. Past the end they fall back to just under the length, and the
    // screen is told of the change even when the graph cannot seek.
    if (ms > Lengths) ms = Lengths - 1;
    if (MediaSeeking && Seekable) {
        int64_t position = int64_t(ms) * kUnitsPerMillisecond;
        MediaSeeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
    }
    PostToScreen(WM_PLAYER_STATE, kStatePositionChanged, 0);
}

double TDSPlayer::PosToTime(int32_t ms) { return ms / kMsPerDay; }

// ---- playback rate ----

void TDSPlayer::SetRate(double rate)
{
    // NaN resets the rate to normal speed, and any other value is clamped to the allowed range.
    // The screen receives hundredths, so a rate of 1.25 is posted as 125.
    rate = std::isnan(rate) ? 1.0 : std::clamp(rate, kMinimumPlaybackRate, kMaximumPlaybackRate);
    if (rate == rate_) return;
    rate_ = rate;
    if (MediaSeeking) MediaSeeking->SetRate(rate_);
    PostToScreen(WM_PLAYER_RATE, WPARAM(std::lround(rate_ * 100)), 0);
}

// ---- volume ----

void TDSPlayer::SetVolume(int32_t v)
{
    if (!BasicAudio) return;
    // The volume is clamped to 1–100, so SetVolume(0) from SetMute becomes 1, which maps to
    // silence. A repeat of the current volume posts nothing.
    v = std::clamp(v, 1, 100);
    if (v == fVolume) return;
    fVolume = v;
    PostToScreen(WM_PLAYER_VOLUME, WPARAM(v), 0);
    // Hundredths of a decibel; the default rounding is half to even.
    BasicAudio->put_Volume(v == 1 ? kBasicAudioSilent : int32_t(std::nearbyint(5000 * std::log10(v / 100.0))));
}

void TDSPlayer::SetMute(bool on)
{
    // fMute holds the volume saved when muting, and 0 means not muted. Muting twice keeps the
    // first saved volume, and unmuting restores it.
    if (on && fMute <= 0) {
        fMute = fVolume;
        SetVolume(0);
    } else if (!on && fMute != 0) {
        SetVolume(fMute);
        fMute = 0;
    }
}

// ---- streams ----

void TDSPlayer::SelectStream(int32_t index)
{
    if (!StreamSelect || index < 0 || index >= StreamsCount) return;
    // Subtitle streams are drawn by the renderer, so choosing one goes through ShowSubtitles. The
    // choice is remembered only if that succeeds.
    if (Streams[size_t(index)].mtype == kSubtitleGroup) {
        if (ShowSubtitles(index)) RememberSubtitleChoice();
        return;
    }
    // gStreamSwitching is set only for the length of the Enable call; afterwards the active marks
    // are re-read from the splitter.
    gStreamSwitching = true;
    StreamSelect->Enable(index, AMSTREAMSELECTENABLE_ENABLE);
    gStreamSwitching = false;
    MarkCarriedStreams();
}

// ---- display and picture ----

void TDSPlayer::SetFill(TDisplayMode mode)
{
    fFill = mode;
    if (Z2E2) Z2E2->SetDisplayMode(mode);
}

void TDSPlayer::SetBrightness(int32_t v)
{
    fBrightness = v;
    if (Z2E2) Z2E2->SetPSConstant(kBrightnessRegister, float(v) / 100);
}

void TDSPlayer::SetContrast(int32_t v)
{
    fContrast = v;
    if (Z2E2) Z2E2->SetPSConstant(kContrastRegister, float(v) / 100);
}

void TDSPlayer::SetSaturation(int32_t v)
{
    fSaturation = v;
    // Saturation is offset so that 0 means unchanged (1.0); the other controls pass v/100 as they
    // are.
    if (Z2E2) Z2E2->SetPSConstant(kSaturationRegister, float(v + 100) / 100);
}

void TDSPlayer::SetVibrance(int32_t v)
{
    fVibrance = v;
    if (Z2E2) Z2E2->SetPSConstant(kVibranceRegister, float(v) / 100);
}

void TDSPlayer::SetSharpness(int32_t v)
{
    fSharpness = v;
    if (Z2E2) Z2E2->SetPSConstant(kSharpnessRegister, float(v) / 100);
}

double TDSPlayer::GetAspectRatio()
{
    double aspect = 0;
    if (Z2E2) Z2E2->GetAspectRatio(&aspect);
    return aspect;
}

void TDSPlayer::SetRenderWindow(HWND window)
{
    // A running graph is paused while the renderer moves to the new window and is then resumed. A
    // paused or stopped graph stays as it was.
    const bool running = fState.Contains(psPlayed) && !fState.Contains(psPaused);
    if (running) Pause();
    fTVHandle = window;
    if (Z2E2) Z2E2->SetVideoWindow(window);
    if (running) Play();
}

void TDSPlayer::ShowMessage(const std::string& text, std::chrono::milliseconds duration)
{
    if (Z2E2) Z2E2->ShowMessage(text, duration);
}

// ---- graph events ----

void TDSPlayer::Notify()
{
    if (!MediaEvent) return;
    int32_t code = 0;
    intptr_t param1 = 0, param2 = 0;
    // Drains every queued event without waiting, freeing each event's parameters before handling
    // it. The loop re-checks MediaEvent on every pass.
    while (MediaEvent && SUCCEEDED(MediaEvent->GetEvent(&code, &param1, &param2, 0))) {
        MediaEvent->FreeEventParams(code, param1, param2);
        if (code == EC_COMPLETE) {
            // Reaching the end keeps the file open but clears the played and paused flags, and the
            // screen is told playback ended.
            fState = {psOpened};
            PostToScreen(WM_PLAYER_STATE, kStateEnded, 0);
        } else if (code == EC_SUBTITLE_FILE_FAILED) {
            OnSubtitleFilesFailed();
        }
    }
}
