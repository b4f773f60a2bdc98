#pragma once
// The small windows the main window's buttons toggle: shown centred over the main window and
// raised, or hidden when shown.
class QWidget;

void ToggleOverWindow(QWidget& window, const QWidget* mainWindow);
