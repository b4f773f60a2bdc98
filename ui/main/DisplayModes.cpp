// TfrmMain's display modes: full screen on the window's monitor, and TV output on another monitor
// (attaching a dark output when the desktop has only one).
//
// Full screen and TV output: TV output always starts from the normal window (full screen is left
// first), so its return gives back the normal window; full screen does nothing during TV output.
#include "engine/DSPlayer.h"
#include "playlist/frPlaylist.h"
#include "ui/fullscreen/FScreen.h"
#include "ui/fullscreen/TvTarget.h"
#include "ui/main/ConfirmedWindowState.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowFlags.h"
#include "ui/main/WindowMetrics.h"
#include "ui/monitors/ComponentMonitors.h"
#include "ui/skin/SkinnedButton.h"
#include "ui/translations/Translations.h"
#include "video/Compositor.h"
#include "video/VideoPanel.h"

#include <QAction>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kStripLift = 50;           // the floating strip's gap above the bottom edge
constexpr int kNewMonitorWaitMs = 2000;  // for the desktop to show an attached output

// Lets the window system catch up between the steps of a mode change; the user's input waits, so
// that no click starts another change halfway.
void ProcessPending() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

QList<QRect> MonitorBounds()
{
    QList<QRect> bounds;
    for (const QScreen* monitor : QGuiApplication::screens()) bounds << monitor->geometry();
    return bounds;
}

// Until the desktop lists `count` monitors, at most kNewMonitorWaitMs; whether it does.
bool WaitForMonitors(qsizetype count)
{
    if (QGuiApplication::screens().size() >= count) return true;
    QEventLoop loop;
    QTimer::singleShot(kNewMonitorWaitMs, &loop, &QEventLoop::quit);
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, &loop, [&] {
        if (QGuiApplication::screens().size() >= count) loop.quit();
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return QGuiApplication::screens().size() >= count;
}

}  // namespace

// ---- full screen ----

