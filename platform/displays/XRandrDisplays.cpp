/*
 * Talks RandR over an Xlib connection of its own and remembers each output's last connection state
 * so it can tell connects from disconnects. Every query fetches the current screen resources
 * through the Resources wrapper, which frees them at scope end. Attach and Detach change the
 * configuration inside an XErrorTrap and then queue ReadEvents. ReadEvents drains Xlib's queue and
 * folds all pending RandR events into at most one emission of each signal.
 */
#include "platform/displays/XRandrDisplays.h"

#include <QSize>
#include <QSocketNotifier>

#include <algorithm>

// After Qt: Xlib's macros (None, Status, KeyPress ...) would break Qt's headers.
#include "platform/displays/XErrorTrap.h"

#include <X11/extensions/Xrandr.h>

namespace {

struct Resources {
    // Asks for the current configuration without making the server probe outputs; get may be null,
    // so every user checks it.
    explicit Resources(Display* display, Window root) : get(XRRGetScreenResourcesCurrent(display, root)) {}
    ~Resources()
    {
        if (get) XRRFreeScreenResources(get);
    }
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;
    XRRScreenResources* get;
};

using OutputInfo = std::unique_ptr<XRROutputInfo, decltype(&XRRFreeOutputInfo)>;
using CrtcInfo = std::unique_ptr<XRRCrtcInfo, decltype(&XRRFreeCrtcInfo)>;

OutputInfo ReadOutput(Display* display, XRRScreenResources* resources, RROutput output)
{
    return OutputInfo(XRRGetOutputInfo(display, resources, output), &XRRFreeOutputInfo);
}

CrtcInfo ReadCrtc(Display* display, XRRScreenResources* resources, RRCrtc crtc)
{
    return CrtcInfo(XRRGetCrtcInfo(display, resources, crtc), &XRRFreeCrtcInfo);
}

bool IsDark(const XRROutputInfo& info)
{
    // An output with no modes is never dark, so Attach can rely on modes[0] existing.
    return info.connection == RR_Connected && info.crtc == None && info.nmode > 0;
}

// The output of that name, with its id; null when there is none.
OutputInfo FindOutput(Display* display, XRRScreenResources* resources, const std::string& name, RROutput& id)
{
    for (int i = 0; i < resources->noutput; ++i) {
        OutputInfo info = ReadOutput(display, resources, resources->outputs[i]);
        // Names are compared using the length RandR reports, not a terminating NUL; the first
        // match wins.
        if (info && name == std::string(info->name, size_t(info->nameLen))) {
            id = resources->outputs[i];
            return info;
        }
    }
    // On no match the caller's id is left unchanged.
    return OutputInfo(nullptr, &XRRFreeOutputInfo);
}

const XRRModeInfo* FindMode(XRRScreenResources* resources, RRMode mode)
{
    // The pointer points into resources->modes and is valid only while that Resources object
    // lives.
    for (int i = 0; i < resources->nmode; ++i)
        if (resources->modes[i].id == mode) return &resources->modes[i];
    return nullptr;
}

QSize RootSize(Display* display, Window root)
{
    Window unusedRoot;
    int x, y;
    unsigned width = 0, height = 0, border, depth;
    // The status is ignored; on failure width and height stay 0, which SetScreenSize treats as an
    // unknown size.
    XGetGeometry(display, root, &unusedRoot, &x, &y, &width, &height, &border, &depth);
    return QSize(int(width), int(height));
}

// A new screen size with the millimetres scaled along, so the resolution stays as it was.
void SetScreenSize(Display* display, Window root, QSize size)
{
    const QSize now = RootSize(display, root);
    const int screen = DefaultScreen(display);
    // Example: 1920 px over 508 mm widened to 3840 px gives 1016 mm, so pixels per millimetre stay
    // the same. An unknown current size gives 0, which the max below raises to 1.
    const int mmWidth = now.width() > 0 ? DisplayWidthMM(display, screen) * size.width() / now.width() : 0;
    const int mmHeight = now.height() > 0 ? DisplayHeightMM(display, screen) * size.height() / now.height() : 0;
    XRRSetScreenSize(display, root, size.width(), size.height(), std::max(mmWidth, 1), std::max(mmHeight, 1));
}

}  // namespace

