/*
 * Carries out the command table's actions on the main window: a key or a command name resolves to
 * a Command, and RunCommand calls the matching method here with the command's argument. Playback
 * commands act on the window's engine and playlist, several of them then show the engine's
 * resulting value as an on-screen message, and the rest forward to the window or open dialogs. Run
 * skips every command while the window has no engine, so the methods it reaches dereference
 * player_ without a check.
 */
#include "ui/main/WindowCommands.h"

#include "engine/DSPlayer.h"
#include "integration/update/WebPage.h"
#include "playlist/frPlaylist.h"
#include "ui/associations/formRegisterFiles.h"
#include "ui/commands/CommandTable.h"
#include "ui/commands/SpeedSteps.h"
#include "ui/dialogs/frFileInfo.h"
#include "ui/dialogs/frmAbout.h"
#include "ui/main/AbLoop.h"
#include "ui/main/MainWindow.h"
#include "ui/main/OnScreenMessages.h"
#include "ui/update/StartUpdateCheck.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace {
// In ms: a SeekStep moves 1000 ms while playing and 50 ms while paused.
constexpr int kPlayingStepMs = 1000, kPausedStepMs = 50;  // paused, a step is a few frames
// RestartOrPrevious rewinds to the start only past this many ms into the item; earlier, it goes to
// the previous item.
constexpr int32_t kRestartAfterMs = 1000;
}  // namespace

// The user's file is applied over the defaults at construction, so keys_ is complete before the
// first RunKey.
WindowCommands::WindowCommands(TfrmMain& window) : window_(window) { keys_.ApplyUserFile(); }

// Without its engine (not started, or it could not be made) the window does nothing.
void WindowCommands::Run(const Command& command, const CommandArgument& argument)
{
    // With no engine the || short-circuits, ran is true and nothing runs; otherwise a false result
    // from RunCommand trips the assert in debug builds and is ignored in release builds.
    [[maybe_unused]] const bool ran = !window_.player_ || RunCommand(command, *this, argument);
    assert(ran);
}

void WindowCommands::Run(const char* name, const CommandArgument& argument)
{
    // An unknown name asserts in debug builds and is skipped quietly in release builds.
    const Command* command = FindCommand(QLatin1StringView(name));
    assert(command);
    if (command) Run(*command, argument);
}

bool WindowCommands::RunKey(QKeyCombination key)
{
    // A bound key runs its command with the argument stored in the binding; the pointer converts
    // to the bool result.
    const KeyBinding* binding = keys_.Find(key);
    if (binding) Run(*binding->command, binding->argument);
    return binding;
}

void WindowCommands::PlayPause()
{
    // Without a played file there is nothing to toggle.
    if (!window_.PlayedFile.isEmpty()) window_.player_->PlayPause();
}

void WindowCommands::Play()
{
    TDSPlayer& player = *window_.player_;
    // Paused resumes; never started goes through the play button's path; already playing does
    // nothing.
    if (player.fState.Contains(psPaused)) player.Play();
    else if (!player.fState.Contains(psPlayed)) window_.PlayButtonClick();
}

void WindowCommands::Pause()
{
    TDSPlayer& player = *window_.player_;
    // Only a playing, unpaused engine pauses, so repeating Pause never resumes.
    if (player.fState.Contains(psPlayed) && !player.fState.Contains(psPaused)) player.Pause();
}

void WindowCommands::Stop()
{
    window_.playlist_->EndRound();
    window_.player_->Stop();
}

void WindowCommands::SeekStep(int direction)
{
    TDSPlayer& player = *window_.player_;
    if (!player.fState.Contains(psPlayed)) return;
    // Example: direction -1 while paused at 10000 ms sets 9950 ms; while playing it would set 9000
    // ms.
    const int step = player.fState.Contains(psPaused) ? kPausedStepMs : kPlayingStepMs;
    player.SetPosition(player.GetPosition() + direction * step);
}

void WindowCommands::Next() { window_.playlist_->Next(); }

void WindowCommands::Previous() { window_.playlist_->Prev(); }

void WindowCommands::RestartOrPrevious()
{
    // Example: at 1500 ms the item restarts at 0; at 800 ms the previous item plays.
    if (window_.player_->GetPosition() > kRestartAfterMs) window_.player_->SetPosition(0);
    else window_.playlist_->Prev();
}

void WindowCommands::ChangeVolumeBy(int percent)
{
    window_.ChangeVolumeBy(percent);
    // Shows the engine's volume as it is after the change, not the requested step.
    window_.messages_->Volume(window_.player_->Volume());
}

