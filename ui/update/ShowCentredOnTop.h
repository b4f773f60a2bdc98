#pragma once
// Shows a window without an owner in the middle of a screen, above the others and active.
class QScreen;
class QWidget;

// screen null: the primary screen.
void ShowCentredOnTop(QWidget& window, QScreen* screen);
