#pragma once
// What the skin tests ask of pictures and widgets.
#include <QImage>
#include <QPixmap>
#include <QStringList>

class QWidget;

// Every element the skin promises.
QStringList AllSkinElements();

// Whether any pixel of image is not fully transparent.
bool HasVisiblePixel(const QImage& image);

// The widget as painted at its current size.
QImage Painted(QWidget& widget);
