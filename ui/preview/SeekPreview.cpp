/*
 * Owns at most one TBMPOut grabber, made for each opened medium that has video and a positive
 * length and bound to target_'s handle. DragMoved shows the popup and asks the grabber for a
 * frame. The target's callback hands every message to OnMessage, which copies the grabber's bitmap
 * into the popup.
 */
#include "ui/preview/SeekPreview.h"

#include "engine/PlayerTypes.h"
#include "ui/preview/BMPOut.h"

SeekPreview::SeekPreview(std::string filtersPath)
    : filtersPath_(std::move(filtersPath)), target_([this](uint32_t message, WPARAM, LPARAM) { OnMessage(message); })
{
}

SeekPreview::~SeekPreview() = default;

void SeekPreview::MediumOpened(const std::string& path, int32_t lengthMs, bool hasVideo)
{
    grabber_.reset();
    if (lengthMs > 0 && hasVideo) grabber_ = std::make_unique<TBMPOut>(path, target_.Handle(), filtersPath_);
}

void SeekPreview::EngineStopped() { grabber_.reset(); }

void SeekPreview::DragMoved(const QPoint& anchor, const QString& caption, int32_t positionMs, bool requestPicture)
{
    popup_.Show(anchor.x(), anchor.y(), false, caption);
    if (requestPicture && grabber_) grabber_->make(positionMs);
}

void SeekPreview::ThumbReleased() { popup_.hide(); }

void SeekPreview::OnMessage(uint32_t message)
{
    // A picture that arrives after the thumb is released or the engine stops is dropped.
    if (message != WM_PREVIEW_READY || !grabber_ || !popup_.isVisible()) return;
    popup_.setImg(grabber_->fBitmap().image);
}
