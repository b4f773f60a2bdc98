#pragma once
// TBMPOut: the preview grabber of one opened medium, as its owner on the GUI thread sees it. It
// starts a thread at once that builds a private graph for the medium, makes a picture at the start
// and then one for each requested position (a key frame at or before it), and posts
// WM_PREVIEW_READY to the given target whenever a new picture is ready.
//
// Ownership: the thread's work and state (PreviewGrabber) are shared by this object and the
// thread, so nothing the thread touches goes away under it. kill() (and the destructor) ends the
// thread: it abandons an opening source and a cue in progress, then waits briefly and joins. Only
// a thread held in a network read that cannot be cut short is let go instead; it then ends by
// itself when that read gives up (the splitter's time-outs), touching nothing but its own state,
// and posts nothing more. After kill() no picture is published.
//
// Threads: every call on the GUI thread (the owner's).
#include "platform/messages/Messages.h"
#include "ui/preview/PreviewPicture.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>

class PreviewGrabber;

class TBMPOut {
public:
    // How long kill() waits for the thread before letting it go.
    static constexpr std::chrono::milliseconds kKillWait{250};

    // fFilename: path or URL of the medium; fHWND: receives WM_PREVIEW_READY; FFiltersPath: the
    // folder of "LAVSplitter.ax" and "LAVVideo.ax", ending with '/'.
    TBMPOut(std::string fFilename, HWND fHWND, std::string FFiltersPath);
    ~TBMPOut();  // kill()
    TBMPOut(const TBMPOut&) = delete;
    TBMPOut& operator=(const TBMPOut&) = delete;

    // Asks for a picture at `positionMs` (clamped to the medium). Served at once when the thread
    // is idle; while it builds or grabs, only the position is kept, and a grab that ends follows
    // the latest one. Nothing after kill().
    void make(int32_t positionMs);
    // Ends the thread (see above). Idempotent.
    void kill();

    // The newest picture; a null image before the first. Read it when WM_PREVIEW_READY arrives.
    PreviewPicture fBitmap() const;
    // The medium's length in ms as the grabber's graph reports it; 0 until built.
    int32_t Lengths() const;
    // True once the thread has ended (killed, or the graph could not be built).
    bool Ended() const;

private:
    std::shared_ptr<PreviewGrabber> grabber_;
    std::thread thread_;
};
