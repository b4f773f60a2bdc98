#include "ui/fullscreen/FScreen.h"

#include "video/Compositor.h"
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

HWND TFScreen::VideoHandle() const { return video_->VideoHandle(); }

void TFScreen::ShowOn(QScreen* monitor)
{
    setScreen(monitor);
    // A Wayland compositor puts a full-screen window on its monitor and gives its size itself;
    // bounds set before its configure would keep the video from being shown.
    if (CompositorSizesWindows()) {
        setWindowState(Qt::WindowFullScreen);
        show();
        return;
    }
    // The bounds before and after showing, for window managers that place a new window elsewhere.
    const QRect bounds = monitor->geometry();
    setGeometry(bounds);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    setWindowState(Qt::WindowFullScreen);
    show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    setGeometry(bounds);
}
