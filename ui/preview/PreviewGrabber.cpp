/*
 * Runs a preview grabber: Execute builds the graph, cues the start, then loops seeking and cueing
 * whatever position Make left, sleeping in WaitForRequest while nothing newer is pending.
 * ShowRendered, called from the graph during a cue, scales the frame, stamps it with the cued
 * position and the next serial, and posts a notice. Kill sets killed under the lock and aborts the
 * graph, each step checks killed before acting, and Finish marks the end for WaitFinished.
 */
#include "ui/preview/PreviewGrabber.h"

#include "engine/PlayerTypes.h"

PreviewGrabber::PreviewGrabber(std::string filename, HWND hwnd, std::string filtersPath)
    : fFilename(std::move(filename)),
      fHWND(hwnd),
      FFiltersPath(std::move(filtersPath)),
      graph_([this](IMediaSample* sample, int32_t width, double aspect, int32_t height,
                    PictureOrientation orientation) { ShowRendered(sample, width, aspect, height, orientation); })
{
}

void PreviewGrabber::Execute()
{
    try {
        if (BuildGraph()) {
            int32_t position = 0;
            Cue(position);  // the picture at the start
            // A newer request taken after a cue is served without waiting; the loop ends when
            // either call reports the kill.
            while (TakeNewerRequest(&position) || WaitForRequest(&position)) {
                graph_.Seek(position);
                Cue(position);
            }
        }
    } catch (...) {
        // The grabber ends quietly; dragging still shows the time.
    }
    graph_.Release();  // the graph joins its filters' threads: here, not on the owner's thread
    Finish();
}

bool PreviewGrabber::BuildGraph()
{
    if (!graph_.Build(fFilename, FFiltersPath)) return false;
    std::lock_guard lock(lock_);
    lengths_ = graph_.Lengths();
    return true;
}

void PreviewGrabber::Cue(int32_t positionMs)
{
    {
        std::lock_guard lock(lock_);
        // No cue starts once killed; cueing_ is set before the graph call so ShowRendered stamps
        // this position.
        if (killed) return;
        cueing_ = positionMs;
    }
    graph_.Cue();
}

bool PreviewGrabber::WaitForRequest(int32_t* positionMs)
{
    std::unique_lock lock(lock_);
    idle_ = true;
    changed_.wait(lock, [this] { return killed || woken_; });
    // idle_ is cleared so a Make during the next cue only stores its position.
    idle_ = woken_ = false;
    *positionMs = fPosition;
    return !killed;
}

bool PreviewGrabber::TakeNewerRequest(int32_t* positionMs)
{
    std::lock_guard lock(lock_);
    // A request equal to the position just cued counts as nothing newer, so it is not cued again.
    if (killed || fPosition == *positionMs) return false;
    *positionMs = fPosition;
    return true;
}

void PreviewGrabber::Make(int32_t positionMs)
{
    std::lock_guard lock(lock_);
    if (killed) return;
    fPosition = positionMs;
    if (idle_) {
        woken_ = true;
        changed_.notify_all();
    }
}

void PreviewGrabber::Kill()
{
    {
        std::lock_guard lock(lock_);
        killed = true;
        changed_.notify_all();
    }
    graph_.Abort();
}

bool PreviewGrabber::WaitFinished(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(lock_);
    // The predicate guards against spurious wakes; a zero timeout only checks finished_.
    return changed_.wait_for(lock, timeout, [this] { return finished_; });
}

PreviewPicture PreviewGrabber::Latest() const
{
    std::lock_guard lock(lock_);
    return fBitmap;
}

int32_t PreviewGrabber::Lengths() const
{
    std::lock_guard lock(lock_);
    return lengths_;
}

void PreviewGrabber::ShowRendered(IMediaSample* sample, int32_t width, double aspect, int32_t height,
                                  PictureOrientation orientation)
{
    uint8_t* data = nullptr;
    if (FAILED(sample->GetPointer(&data))) return;
    QImage picture = scaler_.Scale(data, sample->GetActualDataLength(), width, height, aspect, orientation);
    if (picture.isNull()) return;
    {
        std::lock_guard lock(lock_);
        if (killed) return;
        // killed is checked under the same lock that Kill sets it under, so no picture is
        // published after Kill; the serial counts up from the previous picture's.
        fBitmap = {std::move(picture), cueing_, fBitmap.serial + 1};
    }
    PostMessage(fHWND, WM_PREVIEW_READY, 0, 0);
}

void PreviewGrabber::Finish()
{
    std::lock_guard lock(lock_);
    finished_ = true;
    changed_.notify_all();
}
