#pragma once
// TfrmRenderer, the presenter: puts the video renderer's frames into the video window. With
// OpenGL it uploads each new frame once and draws it with the picture's aspect ratio, converted
// to RGB and through the picture adjustments, in one pass (with sharpening or the 16:9 bend,
// through a window-sized texture and a second pass; see GlPresenter). Without OpenGL it scales RGB24 frames on the CPU and
// shows them as a software picture. Subtitles, then the on-screen message, are laid over the
// picture, each a layer of its own.
//
// Threads: DoRenderSample is called from the streaming thread, the repaint timer and the
// application thread. It tries FLock and skips the frame when another draw holds it; with the
// lock it hands the frame to the render thread (which owns the OpenGL context) and waits for the
// draw, so the caller's buffer only needs to live for the call. ResetDevice and SetPSConstant may
// be called from any thread; their effect is applied by the next draw. The message is shown from
// any thread too, and appears with the next draw.
#include "platform/dshow/PictureOrientation.h"
#include "platform/dshow/Types.h"
#include "platform/messages/Messages.h"
#include "video/DisplayMode.h"
#include "video/FrameLayout.h"
#include "video/Letterbox.h"
#include "video/PictureRegisters.h"
#include "video/ScreenMessage.h"
#include "video/subtitles/SubtitlePlayer.h"
#include "video/VideoColors.h"

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

// A pending frame geometry.
struct TVideoParam {
    int32_t Width = 0;
    int32_t Height = 0;
    double AspectRatio = 0;
    FrameLayout Layout = FrameLayout::RGB;
    VideoColors Colors;
    PictureOrientation Orientation;
    bool need_set = false;
};

class GlPresenter;
class VideoSurface;

class TfrmRenderer {
public:
    // ResetDevice results.
    static constexpr int32_t kStatusReady = 0;
    static constexpr int32_t kStatusNoDevice = 1;  // software drawing
    static constexpr int32_t kStatusNoNV12 = 2;
    static constexpr int32_t kFirstConstant = kFirstPictureRegister;
    static constexpr int32_t kConstantCount = kPictureRegisterCount;

    // Application thread. Without a window (0) the OpenGL device is made by the first AttachWindow;
    // until then the status is that of a device with NV12.
    explicit TfrmRenderer(HWND window);
    ~TfrmRenderer();
    TfrmRenderer(const TfrmRenderer&) = delete;
    TfrmRenderer& operator=(const TfrmRenderer&) = delete;

    // Draws into `window` from now on (0: nowhere). Application thread.
    void AttachWindow(HWND window);
    // Announces a frame geometry for the next draw; zero width/height keep the current ones, a
    // zero aspect keeps the aspect and layout (and, with a change pending, changes nothing).
    // The size is the stored frame's, the aspect that of the picture turned by `orientation`.
    // Returns kStatus*.
    int32_t ResetDevice(int32_t vWidth, int32_t vHeight, double vAspect, FrameLayout vLayout, VideoColors colors = {},
                        PictureOrientation orientation = {});
    // Draws a frame: NV12, YV12 or YUV420P10 (rows Width samples apart, see FrameLayout), RGB32
    // bottom-up (rows Width x 4), or with software drawing RGB24 bottom-up (rows Width x 3 rounded
    // up to 4).
    // A frame shorter (`sSize`) than its geometry needs is not read.
    // `repeats`: the same frame again; the texture is redrawn without uploading. False when the
    // frame was skipped because another draw held the lock.
    bool DoRenderSample(const uint8_t* Sample, int32_t sSize, REFERENCE_TIME sTime, REFERENCE_TIME eTime, bool repeats);
    // The same for a frame in one buffer or in planes apart; planes of another size than the
    // geometry are not read.
    bool DoRenderSample(const FramePicture& frame, REFERENCE_TIME sTime, REFERENCE_TIME eTime, bool repeats);
    // As DoRenderSample with `repeats`, but waits for a draw under way instead of skipping: for a
    // picture that must be shown (the black of a new file), not for the flow of frames.
    void DrawWaiting(const uint8_t* Sample, int32_t sSize);
    // Stops the OpenGL drawing for good (`killed`) and returns once a draw under way has ended, so
    // that no window is drawn into afterwards and any may be hidden or destroyed. Not on the
    // render thread.
    void Kill();
    // idx 3..8 (Brightness, Contrast, Hue, Saturation, Vibrance, sharp_strength).
    void SetPSConstant(int32_t idx, float vl);
    // Software drawing: lays the message as it is now over the window's picture, unless a draw
    // under way holds the lock (it lays the message itself). Any thread but a drawing one.
    void RedrawSoftwareMessage();
    // Whether the window was resized, exposed or replaced since its last picture, which a
    // repaint would then bring up to date (always false with software drawing); any thread.
    bool WindowOutOfDate() const;
    // The processor time spent drawing with OpenGL so far (0 with software drawing).
    std::chrono::nanoseconds RenderCpuTime() const;

    // The fields the video renderer filter reads and writes: atomic, any thread.
    std::atomic<HWND> TV{0};
    std::atomic<HWND> SUB{0};
    std::atomic<TDisplayMode> m_displayMode{dmKeepAspectRatio};
    std::atomic<double> NewAspect{kWideAspect};
    std::atomic<bool> killed{false};
    std::atomic<bool> useGDI{false};
    std::atomic<bool> noNV12{false};
    std::atomic<bool> no16BitPlanes{false};  // no 16-bit one-channel textures for YUV420P10
    // Subtitles drawn over the picture; locks of its own.
    SubtitlePlayer Subtitles;
    // The on-screen message drawn over the subtitles; a lock of its own.
    ScreenMessage Message;

    // One picture-adjustment register: its value and whether it has been set (count 0 or 1).
    struct ConstantSlot {
        float value = 0;
        int32_t count = 0;
    };

private:
    friend class GlPresenter;

    int32_t Status() const;
    void MakeDevice();                                   // application thread
    void Draw(const FramePicture& frame, bool repeats);  // FLock held
    // Applies a pending geometry; true when there was one. FLock held (or software drawing).
    bool ApplyPendingGeometry();
    void DrawSoftware(const FramePicture& frame);
    // Hands the message as it is now to the software surface. FLock held.
    void ShowSoftwareMessage(VideoSurface& surface);
    // The bytes a frame of the current geometry takes. Drawing thread.
    int64_t FrameBytes() const;
    // Where subtitles go in a window of `size` showing the current geometry. Drawing thread.
    OverlayGeometry SubtitleGeometry(QSize window) const;
    // The frame's size turned upright. Drawing thread.
    QSize UprightSize() const;

    std::mutex FLock;  // held for a whole draw
    std::mutex paramLock_;
    TVideoParam NewParam;  // paramLock_
    // The current geometry.
    int32_t fWidth = 0, fHeight = 0;        // drawing thread
    double fAspectRatio = kWideAspect;      // drawing thread; of the upright picture
    PictureOrientation orientation_;        // drawing thread
    FrameLayout layout = FrameLayout::RGB;  // drawing thread
    VideoColors colors_;                    // drawing thread

    std::mutex constantLock_;
    std::array<ConstantSlot, kConstantCount> pss;  // constantLock_
    uint32_t constantsChanged_ = 0;                // constantLock_; bit per slot, uploaded by the next draw

    // Set at construction, or with the first window when there was none; null with software drawing.
    std::unique_ptr<GlPresenter> gl_;
    bool deviceWaits_ = false;  // application thread: the device is made with the first window
};
