#pragma once
// The on-screen message: a short text ("Volume 40 %") shown over the video for a while after a
// key or menu changed something. A later message replaces the one shown and starts its time
// anew. The presenter lays it over the window above the subtitles, in a layer of its own, so
// that a picture of the video with its subtitles can be made without it.
//
// Threads: Show from any thread (the application's); ChangedSinceDrawn from any (the repaint
// timer's, which draws again when a message came or its time ran out); Compose on the drawing
// thread. One short lock guards the text; the picture belongs to the drawing thread.
#include "video/MessagePicture.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

class ScreenMessage {
public:
    using Clock = std::chrono::steady_clock;

    // Shows `text` (UTF-8) for `duration` from now.
    void Show(const std::string& text, std::chrono::milliseconds duration);
    // Whether the window would now show another message, or none, than at the last Compose.
    bool ChangedSinceDrawn() const;

    // ---- drawing thread ----
    // The message to lay over a window of `window` size now; null when none is shown. The picture
    // is drawn anew only for a new message or window size (its image's cacheKey then changes).
    const MessagePicture* Compose(QSize window);

private:
    // The serial of the message shown at `now`; 0 for none. lock_ held.
    uint64_t ShownAt(Clock::time_point now) const;

    mutable std::mutex lock_;
    std::string text_;           // lock_
    Clock::time_point until_{};  // lock_
    uint64_t serial_ = 0;        // lock_; counts the messages, 0 before the first
    uint64_t drawnSerial_ = 0;   // lock_; the message at the last Compose, 0 for none

    uint64_t pictureSerial_ = 0;  // drawing thread: the message and window size of picture_
    QSize pictureWindow_;         // drawing thread
    MessagePicture picture_;      // drawing thread
};
