/*
 * Chooses the TV output monitor from the monitors' rectangles. The window's corner is matched to
 * its nearest monitor by squared distance to each rectangle. TV output then takes monitor 1 or 0,
 * whichever that nearest monitor is not.
 */
#include "ui/fullscreen/TvTarget.h"

#include <algorithm>
#include <limits>

namespace {

long long DistanceSquared(const QRect& monitor, QPoint point)
{
    // The distance is zero inside, because QRect's right and bottom are the last pixels it
    // contains. From (-10, 5) to a monitor spanning (0,0)-(1919,1079), dx is 10 and dy is 0,
    // giving 100.
    const long long dx = point.x() < monitor.left()    ? monitor.left() - point.x()
                         : point.x() > monitor.right() ? point.x() - monitor.right()
                                                       : 0;
    const long long dy = point.y() < monitor.top()      ? monitor.top() - point.y()
                         : point.y() > monitor.bottom() ? point.y() - monitor.bottom()
                                                        : 0;
    return dx * dx + dy * dy;
}

}  // namespace

int NearestMonitor(const QList<QRect>& monitors, QPoint point)
{
    int nearest = -1;
    long long best = std::numeric_limits<long long>::max();
    for (int i = 0; i < monitors.size(); ++i) {
        const long long distance = DistanceSquared(monitors[i], point);
        // Strict less-than, so a tie keeps the earlier monitor.
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

int TvTargetMonitor(const QList<QRect>& monitors, QPoint windowTopLeft)
{
    if (monitors.size() < 2) return -1;
    // Only monitors 0 and 1 are ever chosen. With three monitors, a window nearest monitor 2 sends
    // TV output to monitor 0.
    return NearestMonitor(monitors, windowTopLeft) == 0 ? 1 : 0;
}
