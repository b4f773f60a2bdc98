#include "ui/fullscreen/FScreen.h"

#include "video/VideoPanel.h"

#include <QCoreApplication>
#include <QScreen>
#include <QVBoxLayout>

TFScreen::TFScreen() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("TFScreen");
    resize(651, 338);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    video_ = new VideoPanel(this);
    video_->setObjectName("FScreenVideo");
    layout->addWidget(video_);
    // No pointer over the TV picture.
    setCursor(Qt::BlankCursor);
    video_->Surface()->setCursor(Qt::BlankCursor);
}

HWND TFScreen::VideoHandle() const
{
    return video_->VideoHandle();
}

void TFScreen::ShowOn(QScreen* monitor)
{
    // The monitor for desktops that place windows themselves (Wayland), the bounds before and
    // after showing for those where a window manager may place a new window elsewhere.
    const QRect bounds = monitor->geometry();
    setScreen(monitor);
    setGeometry(bounds);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    setWindowState(Qt::WindowFullScreen);
    show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    setGeometry(bounds);
}