std::unique_ptr<XRandrDisplays> XRandrDisplays::Open(const char* displayName)
{
    Display* display = XOpenDisplay(displayName);
    if (!display) return nullptr;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // Requires version 1.2 or newer: 1.1 is refused, and any major version of 2 or more is
    // accepted.
    if (!XRRQueryExtension(display, &eventBase, &errorBase) || !XRRQueryVersion(display, &major, &minor) || major < 1 ||
        (major == 1 && minor < 2)) {
        XCloseDisplay(display);
        return nullptr;
    }
    // eventBase is kept so ReadEvents can recognise RandR event types.
    return std::unique_ptr<XRandrDisplays>(new XRandrDisplays(display, eventBase));
}

XRandrDisplays::XRandrDisplays(Display* display, int eventBase)
    : display_(display), root_(DefaultRootWindow(display)), eventBase_(eventBase)
{
    const Resources resources(display_, root_);
    // Seeds connections_ so that outputs already connected at start are not later reported as
    // newly connected.
    for (int i = 0; resources.get && i < resources.get->noutput; ++i)
        if (OutputInfo info = ReadOutput(display_, resources.get, resources.get->outputs[i]))
            connections_[resources.get->outputs[i]] = info->connection;
    XRRSelectInput(display_, root_, RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    // Flushes so the server receives the event selection now, before the socket is watched.
    XFlush(display_);
    notifier_ = std::make_unique<QSocketNotifier>(ConnectionNumber(display_), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &XRandrDisplays::ReadEvents);
}

XRandrDisplays::~XRandrDisplays()
{
    // The notifier is destroyed first, so it never watches the descriptor that XCloseDisplay
    // closes.
    notifier_.reset();
    XCloseDisplay(display_);
}

std::vector<std::string> XRandrDisplays::DarkOutputs()
{
    std::vector<std::string> dark;
    const Resources resources(display_, root_);
    for (int i = 0; resources.get && i < resources.get->noutput; ++i) {
        OutputInfo info = ReadOutput(display_, resources.get, resources.get->outputs[i]);
        if (info && IsDark(*info)) dark.emplace_back(info->name, size_t(info->nameLen));
    }
    return dark;
}

bool XRandrDisplays::Attach(const std::string& output)
{
    const Resources resources(display_, root_);
    if (!resources.get) return false;
    RROutput id = None;
    OutputInfo info = FindOutput(display_, resources.get, output, id);
    if (!info || !IsDark(*info)) return false;
    // The first modes of an output are its preferred ones.
    const XRRModeInfo* mode = FindMode(resources.get, info->modes[0]);
    // The mode id may still be absent from the resource list, and then nothing is changed.
    if (!mode) return false;

    RRCrtc freeCrtc = None;
    // A CRTC counts as free only if it has neither a mode nor outputs; only CRTCs this output can
    // use are tried, and the first free one is taken.
    for (int i = 0; i < info->ncrtc && freeCrtc == None; ++i) {
        CrtcInfo crtc = ReadCrtc(display_, resources.get, info->crtcs[i]);
        if (crtc && crtc->mode == None && crtc->noutput == 0) freeCrtc = info->crtcs[i];
    }
    if (freeCrtc == None) return false;
    int right = 0;
    // right is the furthest right edge of any lit CRTC, e.g. 1920 wide at x 0 plus 1280 wide at x
    // 1920 gives 3200, where the new output is placed at y 0.
    for (int i = 0; i < resources.get->ncrtc; ++i) {
        CrtcInfo crtc = ReadCrtc(display_, resources.get, resources.get->crtcs[i]);
        if (crtc && crtc->mode != None) right = std::max(right, crtc->x + int(crtc->width));
    }

    int minWidth, minHeight, maxWidth, maxHeight;
    if (!XRRGetScreenSizeRange(display_, root_, &minWidth, &minHeight, &maxWidth, &maxHeight)) return false;
    const QSize now = RootSize(display_, root_);
    // Example: screen 3200x1080, right 3200, mode 1920x1200 give 5120x1200; neither dimension ever
    // shrinks here.
    const QSize needed(std::max(now.width(), right + int(mode->width)), std::max(now.height(), int(mode->height)));
    // Checked before anything is changed, so a refusal leaves the configuration untouched.
    if (needed.width() > maxWidth || needed.height() > maxHeight) return false;

    XErrorTrap trap(display_);
    // The screen grows before the CRTC is set, because a CRTC must lie inside the screen.
    if (needed != now) SetScreenSize(display_, root_, needed);
    const Status status =
        XRRSetCrtcConfig(display_, resources.get, freeCrtc, CurrentTime, right, 0, mode->id, RR_Rotate_0, &id, 1);
    // Success needs both a good reply status and no asynchronous error caught by the trap.
    const bool attached = status == RRSetConfigSuccess && !trap.Failed();
    // Queued, so the signals for this change are emitted after Attach returns rather than inside
    // it.
    ReadEventsSoon();
    return attached;
}

void XRandrDisplays::Detach(const std::string& output)
{
    const Resources resources(display_, root_);
    if (!resources.get) return;
    RROutput id = None;
    OutputInfo info = FindOutput(display_, resources.get, output, id);
    if (!info || info->crtc == None) return;
    XErrorTrap trap(display_);
    // A CRTC with no mode and no outputs is switched off.
    XRRSetCrtcConfig(display_, resources.get, info->crtc, CurrentTime, 0, 0, None, RR_Rotate_0, nullptr, 0);
    ShrinkScreenToCrtcs();
    // The result is ignored, since Detach reports nothing; the call only waits for the server to
    // answer.
    trap.Failed();
    ReadEventsSoon();
}

// The screen keeps no empty area where the detached output was; with nothing lit it stays.
void XRandrDisplays::ShrinkScreenToCrtcs()
{
    const Resources resources(display_, root_);
    if (!resources.get) return;
    // Starts invalid; expandedTo keeps the larger value of each dimension, e.g. CRTCs ending at
    // (1920,1080) and (3200,1024) give 3200x1080.
    QSize lit;
    for (int i = 0; i < resources.get->ncrtc; ++i) {
        CrtcInfo crtc = ReadCrtc(display_, resources.get, resources.get->crtcs[i]);
        if (crtc && crtc->mode != None)
            lit = lit.expandedTo(QSize(crtc->x + int(crtc->width), crtc->y + int(crtc->height)));
    }
    int minWidth, minHeight, maxWidth, maxHeight;
    if (lit.isEmpty() || !XRRGetScreenSizeRange(display_, root_, &minWidth, &minHeight, &maxWidth, &maxHeight)) return;
    // The screen never goes below the server's minimum size.
    lit = lit.expandedTo(QSize(minWidth, minHeight));
    if (lit != RootSize(display_, root_)) SetScreenSize(display_, root_, lit);
}

void XRandrDisplays::ReadEventsSoon()
{
    QMetaObject::invokeMethod(this, &XRandrDisplays::ReadEvents, Qt::QueuedConnection);
}

void XRandrDisplays::ReadEvents()
{
    bool changed = false, connected = false, disconnected = false;
    // XPending also reads whatever is waiting on the socket, so the whole queue is drained and the
    // notifier fires again only for new data.
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        // Lets Xlib update its cached screen dimensions from screen-change events.
        XRRUpdateConfiguration(&event);
        if (event.type == eventBase_ + RRScreenChangeNotify) {
            changed = true;
        } else if (event.type == eventBase_ + RRNotify) {
            const auto& notify = reinterpret_cast<const XRRNotifyEvent&>(event);
            if (notify.subtype == RRNotify_CrtcChange) changed = true;
            // Only an OutputChange event carries a connection state, so other events go no further
            // than here.
            if (notify.subtype != RRNotify_OutputChange) continue;
            const auto& change = reinterpret_cast<const XRROutputChangeNotifyEvent&>(event);
            changed = true;
            int& known = connections_[change.output];
            if (known != change.connection) {
                connected |= change.connection == RR_Connected;
                disconnected |= change.connection == RR_Disconnected;
            }
            // Stored every time, so the next event for this output is compared with this state.
            known = change.connection;
        }
    }
    // Each signal is emitted at most once per drain however many events arrived; connection
    // notices come before ConfigurationChanged.
    if (connected) emit OutputConnected();
    if (disconnected) emit OutputDisconnected();
    if (changed) emit ConfigurationChanged();
}
