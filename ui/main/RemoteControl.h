#pragma once
// The desktop's ways to the main window, from its start to its close: the MPRIS2 service and the
// media keys, both calling the window's commands through one DesktopRemote.
#include "ui/main/DesktopRemote.h"

#include <memory>

class MediaKeyGrab;
class Mpris2Service;
class TfrmMain;

class RemoteControl {
public:
    explicit RemoteControl(TfrmMain& window);
    ~RemoteControl();

    void MediumOpened();
    void Seeked();
    void Changed();  // anything the desktop shows may have changed

private:
    DesktopRemote remote_;
    std::unique_ptr<Mpris2Service> mpris_;
    std::unique_ptr<MediaKeyGrab> mediaKeys_;
};
