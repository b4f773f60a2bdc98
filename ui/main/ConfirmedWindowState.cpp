#include "ui/main/ConfirmedWindowState.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <utility>

ConfirmedWindowState::ConfirmedWindowState(QWidget& window) : QObject(&window), window_(window) {}

void ConfirmedWindowState::WhenLeft(Qt::WindowState state, std::function<void()> step)
{
    QWindow* native = window_.windowHandle();
    if (!native) {
        step();  // no native window yet: nothing to wait for
        return;
    }
    native->removeEventFilter(this);
    native->installEventFilter(this);
    state_ = state;
    step_ = std::move(step);
}

void ConfirmedWindowState::Cancel() { step_ = nullptr; }

// The window system's reports reach the native window as spontaneous state changes; the ones
// the program's own requests cause are not spontaneous.
bool ConfirmedWindowState::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange && event->spontaneous() && step_ &&
        !(static_cast<QWindow*>(watched)->windowStates() & state_))
        std::exchange(step_, nullptr)();
    return false;
}
