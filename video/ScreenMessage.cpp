/*
 * Numbers each Show with a serial. ChangedSinceDrawn compares the serial visible now with the one
 * the last Compose recorded. Compose redraws its cached picture only for a new serial or window
 * size.
 */
#include "video/ScreenMessage.h"

void ScreenMessage::Show(const std::string& text, std::chrono::milliseconds duration)
{
    std::lock_guard guard(lock_);
    text_ = text;
    until_ = Clock::now() + duration;
    ++serial_;
}

uint64_t ScreenMessage::ShownAt(Clock::time_point now) const { return now < until_ ? serial_ : 0; }

bool ScreenMessage::ChangedSinceDrawn() const
{
    std::lock_guard guard(lock_);
    return ShownAt(Clock::now()) != drawnSerial_;
}

const MessagePicture* ScreenMessage::Compose(QSize window)
{
    // Nothing shown and nothing drawn: the common case costs one uncontended lock.
    std::unique_lock guard(lock_);
    const uint64_t shown = ShownAt(Clock::now());
    // Recording 0 when nothing shows makes an expired message count as changed only until the next
    // Compose.
    drawnSerial_ = shown;
    if (!shown) return nullptr;
    if (shown != pictureSerial_ || window != pictureWindow_) {
        const QString text = QString::fromStdString(text_);
        // The lock is released before drawing, so Show never waits on text layout.
        guard.unlock();
        picture_ = DrawMessagePicture(text, window);
        pictureSerial_ = shown;
        pictureWindow_ = window;
    }
    return picture_.image.isNull() ? nullptr : &picture_;
}
