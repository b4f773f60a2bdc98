/*
 * Paints the named skin element over the whole panel at the screen's pixel ratio, reusing cached
 * renders.
 */
#include "ui/skin/SkinPanel.h"

#include "ui/skin/SkinPicture.h"

#include <QPainter>

SkinPanel::SkinPanel(const QString& element, QWidget* parent) : QWidget(parent), element_(element) {}

void SkinPanel::paintEvent(QPaintEvent*)
{
    QPainter(this).drawPixmap(0, 0, SkinPicture(element_, size(), devicePixelRatioF()));
}
