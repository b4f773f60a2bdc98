#pragma once
// What the commands act on; the main window gives it. Every call comes on the application thread
// and does nothing when the player cannot do it now (nothing open, nothing played).
#include "video/DisplayMode.h"

class QString;

class CommandTarget {
public:
    virtual ~CommandTarget() = default;

    // ---- transport ----
    virtual void PlayPause() = 0;  // once a medium was named
    virtual void Play() = 0;       // a paused medium plays on; a stopped one starts as by the play button
    virtual void Pause() = 0;
    virtual void Stop() = 0;                   // the playlist's round ends too
    virtual void SeekStep(int direction) = 0;  // +1 / -1 key steps: 1 s playing, 50 ms paused
    virtual void Next() = 0;
    virtual void Previous() = 0;
    virtual void RestartOrPrevious() = 0;  // past the first second back to the start, else the entry before
    virtual void ChangeVolumeBy(int percent) = 0;
    virtual void ToggleMute() = 0;
    // Past the end is the next entry, as a remote's skip; before the start is the start.
    virtual void SeekBy(double ms) = 0;
    virtual void SeekTo(double ms) = 0;
    virtual void SetVolume(double percent) = 0;  // 0 to 100
    // A file, folder, playlist or stream address, played at once.
    virtual void Open(const QString& location) = 0;
    virtual void ChangeSpeed(int direction) = 0;  // +1 / -1: a step faster or slower
    virtual void SetSpeed(double speed) = 0;      // held for the next media too, until changed
    virtual void MarkLoop() = 0;                  // the A-B loop's next step: A, B, off
    virtual void SelectTrack(double index) = 0;   // a stream of the track table; -1 hides the subtitles

    // ---- the window ----
    virtual void ToggleFullScreen() = 0;
    virtual void LeaveFullScreenOrQuit() = 0;
    virtual void Quit() = 0;
    virtual void Raise() = 0;
    virtual void TogglePlaylist() = 0;
    virtual void OpenFiles() = 0;
    virtual void OpenAddress() = 0;
    virtual void ChooseLanguage(int language) = 0;
    virtual void ChooseFill(TDisplayMode mode) = 0;
    virtual void FitVideoSize() = 0;
    virtual void ToggleStayOnTop() = 0;

    // ---- other windows ----
    virtual void ShowFileAssociations() = 0;
    virtual void ShowFileInformation() = 0;
    virtual void CheckForUpdates() = 0;
    virtual void ShowHelpPage() = 0;
    virtual void ShowSupportPage() = 0;
    virtual void ShowAbout() = 0;
};
