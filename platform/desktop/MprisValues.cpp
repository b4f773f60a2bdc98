/*
 * Turns the remote's state into MPRIS values: a status name, a track object path, a metadata map
 * and the map of properties whose changes get announced. MprisTrackPath feeds both the metadata
 * and the check in SetPosition, so the id a client reads back is the one it must send.
 */
#include "platform/desktop/MprisValues.h"

#include <QFile>
#include <QFileInfo>

namespace {

// xesam:url is a URI: a local path becomes a file:// one with every byte of the path's own
// encoding outside the unreserved characters and "/" percent-encoded ("[" and "]" too).
QString UriOf(const QString& location)
{
    if (location.contains(QLatin1String("://"))) return location;
    // A relative path resolves against the current directory before it is encoded.
    const QByteArray path = QFile::encodeName(QFileInfo(location).absoluteFilePath());
    return QStringLiteral("file://") + QString::fromLatin1(path.toPercentEncoding("/"));
}

}  // namespace

QString MprisStatusName(PlaybackStatus status)
{
    switch (status) {
    case PlaybackStatus::Playing: return QStringLiteral("Playing");
    case PlaybackStatus::Paused: return QStringLiteral("Paused");
    case PlaybackStatus::Stopped: break;
    }
    // Stopped, and any value outside the listed cases, ends up here.
    return QStringLiteral("Stopped");
}

QDBusObjectPath MprisTrackPath(const PlayerTrack& track)
{
    // An empty url means no track, reported under the reserved NoTrack path.
    if (track.url.isEmpty()) return QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
    // Track id 7 gives /org/orbisk/Track/7.
    return QDBusObjectPath(QStringLiteral("/org/orbisk/Track/%1").arg(track.id));
}

QVariantMap MprisMetadata(const PlayerTrack& track)
{
    QVariantMap metadata{{QStringLiteral("mpris:trackid"), QVariant::fromValue(MprisTrackPath(track))}};
    // With no track, the map holds only mpris:trackid.
    if (track.url.isEmpty()) return metadata;
    metadata.insert(QStringLiteral("xesam:url"), UriOf(track.url));
    if (!track.title.isEmpty()) metadata.insert(QStringLiteral("xesam:title"), track.title);
    if (!track.artist.isEmpty()) metadata.insert(QStringLiteral("xesam:artist"), QStringList{track.artist});
    if (!track.album.isEmpty()) metadata.insert(QStringLiteral("xesam:album"), track.album);
    if (!track.artUrl.isEmpty()) metadata.insert(QStringLiteral("mpris:artUrl"), track.artUrl);
    // A length of zero or less is left out rather than sent.
    if (track.lengthUs > 0) metadata.insert(QStringLiteral("mpris:length"), qlonglong(track.lengthUs));
    return metadata;
}

QVariantMap MprisChangingProperties(const PlayerState& state)
{
    // Position is absent, so Changed never announces it; clients learn of jumps from Seeked.
    return {
        {QStringLiteral("PlaybackStatus"), MprisStatusName(state.status)},
        {QStringLiteral("Metadata"), MprisMetadata(state.track)},
        {QStringLiteral("Volume"), state.volume},
        {QStringLiteral("Rate"), state.rate},
        {QStringLiteral("CanSeek"), state.canSeek},
        {QStringLiteral("CanPlay"), state.canPlay},
        {QStringLiteral("CanPause"), state.canPause},
        {QStringLiteral("CanGoNext"), state.canGoNext},
        {QStringLiteral("CanGoPrevious"), state.canGoPrevious},
    };
}
