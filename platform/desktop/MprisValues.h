#pragma once

#include "platform/desktop/PlayerRemote.h"

#include <QDBusObjectPath>
#include <QVariantMap>

// How the player's state reads on the bus under org.mpris.MediaPlayer2.Player.

QString MprisStatusName(PlaybackStatus status);

// The track's object path (mpris:trackid); the NoTrack path when nothing is loaded.
QDBusObjectPath MprisTrackPath(const PlayerTrack& track);

QVariantMap MprisMetadata(const PlayerTrack& track);

// The properties announced by PropertiesChanged, by name. Position is left out: clients follow it
// from the rate and the Seeked signal.
QVariantMap MprisChangingProperties(const PlayerState& state);
