#pragma once
// Changes a top-level window's flags (border, on top) in place. QWidget::setWindowFlags remakes a
// shown window's native window, and the video surface embedded in it would be lost with it.
#include <QWidget>

void ChangeWindowFlags(QWidget* window, Qt::WindowFlags flags);
