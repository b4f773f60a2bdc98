#pragma once

#include "platform/desktop/PlayerRemote.h"

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

class MprisPlayerAdaptor;

// The player as an MPRIS2 media player on the session bus: desktop shells, panels and media-key
// daemons control it through the remote. Made on the GUI thread, whose event loop then carries
// every call to the remote.
class Mpris2Service : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kObjectPath = "/org/mpris/MediaPlayer2";
    static constexpr const char* kBusName = "org.mpris.MediaPlayer2.orbisk";

    explicit Mpris2Service(PlayerRemote& remote, const QDBusConnection& bus = QDBusConnection::sessionBus(),
                           QObject* parent = nullptr);
    ~Mpris2Service() override;

    // Exports the object and takes kBusName, or kBusName + ".instance<pid>" when another player
    // holds it. False when there is no bus or neither name could be had; the player runs on.
    bool Start();

    // The name taken by Start; empty before or when it failed.
    QString BusName() const { return busName_; }

    // The remote's state changed: announces the properties that differ since the last call.
    void Changed();

    // The player jumped to another position on its own (seek bar, keys).
    void Seeked();

private:
    PlayerRemote& remote_;
    QDBusConnection bus_;
    MprisPlayerAdaptor* player_;
    QString busName_;
    QVariantMap announced_;
};
