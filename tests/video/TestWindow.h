#pragma once
// A shown video surface for the presenter to draw into, read back through the display server.
#include "video/VideoSurface.h"

#include <QColor>
#include <QImage>

#include <functional>
#include <memory>

class TestWindow {
public:
    // At the top left of the screen, or at (x, y).
    TestWindow(int width, int height, int x = 0, int y = 0);
    ~TestWindow();

    VideoSurface& Surface() { return *surface_; }
    HWND Handle() const { return surface_->Handle(); }
    void Resize(int width, int height);
    // What the window shows now.
    QImage Grab() const;

private:
    std::unique_ptr<VideoSurface> surface_;
};

// Processes events until `done` holds or `timeoutMs` passes; the last value of `done`.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 10000);

// Whether two colours differ by at most `tolerance` in every channel.
bool Near(QColor a, QColor b, int tolerance = 3);
