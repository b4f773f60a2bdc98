/*
 * Owns one preview thread: the grabber is shared with the thread's lambda, calls pass straight to
 * it, and kill() stops it, then joins or detaches depending on whether it ends within kKillWait.
 */
#include "ui/preview/BMPOut.h"

#include "ui/preview/PreviewGrabber.h"

TBMPOut::TBMPOut(std::string filename, HWND hwnd, std::string filtersPath)
    : grabber_(std::make_shared<PreviewGrabber>(std::move(filename), hwnd, std::move(filtersPath)))
{
    thread_ = std::thread([grabber = grabber_] { grabber->Execute(); });
}

TBMPOut::~TBMPOut() { kill(); }

void TBMPOut::make(int32_t positionMs) { grabber_->Make(positionMs); }

void TBMPOut::kill()
{
    if (!thread_.joinable()) return;
    grabber_->Kill();
    if (grabber_->WaitFinished(kKillWait)) thread_.join();
    else thread_.detach();  // its lambda holds the grabber; it ends when its read gives up
}

PreviewPicture TBMPOut::fBitmap() const { return grabber_->Latest(); }

int32_t TBMPOut::Lengths() const { return grabber_->Lengths(); }

// A zero wait only polls the finished flag.
bool TBMPOut::Ended() const { return grabber_->WaitFinished(std::chrono::milliseconds(0)); }
