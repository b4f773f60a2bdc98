#include "video/VideoPanel.h"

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
