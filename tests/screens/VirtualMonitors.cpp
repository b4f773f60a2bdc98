/*
 * Replaces the X server's RandR monitor list with given rectangles and waits until Qt reports the
 * same screen geometries. SetMonitors talks to the server through its own Xlib connection and
 * knows nothing of Qt; WaitForMonitors only watches Qt's screen list, so the two meet through the
 * server's events. UseMonitors joins them in that order, and MonitorsInARow builds the common
 * input of equal 1920 x 1080 rectangles laid left to right.
 */
#include "tests/screens/VirtualMonitors.h"

#include "tests/main_window/WindowHarness.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <string>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

void SetMonitors(const QList<QRect>& bounds)
{
    // A separate connection, closed before returning, so nothing here depends on Qt's own link to
    // the server; with no display reachable nothing changes.
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    const Window root = DefaultRootWindow(display);
    int count = 0;
    if (XRRMonitorInfo* monitors = XRRGetMonitors(display, root, False, &count)) {
        // Every existing monitor is deleted first, so the result is exactly `bounds` rather than
        // those monitors plus new ones.
        for (int i = 0; i < count; ++i) XRRDeleteMonitor(display, root, monitors[i].name);
        XRRFreeMonitors(monitors);
    }
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    for (int i = 0; i < bounds.size(); ++i) {
        // Only the first monitor is tied to an output, and only when the server reports at least
        // one output to take.
        const bool first = i == 0 && resources && resources->noutput > 0;
        XRRMonitorInfo* monitor = XRRAllocateMonitor(display, first ? 1 : 0);
        monitor->name = XInternAtom(display, ("ORBISK-" + std::to_string(i)).c_str(), False);
        monitor->primary = i == 0;
        monitor->automatic = False;
        monitor->x = bounds[i].x();
        monitor->y = bounds[i].y();
        monitor->width = bounds[i].width();
        monitor->height = bounds[i].height();
        // Physical size from pixels at 96 dots per inch, e.g. 1920 * 254 / 960 = 508 mm.
        monitor->mwidth = bounds[i].width() * 254 / 960;  // 96 dots per inch
        monitor->mheight = bounds[i].height() * 254 / 960;
        if (first) monitor->outputs[0] = resources->outputs[0];
        XRRSetMonitor(display, root, monitor);
        XFree(monitor);
    }
    if (resources) XRRFreeScreenResources(resources);
    // Flushes the queued requests and waits for the server to handle them before the connection
    // closes.
    XSync(display, False);
    XCloseDisplay(display);
}

bool WaitForMonitors(const QList<QRect>& bounds, int timeoutMs)
{
    // Comparison ignores order: both lists are sorted by left edge before being compared.
    const auto sorted = [](QList<QRect> list) {
        std::sort(list.begin(), list.end(), [](const QRect& a, const QRect& b) { return a.x() < b.x(); });
        return list;
    };
    const QList<QRect> wanted = sorted(bounds);
    return PumpUntil(
        [&] {
            QList<QRect> now;
            // Qt's screens are read afresh on each call, so the check sees whatever Qt has learned
            // from the server since the last call.
            for (const QScreen* screen : QGuiApplication::screens()) now << screen->geometry();
            return sorted(now) == wanted;
        },
        timeoutMs);
}

bool UseMonitors(const QList<QRect>& bounds)
{
    SetMonitors(bounds);
    return WaitForMonitors(bounds);
}

QList<QRect> MonitorsInARow(int count)
{
    QList<QRect> row;
    // Each monitor starts where the last one ends, e.g. count 3 gives x = 0, 1920 and 3840; a
    // count of zero or less gives an empty list.
    for (int i = 0; i < count; ++i) row << QRect(i * 1920, 0, 1920, 1080);
    return row;
}