void WindowCommands::ToggleMute()
{
    window_.ToggleMute();
    window_.messages_->Mute(window_.player_->Mute());
}

void WindowCommands::SeekBy(double ms)
{
    TDSPlayer& player = *window_.player_;
    const double target = player.GetPosition() + ms;
    // A target past the medium's length moves on to the next item instead of seeking.
    if (target > player.Lengths) window_.playlist_->Next();
    else SeekTo(target);
}

void WindowCommands::SeekTo(double ms)
{
    // Clamped before the conversion so a negative or huge target cannot overflow int32_t; -3000
    // becomes 0.
    window_.player_->SetPosition(int32_t(std::clamp(ms, 0.0, double(std::numeric_limits<int32_t>::max()))));
}

void WindowCommands::SetVolume(double percent)
{
    // Clamped, then rounded: 150 becomes 100 and 42.6 becomes 43.
    window_.player_->SetVolume(int(std::lround(std::clamp(percent, 0.0, 100.0))));
    window_.messages_->Volume(window_.player_->Volume());
}

void WindowCommands::Open(const QString& location) { window_.playlist_->ParseList({location}, true); }

void WindowCommands::ChangeSpeed(int direction)
{
    const double now = window_.player_->Rate();
    // A positive direction takes the next faster step; zero or negative takes the next slower one.
    SetSpeed(direction > 0 ? FasterSpeed(now) : SlowerSpeed(now));
}

void WindowCommands::SetSpeed(double speed)
{
    window_.player_->SetRate(speed);  // clamped there
    // Shows the rate read back from the engine after its clamping.
    window_.messages_->Speed(window_.player_->Rate());
}

void WindowCommands::MarkLoop()
{
    window_.loop_->Mark();
    // Shows the loop's state after this mark.
    window_.messages_->Loop(*window_.loop_);
}

void WindowCommands::SelectTrack(double index)
{
    TDSPlayer& player = *window_.player_;
    // -1 hides subtitles, an index within the stream count selects that stream, and any other
    // value returns before the window or a message is told.
    if (index == -1) player.HideSubtitles();
    else if (index >= 0 && index < player.StreamsCount) player.SelectStream(int32_t(index));
    else return;
    // Reached after either change; the message also receives -1 for hidden subtitles.
    window_.TrackChanged();
    window_.messages_->Track(player, int32_t(index));
}

void WindowCommands::ToggleFullScreen() { window_.ToFullScreen(); }

void WindowCommands::LeaveFullScreenOrQuit()
{
    // In full screen, ToFullScreen switches back out; in any other output mode the window
    // terminates.
    if (window_.Out() == doFullScreen) window_.ToFullScreen();
    else window_.Terminate();
}

void WindowCommands::Quit() { window_.Terminate(); }

void WindowCommands::Raise() { window_.BringToFront(); }

void WindowCommands::TogglePlaylist() { window_.TogglePlaylist(); }

void WindowCommands::OpenFiles() { window_.OpenDialog(true); }

void WindowCommands::OpenAddress() { window_.OpenUrl(); }

void WindowCommands::ChooseLanguage(int language) { window_.ChooseLanguage(language); }

void WindowCommands::ChooseFill(TDisplayMode mode) { window_.ChooseFill(mode); }

void WindowCommands::FitVideoSize()
{
    const TDSPlayer* player = window_.player_.get();
    // Needs an opened medium; the window is sized to the video's real pixel size.
    if (player && player->fState.Contains(psOpened))
        window_.set100percent(player->RealVideoSize.cx, player->RealVideoSize.cy);
}

// Flips the window's current stay-on-top state.
void WindowCommands::ToggleStayOnTop() { window_.SetStayOnTop(!window_.stayOnTop_); }

void WindowCommands::ShowFileAssociations()
{
    ChangeFileRegs(&window_, &window_);  // a sender: the window opens whatever is associated
}

void WindowCommands::ShowFileInformation()
{
    // No played file means no information to show.
    if (window_.PlayedFile.isEmpty()) return;
    TfrFileInfo::ShowFor(window_.PlayedFile, &window_);
}

void WindowCommands::CheckForUpdates() { StartUpdateCheck(true, &window_); }

void WindowCommands::ShowHelpPage() { OpenVendorPage(VendorPage::Help); }

void WindowCommands::ShowSupportPage() { OpenVendorPage(VendorPage::Support); }

void WindowCommands::ShowAbout() { TfrmAbout::ShowModal(&window_); }
