#include "platform/instance/SendCommandLine.h"

#include "platform/instance/CommandLineRecord.h"

#include <QLocalSocket>

namespace {

int Remaining(QDeadlineTimer deadline)
{
    return deadline.isForever() ? -1 : static_cast<int>(deadline.remainingTime());
}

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
    // Applying may take as long as the first needs (a dialog, say), as long as it is alive.
    if (!WaitForAnswers(socket, 1, readBy)) return;
    WaitForAnswers(socket, 2, QDeadlineTimer::Forever);
}
