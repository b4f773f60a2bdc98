#pragma once
// Text subtitles drawn by libass: the lines of one stream as an ASS track, rendered at the
// window's resolution. libass is asked only when the time or the lines changed and a line is
// (or was) on screen. Lines are kept for the stream's life, across seeks: a line that began
// before a seek point has its only packet there, which the source does not read again. A line
// read again is kept once. Lines may be added from any thread; they are taken into libass by
// Render, which (like Redraw) is called by one drawing thread only.
#include "video/subtitles/OverlayGeometry.h"
#include "video/subtitles/SubtitleDecoder.h"

#include "video/subtitles/AssLimits.h"

#include <mutex>
#include <set>
#include <string>
#include <vector>

struct ass_library;
struct ass_renderer;
struct ass_track;
class SubtitleOverlay;

// A font carried by the medium (Matroska attachments).
struct FontAttachment {
    std::string name;
    std::vector<uint8_t> data;
};

class TextSubtitles {
public:
    // `header`: the script's header; `assScript`: placed by the script's rules, else text may go
    // into the bottom bar of a letterboxed picture.
    TextSubtitles(const std::string& header, bool assScript, const std::vector<FontAttachment>& fonts);
    ~TextSubtitles();
    TextSubtitles(const TextSubtitles&) = delete;
    TextSubtitles& operator=(const TextSubtitles&) = delete;

    void Add(TextEvent event);
    // Draws the lines at `ms` into `overlay` (already of the window's size); false when the
    // overlay was left as it was.
    bool Render(int64_t ms, const OverlayGeometry& geometry, SubtitleOverlay& overlay);
    // The overlay may hold another track's lines: the next Render draws afresh.
    void Redraw();

private:
    bool StartRenderer();
    // The lines added since the last Render go into libass.
    void TakeAddedLines();
    // Whether a line is on screen at `ms`; lines past the most libass may draw at once are
    // dropped for good.
    bool AnyLineAt(int64_t ms);
    // The line with a read order of ours, or empty when it was added before.
    std::string LineToAdd(const TextEvent& event);

    ass_library* library_ = nullptr;
    ass_renderer* renderer_ = nullptr;
    ass_track* track_ = nullptr;
    bool assScript_ = false;
    AssCanvas canvas_;
    std::mutex addedLock_;
    std::vector<TextEvent> toAdd_;  // under addedLock_
    bool toldOfDroppedLines_ = false;
    std::set<std::string> added_;  // each line with its times
    int readOrder_ = 0;
    OverlayGeometry geometry_;
    bool linesChanged_ = true;
    bool shown_ = false;  // the overlay holds lines of ours
    int64_t renderedMs_ = -1;
};
