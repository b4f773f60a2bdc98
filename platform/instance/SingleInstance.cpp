#include "platform/instance/SingleInstance.h"

#include "platform/instance/CommandLineRecord.h"
#include "platform/instance/InstancePaths.h"
#include "platform/instance/PeerUid.h"
#include "platform/instance/SendCommandLine.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <unistd.h>

namespace {

// How long a later process waits for the first to take its record.
constexpr int kReadWaitMs = 3000;
// Between tries while the lock holder is not listening yet.
constexpr int kRetryMs = 50;

}  // namespace

SingleInstance::Outcome SingleInstance::Claim(const QString& name, const QStringList& arguments,
                                              std::unique_ptr<SingleInstance>* first)
{
    const QString lockPath = InstanceLockPath(name);
    const QString socketPath = InstanceSocketPath(name);
    if (lockPath.isEmpty()) {
        qWarning("Orbisk: no private folder for the single-instance lock; this player runs on its own");
        first->reset(new SingleInstance(std::nullopt, {}));
        return Outcome::First;
    }
    const QDeadlineTimer readBy(kReadWaitMs);
    // The lock decides who is first; the socket is tried only while someone holds it, and the
    // lock is tried again each round, so a holder that ends meanwhile is replaced, not called.
    for (;;) {
        if (auto lock = LockFile::TryLock(lockPath)) {
            first->reset(new SingleInstance(std::move(*lock), socketPath));
            return Outcome::First;
        }
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(static_cast<int>(readBy.remainingTime()))) {
            if (PeerUid(socket.socketDescriptor()) != getuid()) {
                qWarning("Orbisk: %s is served by another user; this player runs on its own", qPrintable(socketPath));
                first->reset(new SingleInstance(std::nullopt, {}));
                return Outcome::First;
            }
            SendCommandLine(socket, arguments, readBy);
            return Outcome::Forwarded;
        }
        if (readBy.hasExpired()) return Outcome::Forwarded;
        QThread::msleep(kRetryMs);
    }
}

SingleInstance::SingleInstance(std::optional<LockFile> lock, const QString& socketPath)
    : lock_(std::move(lock)), server_(new QLocalServer(this))
{
    if (socketPath.isEmpty()) return;
    // Whatever socket file exists belongs to a process that no longer holds the lock.
    QLocalServer::removeServer(socketPath);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(socketPath))
        qWarning("Orbisk: cannot listen on %s: %s", qPrintable(socketPath), qPrintable(server_->errorString()));
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::Accept);
}

SingleInstance::~SingleInstance() = default;

void SingleInstance::Accept()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // A peer sending more than a record cannot make the buffer grow past it.
        socket->setReadBufferSize(kMaxCommandLineRecordBytes + 1);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        Read(socket);  // the record may have come with the connection
    }
}

void SingleInstance::Read(QLocalSocket* socket)
{
    const auto record = ReadCommandLineRecord(*socket);
    if (!record) return;
    // From here the socket is ours alone: a handler running its own event loop must not see it
    // read again or deleted under this call.
    socket->disconnect(this);
    socket->disconnect(socket);
    socket->write(&kRecordReceived, 1);
    socket->flush();
    if (record->tag == kCommandLineTag) emit CommandLineReceived(record->arguments);
    socket->write(&kRecordApplied, 1);
    socket->flush();
    socket->disconnectFromServer();
    socket->deleteLater();
}
