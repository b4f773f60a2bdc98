#include "platform/instance/SendCommandLine.h"

#include "platform/instance/CommandLineRecord.h"

#include <QLocalSocket>

namespace {

// How long the later process waits for the first to apply a record it took. Applying is quick;
// past this the later process ends anyway, so a first that never answers cannot hold it.
constexpr int kApplyWaitMs = 10000;

int Remaining(QDeadlineTimer deadline) { return static_cast<int>(deadline.remainingTime()); }

// Waits until `count` answer bytes came; false when the deadline passed or the connection ended.
bool WaitForAnswers(QLocalSocket& socket, qint64 count, QDeadlineTimer deadline)
{
    while (socket.bytesAvailable() < count) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(Remaining(deadline))) return false;
    }
    return true;
}

}  // namespace

void SendCommandLine(QLocalSocket& socket, const QStringList& arguments, QDeadlineTimer readBy)
{
    socket.write(EncodeCommandLineRecord(kCommandLineTag, arguments));
    while (socket.bytesToWrite() > 0) {
        if (readBy.hasExpired() || !socket.waitForBytesWritten(Remaining(readBy))) return;
    }
    if (!WaitForAnswers(socket, 1, readBy)) return;
    WaitForAnswers(socket, 2, QDeadlineTimer(kApplyWaitMs));
}
