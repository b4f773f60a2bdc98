#pragma once
// The window the presenter draws into: a QWindow with a window handle (HWND) that the video
// renderer is given to draw into. OpenGL drawing happens on the presenter's
// render thread; software pictures are handed over and painted on the GUI thread.
//
// A draw holds the surface (Use) for its whole length. Before the native surface goes (the window
// hidden, which on Wayland destroys it at once, or destroyed) the GUI thread waits for a draw under
// way and marks the surface not exposed, so no later draw touches it until it is exposed again.
#include "platform/messages/Messages.h"
#include "video/MessagePicture.h"

#include <QImage>
#include <QSurfaceFormat>
#include <QWindow>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class QBackingStore;

class VideoSurface : public QWindow {
    Q_OBJECT
public:
    // GUI thread. An OpenGL surface when OpenGL is available, else a software one.
    explicit VideoSurface(QWindow* parent = nullptr);
    ~VideoSurface() override;  // waits for a draw into it to end

    HWND Handle() const { return handle_; }
    // The drawable size in device pixels, and whether it is on screen; any thread.
    QSize PixelSize() const;
    bool Exposed() const { return exposed_; }
    // Counts the resizes and exposures, so that a drawing can tell whether the window changed
    // after it; any thread.
    uint32_t Changes() const { return changes_; }

    // Software drawing: shows `image` (top-down, any size, drawn at the top left) from the next
    // paint on; any thread.
    void ShowImage(QImage image);
    // Software drawing: lays `message` (a null image: none) over that picture, a layer apart from
    // it, from the next paint on; the same message again changes nothing. Any thread.
    void ShowMessage(MessagePicture message);

    // Runs `use` with the live surface whose handle is `handle`; the surface is not destroyed
    // while `use` runs. False (and `use` not run) when there is no such surface. Any thread.
    static bool Use(HWND handle, const std::function<void(VideoSurface&)>& use);

    // The OpenGL format of the surfaces and of the context drawing into them: no waiting for the
    // display's refresh where a compositor paces the frames (Qt's Wayland plugin takes the swap
    // interval from the context and would block every swap on the compositor). GUI thread.
    static QSurfaceFormat DrawingFormat();
    // Whether this process can make OpenGL contexts (a GUI application on a platform with
    // OpenGL). GUI thread; decided once, by making a context, which loads the driver.
    static bool OpenGLAvailable();
    // Whether this process can show windows at all (a GUI application); loads nothing.
    static bool WindowsAvailable();

protected:
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Withdraw();
    void StoreSize();
    void PaintImage();

    HWND handle_ = 0;
    std::atomic<int> pixelWidth_{0}, pixelHeight_{0};
    std::atomic<bool> exposed_{false};
    std::atomic<uint32_t> changes_{0};
    std::unique_ptr<QBackingStore> backingStore_;  // software surfaces only
    std::mutex imageLock_;
    QImage image_;            // imageLock_
    MessagePicture message_;  // imageLock_
};
