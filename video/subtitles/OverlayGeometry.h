#pragma once
// Where subtitles are drawn: the window (the overlay's size), the picture inside it (letterbox
// bars around it) and the video's own size, which bitmap and ASS coordinates refer to.
#include <QRect>
#include <QSize>

struct OverlayGeometry {
    QSize window;
    QRect picture;
    QSize video;
    friend bool operator==(const OverlayGeometry&, const OverlayGeometry&) = default;
};
