/*
 * Presents frames either through an OpenGL presenter or, when there is none, by scaling bottom-up
 * BGR24 frames into an image handed to the window's VideoSurface. Geometry asked for by
 * ResetDevice is staged in NewParam under paramLock_ and taken over by ApplyPendingGeometry, which
 * the software path calls before each draw. FLock serialises drawing: DoRenderSample and
 * RedrawSoftwareMessage skip their work when another draw holds it, while DrawWaiting and Kill
 * wait for it. The OpenGL device is made at construction when a window is given, else on the first
 * window AttachWindow receives.
 */
#include "video/formRenderer.h"

#include "video/Letterbox.h"
#include "video/VideoSurface.h"
#include "video/gl/GlPresenter.h"
#include "video/software/SoftwareScaler.h"

#include <QPainter>
#include <QTransform>

namespace {

// A bottom-up BGR24 frame turned upright, bottom-up again as the software scaler reads it.
QImage UprightBottomUp(const uint8_t* bits, int32_t width, int32_t height, PictureOrientation orientation)
{
    // The image wraps the caller's buffer with rows Bgr24Stride apart. The vertical flip makes it
    // top-down, so the mirror and rotation act on the picture as seen.
    const QImage stored(bits, width, height, Bgr24Stride(width), QImage::Format_BGR888);
    const QImage topDown = stored.mirrored(orientation.mirrored, true);
    const QImage upright = topDown.transformed(QTransform().rotate(90 * orientation.quarterTurns));
    // The result is flipped back to bottom-up for the scaler and converted to BGR888 whatever
    // format the transform produced.
    return upright.mirrored(false, true).convertToFormat(QImage::Format_BGR888);
}

}  // namespace

TfrmRenderer::TfrmRenderer(HWND window)
{
    TV = window;
    // Brightness, Contrast, Hue, Saturation are set from the start; Vibrance and sharpening only
    // once someone sets them.
    pss = {{{0.0f, 1}, {0.0f, 1}, {0.0f, 1}, {1.0f, 1}, {0.0f, 0}, {0.0f, 0}}};
    // Without a window nothing is drawn: the OpenGL probe and device (and the driver they load,
    // tens of megabytes with a software rasteriser) wait for the first window.
    if (window) MakeDevice();
    else deviceWaits_ = VideoSurface::WindowsAvailable();
    // Software drawing applies only when there is no OpenGL presenter and none is awaited; with
    // deviceWaits_ set, AttachWindow decides later.
    useGDI = !gl_ && !deviceWaits_;
}

void TfrmRenderer::MakeDevice()
{
    if (!VideoSurface::OpenGLAvailable()) return;
    gl_ = std::make_unique<GlPresenter>(*this);
    // A presenter that finds no device is dropped, leaving gl_ null so that drawing falls back to
    // software.
    if (gl_->InitDevice() == kStatusNoDevice) gl_.reset();
}

void TfrmRenderer::AttachWindow(HWND window)
{
    // Only the first non-null window after a deferred start makes the device; later windows only
    // replace TV.
    if (window && deviceWaits_) {
        deviceWaits_ = false;
        MakeDevice();
        useGDI = !gl_;
    }
    // After the device: drawing threads look at the window first.
    TV = window;
}

TfrmRenderer::~TfrmRenderer() = default;

int32_t TfrmRenderer::Status() const
{
    if (useGDI) return kStatusNoDevice;
    return noNV12 ? kStatusNoNV12 : kStatusReady;
}

int32_t TfrmRenderer::ResetDevice(int32_t vWidth, int32_t vHeight, double vAspect, FrameLayout vLayout,
                                  VideoColors colors, PictureOrientation orientation)
{
    // Read before the lock and returned on every path, including when the call changes nothing.
    const int32_t status = Status();
    std::lock_guard guard(paramLock_);
    // A zero aspect only restages the current geometry, and does nothing while a change is still
    // pending. Any positive aspect replaces a pending change.
    if (NewParam.need_set && vAspect == 0) return status;
    if (vAspect != 0) NewAspect = vAspect;
    NewParam.need_set = false;
    NewParam.Width = vWidth >= 1 ? vWidth : fWidth;
    // Sizes below 1 keep the current ones; for example, ResetDevice(0, 0, 1.78, ...) keeps fWidth
    // and fHeight but takes the new aspect, layout, colours and orientation.
    NewParam.Height = vHeight >= 1 ? vHeight : fHeight;
    if (vAspect > 0) {
        NewParam.AspectRatio = vAspect;
        NewParam.Layout = vLayout;
        NewParam.Colors = colors;
        NewParam.Orientation = orientation;
    } else {
        NewParam.AspectRatio = fAspectRatio;
        NewParam.Layout = layout;
        NewParam.Colors = colors_;
        NewParam.Orientation = orientation_;
    }
    NewParam.need_set = true;
    return status;
}

bool TfrmRenderer::ApplyPendingGeometry()
{
    std::lock_guard guard(paramLock_);
    // Returns true only when staged geometry was taken over.
    if (!NewParam.need_set) return false;
    fWidth = NewParam.Width;
    fHeight = NewParam.Height;
    fAspectRatio = NewParam.AspectRatio;
    layout = NewParam.Layout;
    colors_ = NewParam.Colors;
    orientation_ = NewParam.Orientation;
    NewParam.need_set = false;
    return true;
}

bool TfrmRenderer::DoRenderSample(const uint8_t* Sample, int32_t sSize, REFERENCE_TIME sTime, REFERENCE_TIME eTime,
                                  bool repeats)
{
    return DoRenderSample(FramePicture{Sample, sSize, {}}, sTime, eTime, repeats);
}

