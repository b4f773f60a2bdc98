#pragma once
// Draws the shown subtitles on a thread of its own, so that a script slow to render (thousands of
// lines at once, huge blurred glyphs) costs the drawing thread at most a budget per frame: a
// picture not ready in time is dropped, the last one stays up, and the next draw takes whatever
// is ready then. Nothing ever waits for a render under way: when the owner goes, the thread
// finishes its render alone and ends.
#include "video/subtitles/OverlayGeometry.h"
#include "video/subtitles/SubtitleOverlay.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

class SubtitleTrack;

class SubtitleComposer {
public:
    // `onLatePicture` is called on the composer's thread when a picture is ready that no draw is
    // waiting for (a paused picture is then drawn again); it must not block.
    explicit SubtitleComposer(std::function<void()> onLatePicture);
    ~SubtitleComposer();
    SubtitleComposer(const SubtitleComposer&) = delete;
    SubtitleComposer& operator=(const SubtitleComposer&) = delete;

    struct Request {
        std::shared_ptr<SubtitleTrack> track;  // null: nothing is shown
        int64_t ms = 0;
        OverlayGeometry geometry;
        uint64_t choice = 0;  // another value: another track, or shown afresh
    };
    // Asks for the picture of `request` and waits up to `budget` for it; `overlay` (the drawing
    // thread's) then holds the newest picture ready for this choice.
    void Compose(Request request, SubtitleOverlay& overlay, std::chrono::microseconds budget);

private:
    struct State;
    static void Run(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
};
