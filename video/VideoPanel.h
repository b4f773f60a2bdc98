#pragma once
// The video area of a window: a widget holding a VideoSurface. The main window, the full-screen
// window and the TV window each embed one; the renderer draws into the one whose handle it was
// last given (ID2R2::SetVideoWindow).
#include "video/VideoSurface.h"

#include <QWidget>

class VideoPanel : public QWidget {
    Q_OBJECT
public:
    explicit VideoPanel(QWidget* parent = nullptr);

    VideoSurface* Surface() const { return surface_; }
    HWND VideoHandle() const { return surface_->Handle(); }
    // A line of text over black in a software-drawn video area (a warning), until the next picture.
    void SetCaption(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ExposeSurface();

    VideoSurface* surface_;  // owned by its container widget
};
