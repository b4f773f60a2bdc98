#pragma once
// A step that waits until the window system confirms a window's new state. On Wayland the
// compositor applies a requested state (full screen or not) only with its next configure event, so
// a size set before that would be lost or, worse, taken as the size of the old state.
#include <QObject>

#include <functional>

class QWidget;

class ConfirmedWindowState : public QObject {
public:
    explicit ConfirmedWindowState(QWidget& window);

    // Runs `step` once, when the window system reports the window out of `state`. A step still
    // waiting is replaced.
    void WhenLeft(Qt::WindowState state, std::function<void()> step);
    // Drops a step still waiting.
    void Cancel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    Qt::WindowState state_ = Qt::WindowNoState;
    std::function<void()> step_;
};
