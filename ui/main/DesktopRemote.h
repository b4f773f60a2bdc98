#pragma once
// The desktop's remote control of the main window (MPRIS2, media keys): each call runs the command
// of the table the matching key or menu item runs.
#include "platform/desktop/PlayerRemote.h"

class TfrmMain;

class DesktopRemote final : public PlayerRemote {
public:
    explicit DesktopRemote(TfrmMain& window) : window_(window) {}

    void Raise() override;
    void Quit() override;
    void Play() override;
    void Pause() override;
    void PlayPause() override;
    void Stop() override;
    void Next() override;
    void Previous() override;
    void Seek(std::int64_t offsetUs) override;
    void SetPosition(std::int64_t positionUs) override;
    void OpenUri(const QString& uri) override;
    void SetVolume(double volume) override;
    void SetRate(double rate) override;
    void ToggleMute() override;
    void VolumeUp() override;
    void VolumeDown() override;
    PlayerState State() const override;

    // A new medium was opened: the track gets a new identity.
    void MediumOpened() { ++trackId_; }

private:
    TfrmMain& window_;
    std::uint64_t trackId_ = 0;
};
