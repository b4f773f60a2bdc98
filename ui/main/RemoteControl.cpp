#include "ui/main/RemoteControl.h"

#include "platform/desktop/MediaKeyGrab.h"
#include "platform/desktop/Mpris2Service.h"

RemoteControl::RemoteControl(TfrmMain& window) : remote_(window), mpris_(std::make_unique<Mpris2Service>(remote_))
{
    mpris_->Start();
    mediaKeys_ = std::make_unique<MediaKeyGrab>(remote_);
}

// The key grab and the service go before the remote they call.
RemoteControl::~RemoteControl()
{
    mediaKeys_.reset();
    mpris_.reset();
}

void RemoteControl::MediumOpened() { remote_.MediumOpened(); }

void RemoteControl::Seeked() { mpris_->Seeked(); }

void RemoteControl::Changed() { mpris_->Changed(); }
