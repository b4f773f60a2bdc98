#pragma once
// The OpenGL half of the presenter (the "device"): a context on the render thread, the frame
// textures and the programs that draw them. Without sharpening or bending, one pass draws the
// frame straight into the window with the picture adjustments; otherwise the frame is stretched
// into a window-sized texture that the strip draws over the window through the picture shader.
// The subtitles, then the on-screen message, are laid over the result, each a layer of its own.
// Everything here but WindowOutOfDate runs on the render thread; the presenter calls in with
// FLock held.
#include "platform/messages/Messages.h"
#include "video/gl/FrameProgram.h"
#include "video/gl/MessageLayer.h"
#include "video/gl/OverlayLayer.h"
#include "video/gl/OverlayQuad.h"
#include "video/gl/PictureProgram.h"
#include "video/gl/RenderThread.h"

#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QSurfaceFormat>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;
class TfrmRenderer;
class VideoSurface;

class GlPresenter {
public:
    // Application thread (it makes the probe surface, which must be made there).
    explicit GlPresenter(TfrmRenderer& owner);
    ~GlPresenter();

    // Creates the context: TfrmRenderer::kStatus* (kStatusNoDevice when none can be made).
    int32_t InitDevice();
    // Draws one frame into the renderer's window; the frame is read during the call only.
    void DrawFrame(const FramePicture& frame, bool repeats);
    // Whether the renderer's window was resized, exposed or replaced since the last picture drawn
    // into it (false before the first and while the window is not on screen); any thread.
    bool WindowOutOfDate() const;
    std::chrono::nanoseconds RenderCpuTime() const { return thread_.CpuTime(); }

private:
    int32_t CreateDevice();
    void ReleaseDevice();
    // Deletes GL objects; the context is current.
    void ReleaseFrameTextures();
    void ReleaseWindowResources();
    // Drops the window's objects (the size-bound ones) without deleting them through GL (their
    // context is gone, or they delete themselves).
    void ForgetWindowResources();
    // Drops the programs, which live as long as the context: a resize does not rebuild them.
    void ForgetPrograms();
    void Draw(VideoSurface& surface, const FramePicture& frame, bool repeats);
    // Whether this draw is the single pass (no sharpening, no bend).
    bool DrawsDirect() const;
    // Whether the picture adjustments leave every colour as it is.
    bool AdjustmentsNeutral() const;
    void InitStretchTarget();
    bool InitShader();
    void UploadFrame(const FramePicture& frame);
    void BindFrameTextures();
    void Stretch();
    // Clears the bound framebuffer of `width` x `height` to black and draws the converted frame
    // into its letterbox; false when there is no frame or program.
    bool DrawPlainFrame(int32_t width, int32_t height);
    void DrawStrip();
    void DrawDirect();
    template <class Program>
    void UploadConstants(Program& program);
    FrameProgram* ProgramForFrames(FrameOutput output);

    TfrmRenderer& owner_;
    const QSurfaceFormat format_;
    std::unique_ptr<QOffscreenSurface> probeSurface_;
    std::unique_ptr<QOpenGLContext> context_;
    QOpenGLFunctions gl_;
    ShaderModel model_ = ShaderModel::PS2;

    int32_t wWidth_ = 0, wHeight_ = 0;  // the window's size at the last draw
    // The window of the last picture, and its VideoSurface::Changes() when drawing began.
    std::atomic<HWND> drawnWindow_{0};
    std::atomic<uint32_t> drawnChanges_{0};
    bool fNeedResize_ = false;
    bool geometryChanged_ = false;

    // The current frame's textures: RGB32 in [0]; NV12 luma in [0], chroma in [1]; YV12 and
    // YUV420P10 luma, Cb and Cr.
    std::array<GLuint, 3> frameTextures_{};
    bool frameUploaded_ = false;
    bool stretched_ = false;
    std::unique_ptr<QOpenGLFramebufferObject> target_;  // the window-sized texture
    QOpenGLBuffer strip_{QOpenGLBuffer::VertexBuffer};
    QOpenGLBuffer quad_{QOpenGLBuffer::VertexBuffer};
    std::unique_ptr<PictureProgram> picture_;
    // By layout (FrameLayout's order), then output (plain, adjusted).
    std::array<std::unique_ptr<FrameProgram>, 8> framePrograms_;
    const void* constantsHolder_ = nullptr;  // the program that got the registers' last changes
    OverlayQuad overlayQuad_;                // draws both layers below
    OverlayLayer subtitles_;
    MessageLayer message_;  // above the subtitles, and apart from them

    // Declared last: stopped first, while everything above still exists.
    RenderThread thread_;
};
