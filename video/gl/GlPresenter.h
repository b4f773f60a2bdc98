#pragma once
// The OpenGL half of the presenter (the "device"): a context on the render thread, the frame
// textures, the window-sized texture the frame is stretched into, the strip that draws it over the
// window, and the two programs. Everything here but WindowOutOfDate runs on the render thread; the
// presenter calls in with FLock held.
#include "platform/messages/Messages.h"
#include "video/gl/FrameProgram.h"
#include "video/gl/OverlayLayer.h"
#include "video/gl/PictureProgram.h"
#include "video/gl/RenderThread.h"

#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QSurfaceFormat>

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
    // Draws one frame into the renderer's window; `data` (`size` bytes) is read during the call only.
    void DrawFrame(const uint8_t* data, int32_t size, bool repeats);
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
    void Draw(VideoSurface& surface, const uint8_t* data, int32_t size, bool repeats);
    void InitGeometry();
    bool InitShader();
    void UploadFrame(const uint8_t* data, int32_t size);
    void Stretch();
    void DrawStrip();
    void UploadConstants(bool all);
    FrameProgram* ProgramForFrames();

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

    // The current frame's textures: RGB32 in [0]; NV12 luma in [0], chroma in [1].
    GLuint frameTextures_[2] = {0, 0};
    bool frameUploaded_ = false;
    bool stretched_ = false;
    std::unique_ptr<QOpenGLFramebufferObject> target_;  // the window-sized texture
    QOpenGLBuffer strip_{QOpenGLBuffer::VertexBuffer};
    QOpenGLBuffer quad_{QOpenGLBuffer::VertexBuffer};
    std::unique_ptr<PictureProgram> picture_;
    std::unique_ptr<FrameProgram> nv12Program_, bgraProgram_;
    OverlayLayer subtitles_;

    // Declared last: stopped first, while everything above still exists.
    RenderThread thread_;
};
