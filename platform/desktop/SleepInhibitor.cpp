/*
 * Asks the session screen saver and logind to hold off blanking and sleep as soon as it is built,
 * without blocking, and keeps both pending replies as members. The destructor undoes only the
 * screen saver request explicitly, by sending its cookie back; the logind lock ends when the
 * member holding its reply is destroyed.
 */
#include "platform/desktop/SleepInhibitor.h"

#include <QDBusMessage>

namespace {

const QString kScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kWho = QStringLiteral("Orbisk");

}  // namespace

SleepInhibitor::SleepInhibitor(const QString& reason, const QDBusConnection& session, const QDBusConnection& system)
    : session_(session)
{
    QDBusMessage inhibit = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath, kScreenSaverService,
                                                          QStringLiteral("Inhibit"));
    // Inhibit takes the application name and the reason; its uint reply is the cookie that
    // UnInhibit needs later.
    inhibit << kWho << reason;
    screenSaver_ = session_.asyncCall(inhibit);

    QDBusMessage lock = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    // logind's Inhibit takes what, who, why and mode; in "block" mode idle and sleep are held off
    // until the returned descriptor is closed.
    lock << QStringLiteral("idle:sleep") << kWho << reason << QStringLiteral("block");
    sleepLock_ = system.asyncCall(lock);
}

SleepInhibitor::~SleepInhibitor()
{
    // An answer still on its way would leave the screen saver inhibited for good.
    screenSaver_.waitForFinished();
    // A failed call or an absent service gives no cookie, so there is nothing to undo.
    if (!screenSaver_.isValid()) return;
    QDBusMessage uninhibit = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath, kScreenSaverService,
                                                            QStringLiteral("UnInhibit"));
    uninhibit << screenSaver_.value();
    // Sent without waiting for an answer, so destruction does not block on the screen saver.
    session_.send(uninhibit);
}
