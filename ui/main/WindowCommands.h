#pragma once
// The command table's actions on the main window, and the keys that run them.
#include "ui/commands/CommandTable.h"
#include "ui/commands/CommandTarget.h"
#include "ui/commands/KeyBindings.h"

class TfrmMain;

class WindowCommands final : public CommandTarget {
public:
    // The default keys with the user's keys file over them.
    explicit WindowCommands(TfrmMain& window);

    void Run(const Command& command, const CommandArgument& argument = {});
    // The table's entry of that name; a name not in it, or an argument it does not take, is a
    // mistake of the caller.
    void Run(const char* name, const CommandArgument& argument = {});
    // False when no command has that key.
    bool RunKey(QKeyCombination key);

    void PlayPause() override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    void SeekStep(int direction) override;
    void Next() override;
    void Previous() override;
    void RestartOrPrevious() override;
    void ChangeVolumeBy(int percent) override;
    void ToggleMute() override;
    void SeekBy(double ms) override;
    void SeekTo(double ms) override;
    void SetVolume(double percent) override;
    void Open(const QString& location) override;
    void ChangeSpeed(int direction) override;
    void SetSpeed(double speed) override;
    void MarkLoop() override;
    void SelectTrack(double index) override;
    void ToggleFullScreen() override;
    void LeaveFullScreenOrQuit() override;
    void Quit() override;
    void Raise() override;
    void TogglePlaylist() override;
    void OpenFiles() override;
    void OpenAddress() override;
    void ChooseLanguage(int language) override;
    void ChooseFill(TDisplayMode mode) override;
    void FitVideoSize() override;
    void ToggleStayOnTop() override;
    void ShowFileAssociations() override;
    void ShowFileInformation() override;
    void CheckForUpdates() override;
    void ShowHelpPage() override;
    void ShowSupportPage() override;
    void ShowAbout() override;

private:
    TfrmMain& window_;
    KeyBindings keys_;
};
