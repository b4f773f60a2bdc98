#pragma once
// The work of a preview grabber's thread and the state it shares with its owner (TBMPOut): it
// drives the medium's private graph (engine/preview/PreviewGraph.h), cued once at the start and
// then at each requested position, and makes the pictures.
//
// Threads: Execute runs on the grabber's thread and builds, seeks and cues; ShowRendered runs on
// the graph's streaming thread inside a cue; Make, Kill and Latest come from the owner's thread.
// One mutex guards the shared fields; graph calls are made without it.
#include "engine/preview/PreviewGraph.h"
#include "platform/messages/Messages.h"
#include "ui/preview/PreviewPicture.h"
#include "ui/preview/PreviewScaler.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

class PreviewGrabber {
public:
    // fFilename: path or URL; fHWND: told WM_PREVIEW_READY for each picture; FFiltersPath: the
    // folder of the filter modules, ending with '/'.
    PreviewGrabber(std::string fFilename, HWND fHWND, std::string FFiltersPath);
    PreviewGrabber(const PreviewGrabber&) = delete;
    PreviewGrabber& operator=(const PreviewGrabber&) = delete;

    // The thread's body; returns when killed or when the graph cannot be built or used.
    void Execute();

    // A request while the thread waits wakes it; one while it builds or grabs is not queued, but
    // its position is kept, and a grab that ends finds it changed and follows it at once. So the
    // last request of a burst is always served.
    void Make(int32_t positionMs);
    // Ends the thread: wakes it, abandons an opening source and the cue in progress.
    void Kill();
    // True once Execute has returned, waiting up to `timeout` for it.
    bool WaitFinished(std::chrono::milliseconds timeout);

    PreviewPicture Latest() const;
    int32_t Lengths() const;  // the medium's length in ms, 0 until known

private:
    bool BuildGraph();
    void Cue(int32_t positionMs);
    // Blocks until a request or the kill; false when killed.
    bool WaitForRequest(int32_t* positionMs);
    // After a cue of `positionMs`: true with the newer position when one was asked meanwhile.
    bool TakeNewerRequest(int32_t* positionMs);
    void ShowRendered(IMediaSample* sample, int32_t width, double aspect, int32_t height,
                      PictureOrientation orientation);
    void Finish();

    const std::string fFilename;
    const HWND fHWND;
    const std::string FFiltersPath;

    PreviewGraph graph_;    // the grabber's thread; its Abort from any thread
    PreviewScaler scaler_;  // streaming thread only

    mutable std::mutex lock_;
    std::condition_variable changed_;
    bool killed = false;
    bool idle_ = false;   // waiting for a request
    bool woken_ = false;  // a request came while idle
    bool finished_ = false;
    int32_t fPosition = 0;
    int32_t cueing_ = 0;  // the position of the cue in progress
    int32_t lengths_ = 0;
    PreviewPicture fBitmap;
};
