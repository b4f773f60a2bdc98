#include "video/VideoPanel.h"

#include "video/Compositor.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QWindow>

VideoPanel::VideoPanel(QWidget* parent) : QWidget(parent), surface_(new VideoSurface)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* container = QWidget::createWindowContainer(surface_, this);
    container->setMinimumSize(1, 1);
    layout->addWidget(container);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
}

void VideoPanel::SetCaption(const QString& text)
{
    const QSize size = surface_->PixelSize().isEmpty() ? this->size() * devicePixelRatio() : surface_->PixelSize();
    QImage caption(size, QImage::Format_RGB32);
    caption.fill(Qt::black);
    QPainter painter(&caption);
    painter.setPen(Qt::white);
    painter.drawText(caption.rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, text);
    painter.end();
    surface_->ShowImage(std::move(caption));
}

// Qt's Wayland plugin makes a child surface part of its window only when the window's own surface
// exists, and exposes it only when its geometry changes while the window is exposed. A window shown
// again (its surface made anew after the child's) or shown at its final size before the
// compositor's first configure would leave the video unexposed and undrawn. So the window's
// exposure is watched, and a video surface left out is shown anew in it.
void VideoPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (QWindow* top = window()->windowHandle(); top && CompositorSizesWindows()) {
        top->removeEventFilter(this);
        top->installEventFilter(this);
    }
}

bool VideoPanel::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Expose)
        QMetaObject::invokeMethod(this, &VideoPanel::ExposeSurface, Qt::QueuedConnection);
    return false;
}

void VideoPanel::ExposeSurface()
{
    const QWindow* top = window()->windowHandle();
    if (!top || !top->isExposed() || !surface_->isVisible() || surface_->isExposed()) return;
    surface_->hide();
    surface_->show();
}
