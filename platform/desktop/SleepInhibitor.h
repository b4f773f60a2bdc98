#pragma once

#include <QDBusConnection>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QString>

// Keeps the screen from blanking and the machine from sleeping while it lives (the player runs):
// the session's org.freedesktop.ScreenSaver and systemd-logind's idle:sleep block lock. Both are
// asked without waiting; a missing bus or service only means no inhibition.
class SleepInhibitor {
public:
    explicit SleepInhibitor(const QString& reason, const QDBusConnection& session = QDBusConnection::sessionBus(),
                            const QDBusConnection& system = QDBusConnection::systemBus());
    ~SleepInhibitor();

    SleepInhibitor(const SleepInhibitor&) = delete;
    SleepInhibitor& operator=(const SleepInhibitor&) = delete;

    // The screen saver answered with a cookie.
    bool ScreenSaverInhibited() const { return screenSaver_.isValid(); }
    // logind answered with the lock's descriptor.
    bool SleepInhibited() const { return sleepLock_.isValid(); }
    // Both requests have their answers, good or bad.
    bool Answered() const { return screenSaver_.isFinished() && sleepLock_.isFinished(); }

private:
    QDBusConnection session_;
    QDBusPendingReply<uint> screenSaver_;
    // The reply holds the lock's descriptor open; releasing the reply closes it and ends the lock.
    QDBusPendingReply<QDBusUnixFileDescriptor> sleepLock_;
};
