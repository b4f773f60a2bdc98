#pragma once
// The monitors of the tests' private Xvfb, made as RandR monitors over its one wide screen. The
// first monitor holds the server's output and is the primary one.
#include <QList>
#include <QRect>

// Replaces the server's monitors by `bounds`; returns at once (Qt learns of it by its events).
void SetMonitors(const QList<QRect>& bounds);
// Until Qt's screens are exactly `bounds` (in any order); whether they became so.
bool WaitForMonitors(const QList<QRect>& bounds, int timeoutMs = 5000);
// SetMonitors, then WaitForMonitors.
bool UseMonitors(const QList<QRect>& bounds);

// `count` monitors of 1920 x 1080 side by side.
QList<QRect> MonitorsInARow(int count);
