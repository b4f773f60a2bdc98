/*
 * Declares the root adaptor, whose Q_PROPERTY list and slots Qt D-Bus exports on the parent
 * object. Mpris2Service creates it as a child and keeps no pointer to it.
 */
#pragma once

#include "platform/desktop/PlayerRemote.h"

#include <QDBusAbstractAdaptor>
#include <QStringList>

// org.mpris.MediaPlayer2: the application as a whole.
class MprisRootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ CanQuit)
    Q_PROPERTY(bool CanRaise READ CanRaise)
    Q_PROPERTY(bool HasTrackList READ HasTrackList)
    Q_PROPERTY(QString Identity READ Identity)
    Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)

public:
    MprisRootAdaptor(QObject* parent, PlayerRemote& remote);

    // Constant true, because Quit and Raise always go straight to the remote.
    bool CanQuit() const { return true; }
    bool CanRaise() const { return true; }
    // No TrackList interface is exported, so this stays false.
    bool HasTrackList() const { return false; }
    QString Identity() const;
    QString DesktopEntry() const;
    QStringList SupportedUriSchemes() const;
    QStringList SupportedMimeTypes() const;

public slots:
    void Raise();
    void Quit();

private:
    // Not owned; the remote must outlive the adaptor.
    PlayerRemote& remote_;
};
