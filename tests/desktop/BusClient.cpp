/*
 * Gives tests a session-bus connection of their own, through which they call the service under
 * test, read its properties and record its PropertiesChanged and Seeked signals. Call builds a
 * method call, sends it without blocking and runs the event loop through SpinUntil until the reply
 * arrives, because the service answers on this same thread. Get wraps Call around the Properties
 * interface's Get method. Listen subscribes to both signals on a path and waits for a round trip
 * to the bus. After that, the slots append each signal to propertiesChanges or seeks for tests to
 * inspect.
 */
#include "tests/desktop/BusClient.h"

#include "tests/desktop/EventWait.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>

namespace {
// Every BusClient connects under this one name, and destroying any instance disconnects it. So two
// clients alive at once share a single connection.
const QString kName = QStringLiteral("orbisk-test-client");
}

BusClient::BusClient() : connection_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, kName)) {}

BusClient::~BusClient() { QDBusConnection::disconnectFromBus(kName); }

QDBusMessage BusClient::Call(const QString& service, const QString& path, const QString& interface,
                             const QString& method, const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    QDBusPendingCall call = connection_.asyncCall(message);
    // A blocking call would not run the event loop, so a service on this thread could never
    // answer. Spinning lets it answer.
    SpinUntil([&] { return call.isFinished(); });
    return call.reply();
}

QVariant BusClient::Get(const QString& service, const QString& interface, const QString& property)
{
    const QDBusMessage reply =
        Call(service, QStringLiteral("/org/mpris/MediaPlayer2"), QStringLiteral("org.freedesktop.DBus.Properties"),
             QStringLiteral("Get"), {interface, property});
    // An error reply, or a reply without arguments, yields an invalid QVariant, which then fails
    // any comparison with an expected value.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    // Get's one out-argument is a variant, so the value is unwrapped from its QDBusVariant.
    return reply.arguments().first().value<QDBusVariant>().variant();
}

void BusClient::Listen(const QString& path)
{
    connection_.connect(QString(), path, QStringLiteral("org.freedesktop.DBus.Properties"),
                        QStringLiteral("PropertiesChanged"), this,
                        SLOT(OnPropertiesChanged(QString, QVariantMap, QStringList)));
    connection_.connect(QString(), path, QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("Seeked"),
                        this, SLOT(OnSeeked(qlonglong)));
    // The match rules go to the bus without waiting; a call answered after them proves the bus
    // has them, so no signal sent from now on is missed.
    connection_.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                    QStringLiteral("/org/freedesktop/DBus"),
                                                    QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
}

void BusClient::OnPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&)
{
    propertiesChanges.append({interface, changed});
}

void BusClient::OnSeeked(qlonglong positionUs) { seeks.append(positionUs); }
