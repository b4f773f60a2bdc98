#pragma once
// How an on-screen message looks: one line of white text with a dark outline on a translucent dark
// box, readable on any picture, in the window's top left corner. Its size follows the window's
// height within bounds, and a text too long for the window is cut with an ellipsis.
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

struct MessagePicture {
    QImage image;  // premultiplied ARGB32; null when there is no room for it
    QPoint at;     // its top left in the window
};

// The text's pixel size in a window of `height` pixels.
int MessageTextSize(int height);
// The font of messages, at `pixelSize`: the subtitles' font, Latin and Cyrillic alike.
QFont MessageFont(int pixelSize);
// Any thread (the presenter draws it on its own).
MessagePicture DrawMessagePicture(const QString& text, QSize window);
