// TfrmMain and the engine's notices: a medium opened, the transport's states, the volume, and
// the strip's 100 ms timer.
#include "app/settings/Settings.h"
#include "engine/DSPlayer.h"
#include "playlist/frPlaylist.h"
#include "ui/main/AbLoop.h"
#include "ui/main/RemoteControl.h"
#include "ui/main/MainWindow.h"
#include "ui/main/SongView.h"
#include "ui/main/TimeText.h"
#include "ui/preview/SeekPreview.h"
#include "ui/skin/SkinnedSlider.h"
#include "video/VideoPanel.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>

namespace {
constexpr double kResumeLimit = 0.92;  // a resume point further into the medium is not used
}  // namespace

void TfrmMain::OnEngineMessage(uint32_t message, WPARAM wParam, LPARAM)
{
    if (!player_) return;
    switch (message) {
    case WM_PLAYER_OPENED:
        if (remote_) remote_->MediumOpened();
        OnPlayerOpened();
        break;
    case WM_PLAYER_STATE:
        OnPlayerState(wParam);
        if (remote_ && wParam == kStatePositionChanged) remote_->Seeked();
        break;
    case WM_PLAYER_SUBTITLES: ShowSubtitleFailures(); break;
    case WM_PLAYER_RATE: SpeedChanged(); break;
    case WM_PLAYER_VOLUME: volume_gauge->setValue(int(double(wParam) / 100 * volume_gauge->maximum())); break;
    default: break;
    }
    if (remote_) remote_->Changed();
}

void TfrmMain::OnPlayerOpened()
{
    const int32_t length = player_->Lengths;
    if (length > 0) {
        const int64_t point = TakeResumePoint(PlayedFile.toStdString());
        if (point > 0 && double(point) / length < kResumeLimit) player_->SetPosition(int32_t(point));
    }
    loop_->Clear();
    player_->Play();
    if (!player_->NOVIDEO) set100percent(player_->RealVideoSize.cx, player_->RealVideoSize.cy);
    else set100percent(0, SongView::kFrameHeight);  // not the last film's size
    mnFileInfo->setEnabled(true);                   // without the media information library it does nothing
    BuildTrackMenus();
    ApplyHQ(fHQ);
    progress->setRange(0, length);
    progress->setValue(player_->GetPosition());
    progress->setEnabled(player_->Seekable);
    setWindowTitle(QFileInfo(PlayedFile).fileName());
    song_->MediumOpened();
    if (length > 0) playlist_->LengthKnown(PlayedFile, player_->LenDT);
    preview_->MediumOpened(player_->FPlayedFile, length, !player_->NOVIDEO);
}

void TfrmMain::OnPlayerState(WPARAM state)
{
    switch (state) {
    case kStateEnded:
        if (playlist_->haveToPlay()) {
            playlist_->Next();
        } else {
            player_->Stop();
            playlist_->ClearHaveToPlay();
            ShowTheEnd();
        }
        break;
    case kStateStopped:
        SetButtonElement(play_button, "play");
        preview_->EngineStopped();
        break;
    case kStatePlaying:
        endShown_ = false;
        if (player_->NOVIDEO) TV->update();
        SetButtonElement(play_button, "pause");
        break;
    case kStatePaused: SetButtonElement(play_button, "play"); break;
    case kStatePositionChanged:
        if (player_->Lengths > 0 && !endShown_)
            progress->setValue(int(int64_t(progress->maximum()) * player_->GetPosition() / player_->Lengths));
        break;
    default: break;
    }
}

// A medium played to its end stops at its start (the engine's Stop), but the bar and the time say
// where playing ended until something plays or seeks again.
void TfrmMain::ShowTheEnd()
{
    endShown_ = true;
    progress->setValue(progress->maximum());
    TimePos->setText(TimeText(player_->LenDT));
    TimeAll->setText(TimeText(player_->LenDT));
}

void TfrmMain::OnTimer()
{
    if (!player_) return;
    if (FOut == doFullScreen) HideRestingControls();
    if (!player_->fState.Contains(psPlayed)) return;
    if (!fDragScroll) progress->setValue(player_->GetPosition());
    TimePos->setText(TimeText(player_->GetPosTime()));
    TimeAll->setText(TimeText(player_->LenDT));
}
