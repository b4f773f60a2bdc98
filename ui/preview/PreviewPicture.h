#pragma once
// One preview picture and where it was asked for.
#include <QImage>

#include <cstdint>

struct PreviewPicture {
    QImage image;          // null: none yet
    int32_t position = 0;  // the requested position in ms (0 for the picture at the start)
    uint64_t serial = 0;   // 1 for the grabber's first picture, then counting up
};
