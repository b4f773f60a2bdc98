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
    // Shows the window over `bounds` (a monitor's geometry), full screen there.
    void ShowOn(const QRect& bounds);

private:
    VideoPanel* video_;
};
