/*
 * Publishes the player on the bus. The constructor attaches both MPRIS adaptors as children, Start
 * exports them and claims a name, and Changed and Seeked then turn the remote's state into
 * signals. announced_ holds the values last sent, so only differences go out. Nothing is sent, and
 * the destructor releases nothing, unless Start took a name.
 */
#include "platform/desktop/Mpris2Service.h"

#include "platform/desktop/MprisPlayerAdaptor.h"
#include "platform/desktop/MprisRootAdaptor.h"
#include "platform/desktop/MprisValues.h"

#include <QCoreApplication>
#include <QDBusMessage>

Mpris2Service::Mpris2Service(PlayerRemote& remote, const QDBusConnection& bus, QObject* parent)
    : QObject(parent), remote_(remote), bus_(bus), player_(new MprisPlayerAdaptor(this, remote))
{
    // Owned through its Qt parent; ExportAdaptors in Start publishes it along with player_.
    new MprisRootAdaptor(this, remote);
}

Mpris2Service::~Mpris2Service()
{
    if (busName_.isEmpty()) return;
    bus_.unregisterService(busName_);
    bus_.unregisterObject(QString::fromLatin1(kObjectPath));
}

bool Mpris2Service::Start()
{
    if (!bus_.isConnected()) return false;
    const QString path = QString::fromLatin1(kObjectPath);
    if (!bus_.registerObject(path, this, QDBusConnection::ExportAdaptors)) return false;
    const QString name = QString::fromLatin1(kBusName);
    // With pid 4242 the fallback is kBusName + ".instance4242".
    const QString instance = name + QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid());
    for (const QString& candidate : {name, instance}) {
        if (bus_.registerService(candidate)) {
            busName_ = candidate;
            // Seeds the baseline, so the first Changed reports only what moved after the name was
            // taken.
            announced_ = MprisChangingProperties(remote_.State());
            return true;
        }
    }
    // With no name taken, no object is left exported.
    bus_.unregisterObject(path);
    return false;
}

void Mpris2Service::Changed()
{
    if (busName_.isEmpty()) return;
    const QVariantMap now = MprisChangingProperties(remote_.State());
    QVariantMap changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        // Compares key by key: if only Volume moved from 0.5 to 0.6, the signal carries that
        // single key.
        if (announced_.value(it.key()) != it.value()) changed.insert(it.key(), it.value());
    }
    announced_ = now;
    if (changed.isEmpty()) return;
    QDBusMessage signal =
        QDBusMessage::createSignal(QString::fromLatin1(kObjectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    // The arguments are the interface, the changed values and an empty list of invalidated
    // properties.
    signal << QStringLiteral("org.mpris.MediaPlayer2.Player") << changed << QStringList();
    bus_.send(signal);
}

void Mpris2Service::Seeked()
{
    if (!busName_.isEmpty()) player_->AnnounceSeek();
}
