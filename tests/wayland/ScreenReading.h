#pragma once
// What a headless weston shows, read back through its screenshooter (the compositor lets any
// client read the screen when started with --debug), and how much of it is the test video.
#include <QImage>

// The whole screen; a null image when it could not be read.
QImage ReadScreen();
// How many pixels are strongly coloured: the test video's colour bars, where the desktop is grey
// and the window's skin dark.
int ColouredPixels(const QImage& screen);
