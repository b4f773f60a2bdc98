/*
 * Shows a frameless video surface and reads back what the screen displays for it. The constructor
 * and Resize return only once the surface is exposed at the asked size, or once the default wait
 * of WaitUntil runs out.
 */
#include "tests/video/TestWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <cstdlib>

TestWindow::TestWindow(int width, int height, int x, int y) : surface_(std::make_unique<VideoSurface>())
{
    surface_->setFlags(Qt::FramelessWindowHint);
    surface_->setGeometry(x, y, width, height);
    surface_->show();
    WaitUntil([this] { return surface_->Exposed(); });
}

TestWindow::~TestWindow() = default;

void TestWindow::Resize(int width, int height)
{
    surface_->resize(width, height);
    WaitUntil([&] { return surface_->PixelSize() == QSize(width, height) && surface_->Exposed(); });
}

QImage TestWindow::Grab() const
{
    // RGB32 gives every grab one pixel format, whatever the screen's.
    return surface_->screen()->grabWindow(surface_->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        // `done` is asked once more after the timeout, so a condition met during the last sleep
        // still counts.
        if (timer.elapsed() > timeoutMs) return done();
        // Handling events here lets the window apply resizes and exposes while the caller waits.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

bool Near(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}
