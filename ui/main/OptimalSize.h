#pragma once
// The video area that shows a picture at a comfortable size: its natural size, divided when 1.2
// times it would not fit the screen, enlarged by 4/3 for pictures under 400 lines.
#include <QSize>

// `frameHeight` lines shown with `aspect` (display width / height) on a screen of `screen`.
QSize OptimalVideoArea(int frameHeight, double aspect, QSize screen);
