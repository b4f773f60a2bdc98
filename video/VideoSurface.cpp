#include "video/VideoSurface.h"

#include "video/Compositor.h"

#include <QBackingStore>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QPainter>
#include <QPlatformSurfaceEvent>

#include <unordered_map>

namespace {

// Live surfaces by handle. The lock is held while a surface is lent out, so a surface cannot be
// destroyed (and its native window with it) under a draw.
struct Registry {
    std::mutex lock;
    std::unordered_map<HWND, VideoSurface*> surfaces;
    HWND next = 0x5000;
};

Registry& Surfaces()
{
    static Registry registry;
    return registry;
}

}  // namespace

VideoSurface::VideoSurface(QWindow* parent) : QWindow(parent)
{
    if (OpenGLAvailable()) {
        setSurfaceType(QSurface::OpenGLSurface);
        setFormat(DrawingFormat());
    } else {
        setSurfaceType(QSurface::RasterSurface);
        backingStore_ = std::make_unique<QBackingStore>(this);
    }
    Registry& registry = Surfaces();
    std::lock_guard lock(registry.lock);
    handle_ = ++registry.next;
    registry.surfaces.emplace(handle_, this);
    // Emitted before the platform hides the window, which may destroy its native surface.
    connect(this, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible) Withdraw();
    });
}

VideoSurface::~VideoSurface()
{
    // The backing store goes before the native window it draws into. Hidden while still a
    // VideoSurface: QWindow's destructor would hide it too, and report that to the handler above
    // on an object whose VideoSurface part is gone.
    backingStore_.reset();
    destroy();
    Registry& registry = Surfaces();
    std::lock_guard lock(registry.lock);
    registry.surfaces.erase(handle_);
}

bool VideoSurface::Use(HWND handle, const std::function<void(VideoSurface&)>& use)
{
    Registry& registry = Surfaces();
    std::lock_guard lock(registry.lock);
    const auto found = registry.surfaces.find(handle);
    if (found == registry.surfaces.end()) return false;
    use(*found->second);
    return true;
}

QSurfaceFormat VideoSurface::DrawingFormat()
{
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSwapInterval(DesktopCompositorRunning() ? 0 : 1);
    return format;
}

bool VideoSurface::WindowsAvailable() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()); }

bool VideoSurface::OpenGLAvailable()
{
    static const bool available = [] {
        if (!WindowsAvailable()) return false;
        QOpenGLContext probe;
        return probe.create();
    }();
    return available;
}

void VideoSurface::Withdraw()
{
    std::lock_guard lock(Surfaces().lock);
    exposed_ = false;
    ++changes_;
}

QSize VideoSurface::PixelSize() const { return {pixelWidth_.load(), pixelHeight_.load()}; }

void VideoSurface::StoreSize()
{
    const QSize pixels = size() * devicePixelRatio();
    pixelWidth_ = pixels.width();
    pixelHeight_ = pixels.height();
}

void VideoSurface::ShowImage(QImage image)
{
    {
        std::lock_guard lock(imageLock_);
        image_ = std::move(image);
    }
    QMetaObject::invokeMethod(
        this, [this] { requestUpdate(); }, Qt::QueuedConnection);
}

void VideoSurface::ShowMessage(MessagePicture message)
{
    {
        std::lock_guard lock(imageLock_);
        if (message.image.cacheKey() == message_.image.cacheKey() && message.at == message_.at) return;
        message_ = std::move(message);
    }
    QMetaObject::invokeMethod(
        this, [this] { requestUpdate(); }, Qt::QueuedConnection);
}

void VideoSurface::exposeEvent(QExposeEvent* event)
{
    StoreSize();
    exposed_ = isExposed();
    ++changes_;
    if (backingStore_ && isExposed()) PaintImage();
    QWindow::exposeEvent(event);
}

void VideoSurface::resizeEvent(QResizeEvent* event)
{
    StoreSize();
    ++changes_;
    if (backingStore_) backingStore_->resize(size());
    QWindow::resizeEvent(event);
}

bool VideoSurface::event(QEvent* event)
{
    if (event->type() == QEvent::PlatformSurface && static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                                                        QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
        Withdraw();
    if (event->type() == QEvent::UpdateRequest && backingStore_) {
        PaintImage();
        return true;
    }
    return QWindow::event(event);
}

void VideoSurface::PaintImage()
{
    if (!isExposed()) return;
    const QRect area(QPoint(), size());
    backingStore_->resize(size());
    backingStore_->beginPaint(area);
    {
        QPainter painter(backingStore_->paintDevice());
        painter.fillRect(area, Qt::black);
        std::lock_guard lock(imageLock_);
        if (!image_.isNull()) {
            image_.setDevicePixelRatio(devicePixelRatio());
            painter.drawImage(QPoint(0, 0), image_);
        }
        if (!message_.image.isNull()) {
            // In device pixels, as the picture; the image is shared with the presenter, so it is
            // scaled here rather than given a ratio of its own.
            const qreal ratio = devicePixelRatio();
            painter.drawImage(QRectF(QPointF(message_.at) / ratio, QSizeF(message_.image.size()) / ratio),
                              message_.image);
        }
    }
    backingStore_->endPaint();
    backingStore_->flush(area);
}
