/*
 * Declares the Player adaptor, whose Q_PROPERTY list, public slots and signal Qt D-Bus exports as
 * the org.mpris.MediaPlayer2.Player interface on its parent's object. Mpris2Service creates it as
 * a child of the exported object and keeps a pointer to it so it can call AnnounceSeek.
 */
#pragma once

#include "platform/desktop/PlayerRemote.h"
#include "platform/dshow/GraphInterfaces.h"

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QVariantMap>

// org.mpris.MediaPlayer2.Player: transport, position and volume, read from and forwarded to the
// remote.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
    Q_PROPERTY(double Rate READ Rate WRITE SetRate)
    Q_PROPERTY(double MinimumRate READ MinimumRate)
    Q_PROPERTY(double MaximumRate READ MaximumRate)
    Q_PROPERTY(QVariantMap Metadata READ Metadata)
    Q_PROPERTY(double Volume READ Volume WRITE SetVolume)
    Q_PROPERTY(qlonglong Position READ Position)
    Q_PROPERTY(bool CanGoNext READ CanGoNext)
    Q_PROPERTY(bool CanGoPrevious READ CanGoPrevious)
    Q_PROPERTY(bool CanPlay READ CanPlay)
    Q_PROPERTY(bool CanPause READ CanPause)
    Q_PROPERTY(bool CanSeek READ CanSeek)
    Q_PROPERTY(bool CanControl READ CanControl)

public:
    MprisPlayerAdaptor(QObject* parent, PlayerRemote& remote);

    QString PlaybackStatus() const;
    double Rate() const;
    // Clamped to the player's speeds; 0 pauses.
    void SetRate(double rate);
    // These are the same bounds SetRate clamps to, so clients can learn the accepted range before
    // writing Rate.
    double MinimumRate() const { return kMinimumPlaybackRate; }
    double MaximumRate() const { return kMaximumPlaybackRate; }
    QVariantMap Metadata() const;
    double Volume() const;
    void SetVolume(double volume);
    // In microseconds and read only; clients move it through Seek and SetPosition, and it is not
    // among the properties Changed announces.
    qlonglong Position() const;
    bool CanGoNext() const;
    bool CanGoPrevious() const;
    bool CanPlay() const;
    bool CanPause() const;
    bool CanSeek() const;
    // Constant true, so clients treat the player as controllable whatever the remote's state.
    bool CanControl() const { return true; }

    // Sends Seeked with the remote's position.
    void AnnounceSeek();

public slots:
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    // The offset is in microseconds relative to the current position.
    void Seek(qlonglong offsetUs);
    // The position is absolute, in microseconds; it is honoured only when trackId matches
    // MprisTrackPath of the current track.
    void SetPosition(const QDBusObjectPath& trackId, qlonglong positionUs);
    void OpenUri(const QString& uri);

signals:
    // Qt D-Bus relays this signal from the adaptor as the interface's Seeked signal on the
    // parent's path.
    void Seeked(qlonglong positionUs);

private:
    // Not owned; the remote must outlive the adaptor.
    PlayerRemote& remote_;
};
