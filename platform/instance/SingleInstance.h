#pragma once
// One player per executable and user. The first process holds a lock file and listens on a local
// socket; a later one hands it its command line and ends.
#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

#include "platform/instance/LockFile.h"

class QLocalServer;
class QLocalSocket;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Outcome { First, Forwarded };

    // `name` is normally ExecutableName() (InstancePaths.h); `arguments` the process's own, program
    // path first. First: this process took the lock and listens; *first receives the instance,
    // which lives on the calling thread. Forwarded: another process holds the lock; the arguments
    // were sent and Claim returned after that process applied them, or they were lost because it
    // did not read them within a few seconds (not yet listening, or hung). A lock left by a
    // process that ended is taken over, as is the socket file it left. Without a private folder
    // for them (InstancePaths.h), or when another user's process answers on the socket, this
    // process is First but alone: it neither locks nor listens.
    static Outcome Claim(const QString& name, const QStringList& arguments, std::unique_ptr<SingleInstance>* first);

    ~SingleInstance() override;

signals:
    // A later process's arguments, program path first, on the thread that called Claim. The
    // sender waits until the receivers returned, so they apply it right away; they must not
    // destroy this object (deleteLater is fine).
    void CommandLineReceived(QStringList arguments);

private:
    // Listens on socketPath unless it is empty.
    SingleInstance(std::optional<LockFile> lock, const QString& socketPath);
    void Accept();
    void Read(QLocalSocket* socket);

    std::optional<LockFile> lock_;
    QLocalServer* server_;
};
