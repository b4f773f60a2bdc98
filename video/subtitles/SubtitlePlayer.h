#pragma once
// Which subtitles are shown and what they look like now: the stream that reaches the renderer's
// "SubIn" pin, or a side file, drawn into the overlay at the time of the frame on screen.
//
// Threads: the pin's streaming thread feeds the stream (Receive), its flushing thread flushes it;
// the application thread chooses what is shown and loads files; the renderer's streaming thread
// sets the time of each frame it draws; the drawing thread composes. One lock guards the tracks
// and the choice; the overlay belongs to the drawing thread.
#include "platform/dshow/MediaType.h"
#include "video/subtitles/SubtitleOverlay.h"
#include "video/subtitles/SubtitleTrack.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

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
    // Loads the file once and shows it; false with a reason when it cannot be read.
    bool ShowFile(const std::string& path, std::string* error);
    Source Shown() const;
    // A new medium: the files loaded for the last one are forgotten and nothing is shown.
    void Reset();

    // ---- the renderer ----
    // The time of the medium at the frame being drawn (100 ns units).
    void SetTime(REFERENCE_TIME mediumTime) { timeMs_ = mediumTime / 10000; }
    // False while a built-in picture (black, splash) stands in for the video.
    void SetVideoShown(bool shown) { videoShown_ = shown; }

    // Whether the shown subtitles changed (lines came or went, another choice) since the last
    // Compose: a paused picture is then drawn again. Any thread.
    bool ChangedSinceDrawn() const { return changedSinceDrawn_; }

    // ---- drawing thread ----
    // The overlay for `geometry` at the current time; null when there is nothing to draw or
    // upload.
    SubtitleOverlay* Compose(const OverlayGeometry& geometry);

private:
    SubtitleTrack* ShownTrack();  // lock_ held

    mutable std::mutex lock_;
    std::unique_ptr<SubtitleTrack> stream_;
    std::map<std::string, std::unique_ptr<SubtitleTrack>> files_;
    Source source_ = Source::Nothing;
    std::string file_;
    // Counts the changes of the shown track (choice, stream format); the overlay was drawn at
    // drawnChanges_.
    uint64_t changes_ = 1;
    uint64_t drawnChanges_ = 0;
    bool videoWasShown_ = false;

    std::atomic<bool> changedSinceDrawn_{false};
    std::atomic<int64_t> timeMs_{0};
    std::atomic<bool> videoShown_{false};
    SubtitleOverlay overlay_;
};
