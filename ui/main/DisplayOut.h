#pragma once
// Where the main window shows the video: its own panel, full screen, or on another monitor (TV).

enum TDisplayOut { doNormal = 0, doFullScreen = 1, doTV = 2, doMusic = 3 };
