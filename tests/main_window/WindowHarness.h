#pragma once
// Waiting for what a window or the engine does next, and the media fixtures.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include <cstdlib>
#include <functional>

inline QString Fixture(const char* name) { return QString(std::getenv("ORBISK_FIXTURES")) + "/" + name; }

inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 8000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

inline void Pump(int ms)
{
    PumpUntil([] { return false; }, ms);
}
