/*
 * Keeps the last 4-pixel cell and a deadline; Moved and Wake push the deadline kRestMs past the
 * injected clock, and Rested compares the clock against it.
 */
#include "ui/main/PointerRest.h"

#include <chrono>

PointerRest::PointerRest(Clock clock) : clock_(std::move(clock)) {}

bool PointerRest::Moved(QPoint position)
{
    const int x = position.x() / 4, y = position.y() / 4;  // toward zero, as the cells are counted
    if (x == lastX && y == lastY) return false;
    lastX = x;
    lastY = y;
    Wake();
    return true;
}

void PointerRest::Wake() { lastmousemove = clock_() + kRestMs; }

bool PointerRest::Rested() const { return clock_() > lastmousemove; }

int64_t PointerRest::SteadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
