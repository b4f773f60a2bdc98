/*
 * Keeps the window-sized premultiplied ARGB picture and two lists of rectangles: drawn_, the parts
 * that hold subtitle pixels now, and changes_, the parts to upload again. Drawing libass images, a
 * scaled picture or another overlay's contents writes pixels and records each rectangle in both
 * lists. Clear zeroes only the drawn rectangles, so the rest of the picture stays transparent
 * without a full fill. TakeChanges hands the change list over and empties it.
 */
#include "video/subtitles/SubtitleOverlay.h"

#include <QPainter>

#include <ass/ass.h>

#include <algorithm>
#include <utility>

namespace {

// Rectangles closer than this are uploaded as one: fewer, slightly larger uploads.
constexpr int kMergeGap = 16;

}  // namespace

// An equal size keeps the pixels and pending changes. A new size leaves the old rectangles
// meaningless, so drawn_ is emptied and changes_ becomes the whole picture, which covers anything
// pending.
void SubtitleOverlay::Resize(QSize size)
{
    if (size == picture_.size()) return;
    picture_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    picture_.fill(Qt::transparent);
    drawn_.clear();
    changes_ = {picture_.rect()};
}

// A change within kMergeGap pixels on any side absorbs the rectangle as their bounding box. For
// example, a change spanning x 0..99 padded reaches x 115, so a rectangle starting at x 110 joins
// it. Only the first near change is grown, and it is not merged again with the others.
void SubtitleOverlay::Touch(const QRect& rect)
{
    const QRect clipped = rect & picture_.rect();
    if (clipped.isEmpty()) return;
    for (QRect& change : changes_) {
        if (change.adjusted(-kMergeGap, -kMergeGap, kMergeGap, kMergeGap).intersects(clipped)) {
            change |= clipped;
            return;
        }
    }
    changes_.push_back(clipped);
}

// Zero is transparent in premultiplied ARGB, so each drawn row is filled directly. Each cleared
// rectangle is touched so the upload erases the old lines.
void SubtitleOverlay::Clear()
{
    for (const QRect& rect : drawn_) {
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            std::fill_n(reinterpret_cast<uint32_t*>(picture_.scanLine(y)) + rect.left(), rect.width(), 0u);
        Touch(rect);
    }
    drawn_.clear();
}

void SubtitleOverlay::DrawAss(const ass_image* images)
{
    const QRect bounds = picture_.rect();
    for (const ass_image* image = images; image; image = image->next) {
        const QRect rect = QRect(image->dst_x, image->dst_y, image->w, image->h) & bounds;
        if (rect.isEmpty()) continue;
        // libass colours are RGBA with A as transparency; each bitmap byte is a coverage.
        const uint32_t r = image->color >> 24, g = (image->color >> 16) & 0xFF, b = (image->color >> 8) & 0xFF;
        const uint32_t opacity = 255 - (image->color & 0xFF);
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            const uint8_t* coverage =
                image->bitmap + size_t(y - image->dst_y) * size_t(image->stride) + (rect.left() - image->dst_x);
            auto* out = reinterpret_cast<uint32_t*>(picture_.scanLine(y)) + rect.left();
            for (int x = 0; x < rect.width(); ++x) {
                // Coverage times the colour's opacity, rounded. For example, coverage 255 with
                // alpha byte 0x40 gives opacity 191 and a = (48705 + 127) / 255 = 191.
                const uint32_t a = (coverage[x] * opacity + 127) / 255;
                // Zero coverage leaves the pixel as it is.
                if (!a) continue;
                const uint32_t keep = 255 - a;
                const uint32_t d = out[x];
                const auto mix = [&](uint32_t colour, int shift) {
                    // Source-over in premultiplied form: colour times a plus the destination times
                    // (255 - a), rounded. The alpha channel uses colour 255. For example, r 255
                    // over a red of 0 with a 191 gives 191.
                    return (colour * a + ((d >> shift) & 0xFF) * keep + 127) / 255;
                };
                out[x] = (mix(255, 24) << 24) | (mix(r, 16) << 16) | (mix(g, 8) << 8) | mix(b, 0);
            }
        }
        // Recorded even when every coverage byte was zero.
        drawn_.push_back(rect);
        Touch(rect);
    }
}

// Other's picture is transparent outside its drawn_, so copying just those rectangles after Clear
// reproduces it. Both the cleared and the copied rectangles are marked changed.
void SubtitleOverlay::CopyFrom(const SubtitleOverlay& other)
{
    Resize(other.Size());
    Clear();
    for (const QRect& rect : other.drawn_) {
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            std::copy_n(reinterpret_cast<const uint32_t*>(other.picture_.constScanLine(y)) + rect.left(), rect.width(),
                        reinterpret_cast<uint32_t*>(picture_.scanLine(y)) + rect.left());
        drawn_.push_back(rect);
        Touch(rect);
    }
}

void SubtitleOverlay::DrawPicture(const QImage& picture, const QRectF& target)
{
    QPainter painter(&picture_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
    // Rounded outward to whole pixels and clipped; a target wholly outside the window records
    // nothing.
    const QRect rect = target.toAlignedRect() & picture_.rect();
    if (rect.isEmpty()) return;
    drawn_.push_back(rect);
    Touch(rect);
}

QRect SubtitleOverlay::DrawnBounds() const
{
    QRect bounds;
    // An empty QRect when nothing is drawn, since uniting with an empty rectangle yields the
    // other.
    for (const QRect& rect : drawn_) bounds |= rect;
    return bounds;
}

// Leaves changes_ empty, so Changed is false until the next draw.
std::vector<QRect> SubtitleOverlay::TakeChanges() { return std::exchange(changes_, {}); }
