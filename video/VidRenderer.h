#pragma once
// TVideoRenderer ("Z2E2 Video Renderer"): the video sink of every playback graph. It draws each
// frame through the presenter at its time, keeps the last frame for repainting (every 40 ms while
// paused or stopped, and once the window changed under it), and shows a black or a splash picture
// when there is no video. A second, unlisted input pin "SubIn" takes the splitter's subtitles,
// which the presenter draws over the picture when chosen (ISubtitleChoice). The repaint timer
// also draws again when an on-screen message comes or its time runs out, so that it appears and
// goes on time whatever the frames do (paused, slow or none).
//
// One exists per process, made by the engine on the application thread. The ID2R2 calls come from
// the application thread; DoRenderSample from the streaming thread; repaints from the timer's.
#include "platform/dshow/base/BaseVideoRenderer.h"
#include "video/ID2R2.h"
#include "video/FrameLayout.h"
#include "video/ISubtitleChoice.h"
#include "video/pictures/ReferencePictures.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class RepaintTimer;
class TSubPin;
class TfrmRenderer;

inline constexpr CLSID CLSID_Z2E2VideoRenderer = MakeGuid("{ED80BE10-6EE9-4D1B-8C59-E0BC94A20455}");

class TVideoRenderer final : public TBCBaseVideoRenderer,
                             public IAMFilterMiscFlags,
                             public ID2R2,
                             public ISubtitleChoice {
public:
    // `window`: the video surface to draw into (0 draws nothing until SetVideoWindow).
    explicit TVideoRenderer(HWND window);

    HRESULT QueryInterface(const IID& riid, void** out) override;
    ORBISK_FORWARD_REFCOUNT(TBCBaseVideoRenderer)

    // ID2R2.
    int32_t SetVideoWindow(HWND owner) override;
    void SetSubtitleWindow(HWND subWin) override;
    HRESULT SetPSConstant(int32_t idx, float vl) override;
    HRESULT GetVideoParams(VIDEOINFOHEADER2* VParams) override;
    HRESULT GetVideoSize(SIZE* vsz) override;
    HRESULT GetAspectRatio(double* AR) override;
    void SetDisplayMode(TDisplayMode dm) override;
    void Clear() override;
    void SetLogo() override;
    void SetStill(std::shared_ptr<const std::vector<uint8_t>> frame) override;
    void ShowMessage(const std::string& text, std::chrono::milliseconds duration) override;
    void Kill() override;

    // ISubtitleChoice.
    HRESULT ShowNoSubtitles() override;
    HRESULT ShowSubtitleStream() override;
    HRESULT ShowSubtitleFile(const std::string& path, std::string* error) override;
    std::vector<SubtitleFileFailure> TakeSubtitleFileFailures() override;
    HRESULT ResetSubtitles() override;

    // IAMFilterMiscFlags.
    uint32_t GetMiscFlags() override;

    // IBaseFilter.
    HRESULT Stop() override;
    HRESULT Pause() override;
    HRESULT Run(REFERENCE_TIME streamStart) override;
    HRESULT FindPin(const std::string& id, IPin** pin) override;

    // The renderer model.
    HRESULT CheckMediaType(const AM_MEDIA_TYPE* type) override;
    HRESULT SetMediaType(const AM_MEDIA_TYPE* type) override;
    HRESULT DoRenderSample(IMediaSample* sample) override;
    void OnReceiveFirstSample(IMediaSample* sample) override;
    void PrepareRender() override;
    HRESULT BeginFlush() override;

    const TfrmRenderer& Presenter() const { return *presenter_; }
    TfrmRenderer& Presenter() { return *presenter_; }

    // Completion of the picture and, when connected, the subtitles: reported once both ended.
    HRESULT NotifyEvent(int32_t code, intptr_t param1, intptr_t param2) override;

private:
    friend class TSubPin;
    ~TVideoRenderer() override;

    // What the repaint timer presents: a frame (kept alive by its sample) or a built-in picture
    // (kept alive by its holder).
    struct RepaintSource {
        ComPtr<IMediaSample> sample;
        std::shared_ptr<const void> picture;
        FramePicture frame;
    };
    void SetRepaintSource(RepaintSource source);
    void ShowPicture(const ReferencePicture& picture);  // the picture as a 1920 x 1080 frame
    // Announces the connected stream's geometry to the presenter (formatLock_ held).
    void AnnounceStreamGeometry();
    // The connected stream's picture aspect, turned upright (formatLock_ held).
    double UprightAspect() const;
    void RepaintTick();
    void ForgetCompletions();

    std::mutex formatLock_;  // SetMediaType also runs on the streaming thread
    VIDEOINFOHEADER2 fFormat{};
    FrameLayout streamLayout_ = FrameLayout::RGB;
    // A built-in picture replaced the stream's geometry in the presenter: the next frame brings
    // it back (frames after a Stop and Run come without a new connection).
    bool pictureShown_ = false;
    std::unique_ptr<TfrmRenderer> presenter_;
    std::unique_ptr<TSubPin> fSubPin;

    std::atomic<bool> repaint_{false};
    std::atomic<bool> missedPicture_{false};  // the last frame was skipped while not running
    std::mutex sourceLock_;
    RepaintSource source_;

    std::mutex completionLock_;
    int completions_ = 0;  // EC_COMPLETE reports held back in this run

    std::unique_ptr<RepaintTimer> timer_;  // last: stopped first
};