bool TfrmRenderer::DoRenderSample(const FramePicture& frame, REFERENCE_TIME, REFERENCE_TIME, bool repeats)
{
    // No window or no pixel data counts as drawn. The result is false only when another draw held
    // FLock and this frame was skipped.
    if (!TV || (!frame.buffer && !frame.planes.data[0])) return true;
    // A draw never waits for another: the later one skips its frame.
    std::unique_lock lock(FLock, std::try_to_lock);
    if (lock) Draw(frame, repeats);
    return lock.owns_lock();
}

void TfrmRenderer::DrawWaiting(const uint8_t* Sample, int32_t sSize)
{
    if (!TV || !Sample) return;
    std::lock_guard lock(FLock);
    // Waits for a draw under way instead of skipping, and draws as a repeat.
    Draw(FramePicture{Sample, sSize, {}}, true);
}

void TfrmRenderer::Draw(const FramePicture& frame, bool repeats)
{
    if (useGDI) DrawSoftware(frame);
    else if (!killed && gl_) gl_->DrawFrame(frame, repeats);
}

void TfrmRenderer::Kill()
{
    killed = true;
    // Taking FLock once lets a draw under way finish before Kill returns; later draws skip the
    // OpenGL call.
    std::lock_guard drawn(FLock);
}

int64_t TfrmRenderer::FrameBytes() const
{
    const int64_t w = fWidth, h = fHeight;
    if (useGDI) return Bgr24Stride(fWidth) * h;
    // For example, 1920 x 1080 RGB needs 8,294,400 bytes. A planar layout with one byte per sample
    // needs 2,073,600 luma plus 1,036,800 chroma bytes.
    return layout == FrameLayout::RGB ? w * h * 4 : (w * h + w * ((h + 1) / 2)) * SampleBytes(layout);
}

OverlayGeometry TfrmRenderer::SubtitleGeometry(QSize window) const
{
    // Software drawing fills the window with the picture.
    const PictureRect rect =
        useGDI ? PictureRect{0, 0, window.width(), window.height()}
               : LetterboxRect(window.width(), window.height(), ShownAspect(m_displayMode, fAspectRatio));
    // Converts the rectangle's edges to a width and height.
    return {window, QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top), UprightSize()};
}

QSize TfrmRenderer::UprightSize() const
{
    // A transposing orientation swaps the sides: 1920 x 1080 turned a quarter is 1080 x 1920.
    return orientation_.Transposed() ? QSize(fHeight, fWidth) : QSize(fWidth, fHeight);
}

void TfrmRenderer::SetPSConstant(int32_t idx, float vl)
{
    // Indices outside the constant range are ignored. Each set slot is marked as set and flagged
    // in constantsChanged_.
    if (idx < kFirstConstant || idx >= kFirstConstant + kConstantCount) return;
    const size_t slot = size_t(idx - kFirstConstant);
    std::lock_guard guard(constantLock_);
    pss[slot] = {vl, 1};
    constantsChanged_ |= 1u << slot;
}

void TfrmRenderer::DrawSoftware(const FramePicture& frame)
{
    ApplyPendingGeometry();
    // Software drawing takes RGB24 frames only, always in one buffer.
    if (fWidth <= 0 || fHeight <= 0 || !frame.buffer || frame.size < FrameBytes()) return;
    VideoSurface::Use(TV, [&](VideoSurface& surface) {
        const QSize size = surface.PixelSize();
        // A surface not yet sized gets nothing.
        if (size.isEmpty()) return;
        // The frame is bottom-up; scaling into the image's rows from the last one up turns it
        // the right way without a second pass.
        QImage image(size, QImage::Format_BGR888);
        const int32_t stride = int32_t(image.bytesPerLine());
        // The target starts at the last row with a negative stride.
        const Bgr24Image target{image.scanLine(size.height() - 1), size.width(), size.height(), -stride};
        if (orientation_ == PictureOrientation{}) {
            ScaleBgr24(frame.buffer, fWidth, fHeight, Bgr24Stride(fWidth), target);
        } else {
            const QImage upright = UprightBottomUp(frame.buffer, fWidth, fHeight, orientation_);
            ScaleBgr24(upright.constBits(), upright.width(), upright.height(), int32_t(upright.bytesPerLine()), target);
        }
        if (SubtitleOverlay* overlay = Subtitles.Compose(SubtitleGeometry(size))) {
            // Pending overlay changes are discarded.
            overlay->TakeChanges();  // the whole picture is new anyway
            // QPainter does not paint on 24-bit pictures.
            if (!overlay->Empty()) {
                image = image.convertToFormat(QImage::Format_RGB32);
                QPainter(&image).drawImage(0, 0, overlay->Picture());
            }
        }
        surface.ShowImage(std::move(image));
        // The message is reissued with each picture so that it keeps up with the surface's current
        // size.
        ShowSoftwareMessage(surface);
    });
}

void TfrmRenderer::ShowSoftwareMessage(VideoSurface& surface)
{
    const MessagePicture* message = Message.Compose(surface.PixelSize());
    surface.ShowMessage(message ? *message : MessagePicture{});
}

void TfrmRenderer::RedrawSoftwareMessage()
{
    if (!TV || !useGDI) return;
    // Skipped while a frame draw runs, since that draw shows the message too.
    std::unique_lock lock(FLock, std::try_to_lock);
    if (lock) VideoSurface::Use(TV, [&](VideoSurface& surface) { ShowSoftwareMessage(surface); });
}

bool TfrmRenderer::WindowOutOfDate() const { return TV && gl_ && gl_->WindowOutOfDate(); }

std::chrono::nanoseconds TfrmRenderer::RenderCpuTime() const
{
    // Zero without an OpenGL presenter.
    return gl_ ? gl_->RenderCpuTime() : std::chrono::nanoseconds{};
}
