#pragma once
// Which subtitles are shown and what they look like now: the stream that reaches the renderer's
// "SubIn" pin, or a side file, drawn into the overlay at the time of the frame on screen.
//
// Threads: the pin's streaming thread feeds the stream (Receive), its flushing thread flushes it;
// the application thread chooses what is shown and asks for files, which are read on threads of
// their own; the renderer's streaming thread sets the time of each frame it draws; the drawing
// thread composes, and the composer's thread renders. One lock guards the tracks and the choice,
// and nothing slow (reading a file, libass) is done under it; the overlay belongs to the drawing
// thread.
#include "platform/dshow/MediaType.h"
#include "video/subtitles/SubtitleComposer.h"
#include "video/subtitles/SubtitleErrors.h"
#include "video/subtitles/SubtitleOverlay.h"
#include "video/subtitles/SubtitleTrack.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class SubtitlePlayer {
public:
    enum class Source { Nothing, Stream, File };

    SubtitlePlayer();
    ~SubtitlePlayer();

    // ---- the "SubIn" pin ----
    // The stream's format (a new stream after a switch); false when it cannot be decoded.
    bool SetStreamFormat(const AM_MEDIA_TYPE& type, const std::vector<FontAttachment>& fonts);
    void ReceiveStream(const uint8_t* data, int size, REFERENCE_TIME start, std::optional<REFERENCE_TIME> stop);
    void FlushStream();
    void DropStream();

    // ---- application thread ----
    void ShowNothing();
    void ShowStream();
    // Shows the file, read once per medium on a thread of its own: its lines appear once read.
    // False with a reason at once when it is no file, or its reading failed before.
    bool ShowFile(const std::string& path, std::string* error);
    // The files whose reading failed since the last call.
    std::vector<SubtitleFileFailure> TakeFileFailures();
    // Whether a file's reading failed since the last call (the renderer tells the engine).
    // Any thread.
    bool TakeFailureNews();
    Source Shown() const;
    // A new medium: the files read for the last one are forgotten, files still being read are
    // dropped when they are, and nothing is shown.
    void Reset();

    // ---- the renderer ----
    // The time of the medium at the frame being drawn (100 ns units).
    void SetTime(REFERENCE_TIME mediumTime) { timeMs_ = mediumTime / 10000; }
    // False while a built-in picture (black, splash) stands in for the video.
    void SetVideoShown(bool shown) { videoShown_ = shown; }

    // Whether the shown subtitles changed (lines came or went, another choice, a picture ready
    // late) since the last Compose: a paused picture is then drawn again. Any thread.
    bool ChangedSinceDrawn() const;

    // ---- drawing thread ----
    // The overlay for `geometry` at the current time; null when there is nothing to draw or
    // upload.
    SubtitleOverlay* Compose(const OverlayGeometry& geometry);

    // ---- tests ----
    // How long a draw waits for its picture; tests wait for every one.
    void SetDrawBudget(std::chrono::microseconds budget) { drawBudget_ = budget; }
    bool ReadingFiles() const;

private:
    struct State;
    static void ReadFile(const std::shared_ptr<State>& state, const std::string& path, uint64_t medium);

    std::shared_ptr<State> state_;
    std::atomic<int64_t> timeMs_{0};
    std::atomic<bool> videoShown_{false};
    bool videoWasShown_ = false;  // drawing thread
    std::chrono::microseconds drawBudget_;
    SubtitleOverlay overlay_;
    SubtitleComposer composer_;
};
