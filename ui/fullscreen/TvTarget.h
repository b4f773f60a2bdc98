#pragma once
// Which monitor TV output goes to: the other one than the window's. Monitors are numbered as the
// desktop lists them.
#include <QList>
#include <QPoint>
#include <QRect>

// The monitor containing `point`, else the one nearest to it; -1 for no monitors.
int NearestMonitor(const QList<QRect>& monitors, QPoint point);

// Monitor 1 when the window's top-left corner is nearest to monitor 0, otherwise monitor 0; -1
// with fewer than two monitors.
int TvTargetMonitor(const QList<QRect>& monitors, QPoint windowTopLeft);
