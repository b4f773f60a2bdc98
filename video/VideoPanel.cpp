#include "video/VideoPanel.h"

#include <QPainter>
#include <QVBoxLayout>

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
