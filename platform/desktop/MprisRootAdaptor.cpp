/*
 * Answers the root MPRIS interface with fixed values: the display name, the desktop entry id, and
 * the URI schemes and MIME types it advertises. Raise and Quit are forwarded to the remote.
 */
#include "platform/desktop/MprisRootAdaptor.h"

#include "platform/desktop/ApplicationId.h"

MprisRootAdaptor::MprisRootAdaptor(QObject* parent, PlayerRemote& remote)
    : QDBusAbstractAdaptor(parent), remote_(remote)
{
}

QString MprisRootAdaptor::Identity() const { return QStringLiteral("Orbisk"); }

// This is the bare id with no .desktop suffix, naming the entry whose name and icon the desktop
// shows for the player.
QString MprisRootAdaptor::DesktopEntry() const { return QString::fromLatin1(kApplicationId); }

QStringList MprisRootAdaptor::SupportedUriSchemes() const
{
    // These are only the schemes advertised to clients; OpenUri forwards any uri to the remote
    // regardless.
    return {QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("rtmp"),
            QStringLiteral("rtsp")};
}

QStringList MprisRootAdaptor::SupportedMimeTypes() const
{
    return {QStringLiteral("video/mp4"),  QStringLiteral("video/x-matroska"),
            QStringLiteral("video/webm"), QStringLiteral("video/x-msvideo"),
            QStringLiteral("video/mpeg"), QStringLiteral("video/quicktime"),
            QStringLiteral("audio/mpeg"), QStringLiteral("audio/flac"),
            QStringLiteral("audio/ogg"),  QStringLiteral("audio/x-wav"),
            QStringLiteral("audio/mp4"),  QStringLiteral("application/vnd.apple.mpegurl")};
}

void MprisRootAdaptor::Raise() { remote_.Raise(); }

void MprisRootAdaptor::Quit() { remote_.Quit(); }
