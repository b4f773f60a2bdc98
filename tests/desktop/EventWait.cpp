#include "tests/desktop/EventWait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

bool SpinUntil(const std::function<bool()>& done)
{
    const QDeadlineTimer deadline(20'000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Answers on the bus and the X connection arrive on other threads without waking us.
        QThread::msleep(1);
    }
    return done();
}
