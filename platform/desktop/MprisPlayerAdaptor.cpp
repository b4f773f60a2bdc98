/*
 * Implements the Player interface by reading each property from a fresh remote_.State() and
 * forwarding each method to the remote, after range checks on the values a client can write. Seek
 * and SetPosition emit Seeked afterwards, carrying the position the remote reports once the
 * request was passed on.
 */
#include "platform/desktop/MprisPlayerAdaptor.h"

#include "platform/desktop/MprisValues.h"

#include <algorithm>
#include <cmath>

MprisPlayerAdaptor::MprisPlayerAdaptor(QObject* parent, PlayerRemote& remote)
    : QDBusAbstractAdaptor(parent), remote_(remote)
{
}

QString MprisPlayerAdaptor::PlaybackStatus() const { return MprisStatusName(remote_.State().status); }

QVariantMap MprisPlayerAdaptor::Metadata() const { return MprisMetadata(remote_.State().track); }

double MprisPlayerAdaptor::Volume() const { return remote_.State().volume; }

void MprisPlayerAdaptor::SetVolume(double volume)
{
    if (!std::isfinite(volume)) return;  // no volume at all: nothing to set
    // A finite value is clamped to 0..1, so 1.7 sets 1.0 and -0.2 sets 0.0.
    remote_.SetVolume(std::clamp(volume, 0.0, 1.0));
}

double MprisPlayerAdaptor::Rate() const { return remote_.State().rate; }

void MprisPlayerAdaptor::SetRate(double rate)
{
    if (rate == 0) return remote_.Pause();  // as the interface asks of a player told to stop moving
    // Infinity, NaN and negative (reverse) rates are dropped; any other value is clamped to the
    // player's speed range.
    if (!std::isfinite(rate) || rate < 0) return;
    remote_.SetRate(std::clamp(rate, kMinimumPlaybackRate, kMaximumPlaybackRate));
}

qlonglong MprisPlayerAdaptor::Position() const { return remote_.State().positionUs; }

bool MprisPlayerAdaptor::CanGoNext() const { return remote_.State().canGoNext; }

bool MprisPlayerAdaptor::CanGoPrevious() const { return remote_.State().canGoPrevious; }

bool MprisPlayerAdaptor::CanPlay() const { return remote_.State().canPlay; }

bool MprisPlayerAdaptor::CanPause() const { return remote_.State().canPause; }

bool MprisPlayerAdaptor::CanSeek() const { return remote_.State().canSeek; }

void MprisPlayerAdaptor::Next() { remote_.Next(); }

void MprisPlayerAdaptor::Previous() { remote_.Previous(); }

void MprisPlayerAdaptor::Pause() { remote_.Pause(); }

void MprisPlayerAdaptor::PlayPause() { remote_.PlayPause(); }

void MprisPlayerAdaptor::Stop() { remote_.Stop(); }

void MprisPlayerAdaptor::Play() { remote_.Play(); }

void MprisPlayerAdaptor::Seek(qlonglong offsetUs)
{
    // The offset is relative and goes to the remote unchanged, negative included; the Seeked that
    // follows reports the resulting absolute position.
    remote_.Seek(offsetUs);
    AnnounceSeek();
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& trackId, qlonglong positionUs)
{
    // A request meant for a track no longer playing, or outside the medium, is stale: ignored.
    const PlayerTrack track = remote_.State().track;
    // For a track with lengthUs 60000000, a request for 60000000 is accepted, while 60000001 or -1
    // is dropped, as is any path naming another track id.
    if (trackId != MprisTrackPath(track) || positionUs < 0 || positionUs > track.lengthUs) return;
    remote_.SetPosition(positionUs);
    AnnounceSeek();
}

void MprisPlayerAdaptor::OpenUri(const QString& uri) { remote_.OpenUri(uri); }

// The position is read after the request has been forwarded, so it is whatever the remote reports
// at that moment.
void MprisPlayerAdaptor::AnnounceSeek() { emit Seeked(remote_.State().positionUs); }
