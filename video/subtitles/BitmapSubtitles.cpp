/*
 * Keeps one stream's or side file's bitmap subtitles sorted by start time and draws the picture
 * showing at a given moment. Add inserts each picture in start order and cuts the previous
 * picture's end at the new start; for a stream it also drops old pictures. ShownAt finds the
 * showing picture by binary search, and Render redraws only when that index or the geometry
 * changes. Setting shown_ to -2 forces the next Render to redraw.
 */
#include "video/subtitles/BitmapSubtitles.h"

#include "video/subtitles/SubtitleOverlay.h"

#include <algorithm>

namespace {

// A stream keeps the pictures of the last minute: enough for a pause, little memory.
constexpr int64_t kStreamMemoryMs = 60000;

}  // namespace

void BitmapSubtitles::Add(BitmapEvent event)
{
    // A picture without an end lasts until the next one starts.
    const auto later = std::upper_bound(events_.begin(), events_.end(), event.startMs,
                                        [](int64_t start, const BitmapEvent& e) { return start < e.startMs; });
    if (later != events_.begin()) {
        BitmapEvent& before = *std::prev(later);
        // An earlier end is kept, but a missing or later end is cut to the new start, so the older
        // picture gives way.
        if (!before.endMs || *before.endMs > event.startMs) before.endMs = event.startMs;
    }
    if (later != events_.end() && !event.endMs) event.endMs = later->startMs;
    events_.insert(later, std::move(event));
    if (!keepAll_) {
        const int64_t newest = events_.back().startMs;
        // Example: with the newest start at 200000 ms, front pictures ending before 140000 go. An
        // open-ended front picture stops the pruning, and the last picture always stays.
        while (events_.size() > 1 && events_.front().endMs && *events_.front().endMs < newest - kStreamMemoryMs)
            events_.pop_front();
    }
    shown_ = -2;
}

void BitmapSubtitles::Clear()
{
    events_.clear();
    shown_ = -2;
}

int BitmapSubtitles::ShownAt(int64_t ms) const
{
    const auto later = std::upper_bound(events_.begin(), events_.end(), ms,
                                        [](int64_t t, const BitmapEvent& e) { return t < e.startMs; });
    if (later == events_.begin()) return -1;
    const auto shown = std::prev(later);
    if (shown->parts.empty() || (shown->endMs && ms >= *shown->endMs)) return -1;
    return int(shown - events_.begin());
}

bool BitmapSubtitles::Render(int64_t ms, const OverlayGeometry& geometry, SubtitleOverlay& overlay)
{
    const int shown = ShownAt(ms);
    if (shown == shown_ && geometry == geometry_) return false;
    const bool hadPicture = shown_ != -1;
    shown_ = shown;
    geometry_ = geometry;
    // Nothing was on screen and nothing is to be shown, so the overlay needs no clearing.
    if (shown < 0 && !hadPicture) return false;
    overlay.Clear();
    if (shown < 0) return true;
    const BitmapEvent& event = events_[size_t(shown)];
    const QSize canvas = event.canvas.isEmpty() ? geometry.video : event.canvas;
    if (canvas.isEmpty()) return true;
    const QRect& area = geometry.picture;
    // Canvas-to-area scale: a 720x576 canvas on a 1440x1080 area gives 2 and 1.875.
    const double sx = double(area.width()) / canvas.width(), sy = double(area.height()) / canvas.height();
    for (const BitmapPart& part : event.parts) {
        const QRectF target(area.left() + part.position.x() * sx, area.top() + part.position.y() * sy,
                            part.picture.width() * sx, part.picture.height() * sy);
        overlay.DrawPicture(part.picture, target);
    }
    return true;
}
