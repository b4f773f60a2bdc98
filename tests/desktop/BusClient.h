#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// The test's side of the bus: a connection of its own, so that calls and signals really travel
// through the bus daemon to the service under test on the default session connection.
class BusClient : public QObject {
    Q_OBJECT

public:
    BusClient();
    ~BusClient() override;

    QDBusConnection& Connection() { return connection_; }

    // Calls and runs the event loop (the service answers on this thread) until the reply.
    QDBusMessage Call(const QString& service, const QString& path, const QString& interface, const QString& method,
                      const QVariantList& arguments = {});
    QVariant Get(const QString& service, const QString& interface, const QString& property);

    // Starts noting the signals of the MPRIS object.
    void Listen(const QString& path);

    struct PropertiesChange {
        QString interface;
        QVariantMap changed;
    };
    QList<PropertiesChange> propertiesChanges;
    QList<qlonglong> seeks;

private slots:
    void OnPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);
    void OnSeeked(qlonglong positionUs);

private:
    QDBusConnection connection_;
};
