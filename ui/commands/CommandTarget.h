#pragma once
// What the commands act on; the main window gives it. Every call comes on the application thread
// and does nothing when the player cannot do it now (nothing open, nothing played).
#include "video/DisplayMode.h"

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
