#include "ui/main/DesktopRemote.h"

#include "engine/DSPlayer.h"
#include "playlist/frPlaylist.h"
#include "ui/main/MainWindow.h"

#include <QFileInfo>
#include <QUrl>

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

void DesktopRemote::Seek(std::int64_t offsetUs)
{
    TDSPlayer& player = *window_.Player();
    player.SetPosition(int32_t(player.GetPosition() + offsetUs / 1000));
}

void DesktopRemote::SetPosition(std::int64_t positionUs)
{
    window_.Player()->SetPosition(int32_t(positionUs / 1000));
}

void DesktopRemote::OpenUri(const QString& uri)
{
    const QUrl url(uri);
    window_.Playlist()->ParseList({url.isLocalFile() ? url.toLocalFile() : uri}, true);
}

void DesktopRemote::SetVolume(double volume)
{
    window_.Player()->SetVolume(int(std::lround(volume * 100)));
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
        state.track.title = QFileInfo(state.track.url).fileName();
        state.track.lengthUs = std::int64_t(player->Lengths) * 1000;
        state.track.id = trackId_;
    }
    state.positionUs = std::int64_t(const_cast<TDSPlayer*>(player)->GetPosition()) * 1000;
    state.volume = player->Volume() / 100.0;
    state.canSeek = player->Lengths > 0;
    state.canPlay = true;
    state.canPause = s.Contains(psOpened);
    state.canGoNext = state.canGoPrevious = window_.Playlist()->Items().Count() > 0;
    return state;
}
