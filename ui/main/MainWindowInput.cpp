// TfrmMain's input: keys, the wheel, and the mouse on the video, the seek bar and the volume gauge.
#include "engine/DSPlayer.h"
#include "playlist/frPlaylist.h"
#include "ui/main/MainWindow.h"
#include "ui/main/TimeText.h"
#include "ui/main/WindowCommands.h"
#include "ui/preview/SeekPreview.h"
#include "ui/skin/SkinnedSlider.h"
#include "video/VideoPanel.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

// The keys are the command table's, as bound (ui/commands/KeyBindings.h).
void TfrmMain::keyPressEvent(QKeyEvent* event)
{
    // Until the engine exists, or once it is gone, keys are neither run nor passed on.
    if (!player_) return;
    // A key with no bound command goes to QWidget's handler, which ignores it so that the parent
    // can have it.
    if (!commands_->RunKey(event->keyCombination())) QWidget::keyPressEvent(event);
}

void TfrmMain::wheelEvent(QWheelEvent* event)
{
    // The event may come from the video surface or from the floating strip, so the position is
    // mapped from global coordinates rather than read as this window's own.
    const QPoint at = mapFromGlobal(event->globalPosition().toPoint());
    // Each rectangle grows by one pixel to the right and bottom, so the last row and column count
    // too. For a 640x480 panel at (0,0), the point (640,480) is accepted.
    const QRect video = TV->geometry().adjusted(0, 0, 1, 1), strip = panel->geometry().adjusted(0, 0, 1, 1);
    // Turns outside the video and the strip, over the playlist for instance, change nothing.
    if (!video.contains(at) && !strip.contains(at)) return;
    // Only the vertical part counts. A purely horizontal turn (y of 0) does nothing.
    if (event->angleDelta().y() < 0) commands_->Run("volume-down");
    else if (event->angleDelta().y() > 0) commands_->Run("volume-up");
}

// The filters come from BuildLayout. True consumes the event; false lets the watched widget handle
// it as well.
bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TV->Surface()) {
        switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // A right release opens the menu and still goes to the click qualifier below.
            if (mouse->button() == Qt::RightButton) popMenu_->popup(mouse->globalPosition().toPoint());
            // The qualifier decides from the button, the modifiers, the release height and the
            // panel's height whether this release toggles play/pause.
            if (videoClicks_.Release(mouse->button(), mouse->modifiers(), int(mouse->position().y()), TV->height()))
                player_->PlayPause();
            return false;
        }
        case QEvent::MouseButtonDblClick:
            // Every double click toggles full screen first; the qualifier then decides whether it
            // also toggles play/pause.
            ToFullScreen();
            if (videoClicks_.DoubleClick()) player_->PlayPause();
            return false;
        case QEvent::MouseMove:
            OnVideoPointerMoved(static_cast<QMouseEvent*>(event)->position().toPoint());
            return false;
        // Keys and wheel turns on the surface are run as the window's own and consumed.
        case QEvent::KeyPress: keyPressEvent(static_cast<QKeyEvent*>(event)); return true;
        case QEvent::Wheel: wheelEvent(static_cast<QWheelEvent*>(event)); return true;
        // The surface is a native window of its own: drops on the picture arrive here, not at
        // the window's widgets.
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            // A drag is accepted only when it carries URLs, and it is consumed either way.
            if (drag->mimeData()->hasUrls()) drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            // The drop is accepted whatever it holds, and DropUrls sorts out the names.
            drop->acceptProposedAction();
            DropUrls(drop->mimeData()->urls());
            return true;
        }
        default: return false;
        }
    }
    // In full screen, every resize of the panel places the floating strip over it again.
    if (watched == TV && event->type() == QEvent::Resize && FOut == doFullScreen) PlaceFloatingStrip();
    if (watched == panel && event->type() == QEvent::Wheel && panel->isWindow()) {
        wheelEvent(static_cast<QWheelEvent*>(event));  // the floating strip is a window of its own
        return true;
    }
    // Every kind of event passes here; only mouse events may be read as such.
    if (watched == progress) {
        switch (event->type()) {
        // The bar's own handling would step by pages: the handle follows the pointer instead.
        case QEvent::MouseButtonPress:
            // Presses with other buttons, and any press on a disabled (unseekable) bar, are
            // swallowed, so the slider never moves by itself.
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || !progress->isEnabled()) return true;
            // While this is set, OnTimer leaves the handle where the pointer put it.
            fDragScroll = true;
            OnSeekDrag(int(static_cast<QMouseEvent*>(event)->position().x()));
            return true;
        case QEvent::MouseMove:
            if (fDragScroll) OnSeekDrag(int(static_cast<QMouseEvent*>(event)->position().x()));
            return true;
        case QEvent::MouseButtonRelease:
            // A release with no press on the bar first seeks nothing.
            if (!fDragScroll) return true;
            fDragScroll = false;
            preview_->ThumbReleased();
            OnSeekRelease(int(static_cast<QMouseEvent*>(event)->position().x()));
            return true;
        default: return false;
        }
    }
    if (watched == volume_gauge) {
        switch (event->type()) {
        // A press with any button sets the volume at the pointer at once.
        case QEvent::MouseButtonPress:
            OnVolumeGauge(int(static_cast<QMouseEvent*>(event)->position().x()));
            return true;
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Moves with the left button up are left to the slider.
            if (!(mouse->buttons() & Qt::LeftButton)) return false;
            OnVolumeGauge(int(mouse->position().x()));
            return true;
        }
        case QEvent::MouseButtonRelease: return true;
        default: return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The time under the pointer above the strip, and the picture there when the medium has video.
void TfrmMain::OnSeekDrag(int x)
{
    // Nothing is shown before a medium has played, or while the bar has no width, which would be a
    // division by zero below.
    if (!player_->fState.Contains(psPlayed) || progress->width() <= 0) return;
    const int32_t length = player_->Lengths;
    // The x is clamped to the bar and scaled in 64 bits, since length times width can pass the
    // int32 range. With a length of 3,600,000 and a 600-pixel bar, x = 150 gives 3,600,000*150/600
    // = 900,000, and x = -20 gives 0.
    const int32_t position = int32_t(int64_t(length) * std::clamp(x, 0, progress->width()) / progress->width());
    progress->setValue(position);
    // The preview's anchor is the pointer's screen x at the strip's top edge.
    const QPoint anchor(progress->mapToGlobal(QPoint(x, 0)).x(), panel->mapToGlobal(QPoint(0, 0)).y());
    preview_->DragMoved(anchor, TimeText(TDSPlayer::PosToTime(position)), position, !player_->NOVIDEO && length > 0);
}

void TfrmMain::OnSeekRelease(int x)
{
    const int32_t length = player_->Lengths;
    // Any seek ends the display of the end, so the timer and the position notices move the bar
    // again.
    endShown_ = false;
    // There is no seek without a known length or a bar width.
    if (length > 0 && progress->width() > 0) player_->SetPosition(int32_t(int64_t(length) * x / progress->width()));
}

void TfrmMain::OnVolumeGauge(int x)
{
    // The share of the gauge's width becomes a 0..100 volume, rounded to the nearest value. On a
    // 60-pixel gauge, x = 30 gives 50, and x = 31 gives 51.67, which becomes 52.
    if (volume_gauge->width() > 0) player_->SetVolume(int(std::nearbyint(double(x) / volume_gauge->width() * 100)));
}