void TfrmMain::ToFullScreen()
{
    if (FOut == doTV) return;
    if (FOut == doNormal) {
        SetButtonElement(FullScr_button, "minimize");
        fOldSize = geometry();
        fOldPlaylistShow = playlist_->isVisible();
        FOut = doFullScreen;
        stateConfirmation_->Cancel();
        playlist_->hide();
        ChangeWindowFlags(this, windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        // A Wayland compositor gives the size with its configure; a size set before would keep
        // the window from being drawn again, and the compositor from applying the state.
        if (!CompositorSizesWindows()) setGeometry(screen()->geometry());
        setWindowState(Qt::WindowFullScreen);
        FloatStrip();
        pointerRest_.Wake();
        return;
    }
    SetButtonElement(FullScr_button, "fullScrn");
    DockStrip();
    FOut = doNormal;
    playlist_->setVisible(fOldPlaylistShow);
    panel->show();
    Qt::WindowFlags flags = windowFlags() & ~(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    if (mnOnTOP->isChecked()) flags |= Qt::WindowStaysOnTopHint;  // the user's own choice stays
    ChangeWindowFlags(this, flags);
    setWindowState(Qt::WindowNoState);
    // The old bounds only once the compositor has taken the window out of full screen.
    if (CompositorSizesWindows()) stateConfirmation_->WhenLeft(Qt::WindowFullScreen, [this] { setGeometry(fOldSize); });
    else setGeometry(fOldSize);
    TV->unsetCursor();
    TV->Surface()->unsetCursor();
}

void TfrmMain::mouseDoubleClickEvent(QMouseEvent*) { ToFullScreen(); }

// The control strip floats over the video and must stay above its native surface: on X11 as a
// window of its own above this one that never takes the keyboard from it, on Wayland (where the
// compositor would stack such a window under a full-screen one) as a native child above the video.
void TfrmMain::FloatStrip()
{
    videoColumn_->removeWidget(panel);
    if (CompositorSizesWindows()) {
        panel->setParent(this, Qt::Widget);
        panel->setAttribute(Qt::WA_NativeWindow);
    } else {
        panel->setParent(this,
                         Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    }
    PlaceFloatingStrip();
    panel->show();
    panel->raise();
}

// Three quarters of the video's width, centred, 50 pixels above its bottom edge.
void TfrmMain::PlaceFloatingStrip()
{
    const QSize video = TV->size();
    const QPoint corner(video.width() / 8, video.height() - panel->height() - kStripLift);
    const QPoint at = panel->isWindow() ? TV->mapToGlobal(corner) : TV->mapTo(this, corner);
    panel->setGeometry(QRect(at, QSize(video.width() / 4 * 3, panel->height())));
}

void TfrmMain::moveEvent(QMoveEvent*)
{
    if (FOut == doFullScreen) PlaceFloatingStrip();
}

// The compositor's full-screen size arrives after the request.
void TfrmMain::resizeEvent(QResizeEvent*)
{
    if (FOut == doFullScreen) PlaceFloatingStrip();
}

void TfrmMain::DockStrip()
{
    panel->setParent(this, Qt::Widget);
    videoColumn_->addWidget(panel);
}

void TfrmMain::OnVideoPointerMoved(QPoint position)
{
    if (!pointerRest_.Moved(position) || FOut != doFullScreen) return;
    panel->show();
    TV->unsetCursor();
    TV->Surface()->unsetCursor();
}

// The timer's step in full screen: strip and pointer go once the pointer has rested, unless the
// seek bar is being dragged or the pointer is on the strip itself.
void TfrmMain::HideRestingControls()
{
    if (!pointerRest_.Rested() || TV->Surface()->cursor().shape() == Qt::BlankCursor || fDragScroll ||
        panel->underMouse())
        return;
    TV->setCursor(Qt::BlankCursor);
    TV->Surface()->setCursor(Qt::BlankCursor);
    panel->hide();
}

// ---- TV output ----

void TfrmMain::tv_buttonClick()
{
    if (FOut == doTV) {
        ReturnFromTV();
        return;
    }
    if (FOut == doFullScreen) ToFullScreen();
    ToSecondMonitor();
    setMinimumHeight(kStripHeight);
    setMaximumHeight(kStripHeight);
    SetButtonElement(tv_button, "toTvOn");
    tv_button->setToolTip(NamedText("IDS_44"));
}

void TfrmMain::ReturnFromTV()
{
    setMinimumHeight(kMinimumHeight);
    setMaximumHeight(QWIDGETSIZE_MAX);
    BackFromScond();
    SetButtonElement(tv_button, "toTv");
    tv_button->setToolTip(NamedText("IDS_42"));
}

void TfrmMain::ToSecondMonitor()
{
    if (FOut != doTV) fOldSize = geometry();
    FOut = doTV;
    const QList<QRect> monitors = MonitorBounds();
    if (monitors.size() > 1) {
        FScreen_->ShowOn(QGuiApplication::screens()[TvTargetMonitor(monitors, frameGeometry().topLeft())]);
        if (player_) player_->SetRenderWindow(FScreen_->VideoHandle());
        ProcessPending();
        return;
    }
    if (MultiMon->GetDarkMonitors() == 0) return;  // stays in TV output, 55 pixels high, until clicked
    const bool changing = std::exchange(changingOutput_, true);
    ProcessPending();
    mon2x = MultiMon->ExpandDesktop();
    // Only once the desktop shows the new monitor: else the next dark output would be attached too.
    const bool shown = !mon2x.isEmpty() && WaitForMonitors(monitors.size() + 1);
    changingOutput_ = changing;
    if (shown && FOut == doTV) ToSecondMonitor();
}

void TfrmMain::BackFromScond()
{
    const bool changing = std::exchange(changingOutput_, true);
    const QString attached = std::exchange(mon2x, QString());
    FScreen_->hide();
    MultiMon->unExpandDesktop(attached);
    setGeometry(fOldSize);
    ProcessPending();
    if (player_) player_->SetRenderWindow(fWND);
    ProcessPending();
    FOut = doNormal;
    setGeometry(fOldSize);
    ProcessPending();
    resize(fOldSize.size());
    changingOutput_ = changing;
}

// ---- monitor notices ----

// Qt keeps its list of monitors current itself; by the time of this notice it is.
void TfrmMain::DisplayChanged()
{
    if (FOut == doTV && !changingOutput_ && QGuiApplication::screens().size() <= 1) ReturnFromTV();
    MonitorsChanged();
}

// During TV output the button stays usable: it is the only way back to the full window.
void TfrmMain::MonitorsChanged()
{
    tv_button->setEnabled(FOut == doTV || MultiMon->GetDarkMonitors() + QGuiApplication::screens().size() > 1);
}
