#pragma once
// Bitmap subtitles (PGS, DVB, DVD): the decoded pictures of one stream in time order, each shown
// from its start to its end or to the next one, scaled from the stream's canvas onto the picture
// area. Not thread-safe: the owner locks.
#include "video/subtitles/OverlayGeometry.h"
#include "video/subtitles/SubtitleDecoder.h"

#include <deque>

class SubtitleOverlay;

class BitmapSubtitles {
public:
    // `keepAll`: a side file's pictures, all known at once; a stream keeps only the recent ones.
    explicit BitmapSubtitles(bool keepAll) : keepAll_(keepAll) {}

    void Add(BitmapEvent event);
    void Clear();
    // As TextSubtitles::Render.
    bool Render(int64_t ms, const OverlayGeometry& geometry, SubtitleOverlay& overlay);
    void Redraw() { shown_ = -2; }

private:
    // The index of the event shown at `ms`, or -1.
    int ShownAt(int64_t ms) const;

    bool keepAll_;
    std::deque<BitmapEvent> events_;  // by start time
    OverlayGeometry geometry_;
    int shown_ = -1;  // -2: unknown, redraw
};
