#pragma once
// TFScreen: the TV output window. Black, borderless, on top, without a pointer; it covers the
// monitor it is given and holds the video surface the engine draws into during TV output.
#include "platform/messages/Messages.h"

#include <QWidget>

class VideoPanel;

class TFScreen : public QWidget {
    Q_OBJECT
public:
    TFScreen();

    HWND VideoHandle() const;
    // Shows the window full screen on `monitor`.
    void ShowOn(QScreen* monitor);

private:
    VideoPanel* video_;
};
