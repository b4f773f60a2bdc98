#pragma once

#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QStringList>

// Stand-ins for the session's screen saver and for systemd-logind, noting the calls they get.

class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    static constexpr uint kCookie = 4711;
    QStringList calls;

public slots:
    uint Inhibit(const QString& application, const QString& reason);
    void UnInhibit(uint cookie);
};

// Answers Inhibit with the write end of a pipe; the lock is held while that end is open anywhere.
class FakeLogin : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    ~FakeLogin() override;
    QStringList calls;

    // The lock's other end saw its last holder close it.
    bool LockReleased() const;

public slots:
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why, const QString& mode);

private:
    int readEnd_ = -1;
};
