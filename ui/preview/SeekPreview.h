#pragma once
// The main window's side of the seek-bar preview: the current grabber of the opened medium, the
// popup above the seek bar, and the message target the grabber reports to. The main window calls
// it from four places and needs nothing else:
//
//   WM_PLAYER_OPENED              -> MediumOpened(played file, engine Lengths, !NOVIDEO)
//   WM_PLAYER_STATE with Stopped  -> EngineStopped()
//   mouse move over the seek bar while the thumb is dragged and the engine plays (psPlayed)
//                                 -> DragMoved(anchor, TimeText(PosToTime(pos)), pos, !NOVIDEO && Lengths > 0)
//                                    with pos = Trunc(Lengths * pointer x / seek-bar width)
//   thumb released                -> ThumbReleased()
//
// GUI thread only. WM_PREVIEW_READY arrives at this object's own target, not at the main window.
#include "platform/messages/Messages.h"
#include "ui/preview/HintForm.h"

#include <QPoint>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>

class TBMPOut;

class SeekPreview {
public:
    // `filtersPath`: the folder of the filter modules, ending with '/' (the engine's).
    explicit SeekPreview(std::string filtersPath);
    ~SeekPreview();  // ends the grabber
    SeekPreview(const SeekPreview&) = delete;
    SeekPreview& operator=(const SeekPreview&) = delete;

    // A medium was opened: the current grabber, if any, is ended; a new one for `path` (file or
    // URL) starts when `lengthMs` > 0 and the medium has video.
    void MediumOpened(const std::string& path, int32_t lengthMs, bool hasVideo);
    // The engine stopped: the grabber is ended, and there are no pictures until the next medium.
    void EngineStopped();
    // The pointer moved while the thumb is dragged. `anchor`: the global point the popup's bottom
    // centre goes to (the pointer's x, the top of the panel that holds the seek bar); `caption`:
    // the time under the pointer; `positionMs`: that position; `requestPicture`: the medium has
    // video and a length. Shows the popup there, then asks the grabber for a picture.
    void DragMoved(const QPoint& anchor, const QString& caption, int32_t positionMs, bool requestPicture);
    // The thumb was released: the popup is hidden.
    void ThumbReleased();

    THintForm& Popup() { return popup_; }
    // The current grabber; null when there is none.
    const TBMPOut* Grabber() const { return grabber_.get(); }

private:
    void OnMessage(uint32_t message);

    const std::string filtersPath_;
    THintForm popup_;
    MessageTarget target_;
    std::unique_ptr<TBMPOut> grabber_;  // after the target: ended before it goes
};
