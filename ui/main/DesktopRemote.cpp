/*
 * Turns each remote-control call into the matching named command of the window's command table,
 * converting units on the way, and builds the state snapshot the remote reads. State reads the
 * player, the song view and the playlist directly, and the track identity counts the media opened.
 */
#include "ui/main/DesktopRemote.h"

#include "engine/DSPlayer.h"
#include "playlist/MediaLocation.h"
#include "playlist/frPlaylist.h"
#include "ui/main/MainWindow.h"
#include "ui/main/SongView.h"
#include "ui/main/WindowCommands.h"

#include <QFileInfo>

// Every call is a command of the table.
void DesktopRemote::Raise() { window_.Commands().Run("raise"); }
void DesktopRemote::Quit() { window_.Commands().Run("quit"); }
void DesktopRemote::Play() { window_.Commands().Run("play"); }
void DesktopRemote::Pause() { window_.Commands().Run("pause"); }
void DesktopRemote::PlayPause() { window_.Commands().Run("play-pause"); }
void DesktopRemote::Stop() { window_.Commands().Run("stop"); }
void DesktopRemote::Next() { window_.Commands().Run("next"); }
void DesktopRemote::Previous() { window_.Commands().Run("previous"); }
void DesktopRemote::ToggleMute() { window_.Commands().Run("mute"); }
void DesktopRemote::VolumeUp() { window_.Commands().Run("volume-up"); }
void DesktopRemote::VolumeDown() { window_.Commands().Run("volume-down"); }

// Microseconds become milliseconds as a double: 5 000 000 µs gives 5000.0, and any sub-millisecond
// part stays in the fraction.
void DesktopRemote::Seek(std::int64_t offsetUs) { window_.Commands().Run("seek-by", offsetUs / 1000.0); }
void DesktopRemote::SetPosition(std::int64_t positionUs) { window_.Commands().Run("seek-to", positionUs / 1000.0); }
void DesktopRemote::OpenUri(const QString& uri) { window_.Commands().Run("open", uri); }
// The remote's 0 to 1 scale becomes a percent: 0.5 gives 50; State divides by 100 on the way back.
void DesktopRemote::SetVolume(double volume) { window_.Commands().Run("set-volume", volume * 100); }
void DesktopRemote::SetRate(double rate) { window_.Commands().Run("set-speed", rate); }

PlayerState DesktopRemote::State() const
{
    PlayerState state;
    const TDSPlayer* player = window_.Player();
    // Without a player, as before Start succeeds, the default state is returned.
    if (!player) return state;
    const TPlayerState s = player->fState;
    // Not played is Stopped; played and paused is Paused; otherwise Playing.
    state.status = !s.Contains(psPlayed)  ? PlaybackStatus::Stopped
                   : s.Contains(psPaused) ? PlaybackStatus::Paused
                                          : PlaybackStatus::Playing;
    if (s.Contains(psOpened)) {
        state.track.url = QString::fromStdString(player->FPlayedFile);
        state.track.title =
            IsStreamAddress(state.track.url) ? StreamTitle(state.track.url) : QFileInfo(state.track.url).fileName();
        // The player's length, taken as milliseconds, becomes microseconds.
        state.track.lengthUs = std::int64_t(player->Lengths) * 1000;
        if (const SongView* song = window_.Song(); song && !song->Current().lines.title.isEmpty()) {
            state.track.title = song->Current().lines.title;
            state.track.artist = song->Current().lines.artist;
            state.track.album = song->Current().lines.album;
            state.track.artUrl = song->Current().artUrl;
        }
        // The identity is set only while a medium is open; MediumOpened raises it on each new one.
        state.track.id = trackId_;
    }
    state.positionUs = std::int64_t(const_cast<TDSPlayer*>(player)->GetPosition()) * 1000;
    state.volume = player->Volume() / 100.0;
    state.rate = player->Rate();
    state.canSeek = player->Seekable;
    state.canPlay = true;
    state.canPause = s.Contains(psOpened);
    // Both follow only whether the playlist has any item, not where in it the player is.
    state.canGoNext = state.canGoPrevious = window_.Playlist()->Items().Count() > 0;
    return state;
}
