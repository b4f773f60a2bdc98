#pragma once
// The main window's fixed sizes, shared by its layout and its display modes.

constexpr int kMinimumWidth = 440, kMinimumHeight = 240;
constexpr int kStripHeight = 55;  // the control strip, and the whole window during TV output
