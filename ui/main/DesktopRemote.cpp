#include "ui/main/DesktopRemote.h"

#include "engine/DSPlayer.h"
#include "playlist/MediaLocation.h"
#include "playlist/frPlaylist.h"
#include "ui/main/MainWindow.h"
#include "ui/main/SongView.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

void DesktopRemote::Raise()
{
    window_.BringToFront();
}

void DesktopRemote::Quit()
{
    window_.Terminate();
}

void DesktopRemote::Play()
{
    TDSPlayer& player = *window_.Player();
    if (player.fState.Contains(psPaused)) player.Play();
    else if (!player.fState.Contains(psPlayed)) window_.PlayButtonClick();
}

void DesktopRemote::Pause()
{
    TDSPlayer& player = *window_.Player();
    if (player.fState.Contains(psPlayed) && !player.fState.Contains(psPaused)) player.Pause();
}

void DesktopRemote::PlayPause()
{
    window_.Player()->PlayPause();
}

void DesktopRemote::Stop()
{
    window_.Playlist()->EndRound();
    window_.Player()->Stop();
}

void DesktopRemote::Next()
{
    window_.Playlist()->Next();
}

void DesktopRemote::Previous()
{
    window_.Playlist()->Prev();
}

// Offsets of any size: past the end is the next entry, as for a remote's skip; before the
// start is the start.
void DesktopRemote::Seek(std::int64_t offsetUs)
{
    TDSPlayer& player = *window_.Player();
    const std::int64_t target = std::int64_t(player.GetPosition()) + offsetUs / 1000;
    if (target > player.Lengths) window_.Playlist()->Next();
    else player.SetPosition(int32_t(std::max<std::int64_t>(target, 0)));
}

void DesktopRemote::SetPosition(std::int64_t positionUs)
{
    window_.Player()->SetPosition(int32_t(positionUs / 1000));
}

void DesktopRemote::OpenUri(const QString& uri)
{
    window_.Playlist()->ParseList({uri}, true);
}

void DesktopRemote::SetVolume(double volume)
{
    window_.Player()->SetVolume(int(std::lround(volume * 100)));
}

void DesktopRemote::ToggleMute()
{
    window_.ToggleMute();
}

void DesktopRemote::VolumeUp()
{
    window_.ChangeVolumeBy(TfrmMain::kVolumeStep);
}

void DesktopRemote::VolumeDown()
{
    window_.ChangeVolumeBy(-TfrmMain::kVolumeStep);
}

PlayerState DesktopRemote::State() const
{
    PlayerState state;
    const TDSPlayer* player = window_.Player();
    if (!player) return state;
    const TPlayerState s = player->fState;
    state.status = !s.Contains(psPlayed) ? PlaybackStatus::Stopped
                   : s.Contains(psPaused) ? PlaybackStatus::Paused
                                          : PlaybackStatus::Playing;
    if (s.Contains(psOpened)) {
        state.track.url = QString::fromStdString(player->FPlayedFile);
        state.track.title = IsStreamAddress(state.track.url) ? StreamTitle(state.track.url)
                                                             : QFileInfo(state.track.url).fileName();
        state.track.lengthUs = std::int64_t(player->Lengths) * 1000;
        if (const SongView* song = window_.Song(); song && !song->Current().lines.title.isEmpty()) {
            state.track.title = song->Current().lines.title;
            state.track.artist = song->Current().lines.artist;
            state.track.album = song->Current().lines.album;
            state.track.artUrl = song->Current().artUrl;
        }
        state.track.id = trackId_;
    }
    state.positionUs = std::int64_t(const_cast<TDSPlayer*>(player)->GetPosition()) * 1000;
    state.volume = player->Volume() / 100.0;
    state.canSeek = player->Seekable;
    state.canPlay = true;
    state.canPause = s.Contains(psOpened);
    state.canGoNext = state.canGoPrevious = window_.Playlist()->Items().Count() > 0;
    return state;
}
