#pragma once
// The later process's half of the handshake, blocking on the caller's thread.
#include <QDeadlineTimer>
#include <QStringList>

class QLocalSocket;

// Writes the command-line record to a connected socket and returns once the first process has
// applied it. It gives up when the first has not read the record by `readBy` (a hung first),
// has not applied it some seconds later, and when the connection ends before the answer (the
// first ended meanwhile).
void SendCommandLine(QLocalSocket& socket, const QStringList& arguments, QDeadlineTimer readBy);
